#pragma once

#include "vstguibase.h"
#include <string>

namespace VSTGUI
{

// Names a resource file: an absolute path, or a path relative to the resource directory
// (see resourcedirectory.h). Plain value type.
class CResourceDescription
{
public:
    CResourceDescription(UTF8StringPtr name) : name(name ? name : "") {}

    const std::string& getName() const { return name; }

private:
    std::string name;
};

} // namespace VSTGUI
