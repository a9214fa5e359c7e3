#pragma once

#include "../../cfont.h"
#include <cairo.h>

namespace VSTGUI
{

struct FontMetrics
{
    CCoord ascent{0.};
    CCoord descent{0.};
};

// Makes font the current font of cr, its family resolved through fontconfig.
void selectFont(cairo_t* cr, const CFontDesc& font);
FontMetrics measureFont(const CFontDesc& font);
CCoord measureString(const CFontDesc& font, UTF8StringPtr text);
// Cairo refuses malformed UTF-8 and then stops drawing, so text is checked first.
bool isValidUtf8(UTF8StringPtr text);
// The installed family that fontconfig picks for a requested family name.
std::string resolveFontFamily(const std::string& requested);

} // namespace VSTGUI
