#pragma once

#include "vstguibase.h"
#include <string>

namespace VSTGUI
{

// Resources named by a relative path are read from this directory. By default it is the
// plug-in bundle's Resources folder: <folder of the module holding this code>/../Resources.
// An empty directory restores that default. Threading: UI thread only.
void setResourceDirectory(const std::string& directory);
std::string getResourceDirectory();
// An absolute name unchanged, otherwise the name inside the resource directory.
std::string resolveResourcePath(UTF8StringPtr name);

} // namespace VSTGUI
