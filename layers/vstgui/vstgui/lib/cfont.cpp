/*
 * Defines the predefined font descriptions, all in one family at sizes from 9 to 18, along with
 * the CFontDesc constructors, the name setter and equality.
 */
#include "cfont.h"

namespace VSTGUI
{

namespace
{
// DejaVu Sans is the sans family the build machines install; fontconfig substitutes elsewhere.
constexpr const char* kDefaultFamily = "DejaVu Sans";

// These objects have static storage and are reached only through the exported pointers below.
CFontDesc gSystemFont(kDefaultFamily, 12);
CFontDesc gNormalFontVeryBig(kDefaultFamily, 18);
CFontDesc gNormalFontBig(kDefaultFamily, 14);
CFontDesc gNormalFont(kDefaultFamily, 12);
CFontDesc gNormalFontSmall(kDefaultFamily, 11);
CFontDesc gNormalFontSmaller(kDefaultFamily, 10);
CFontDesc gNormalFontVerySmall(kDefaultFamily, 9);
} // namespace

const CFontRef kSystemFont = &gSystemFont;
const CFontRef kNormalFontVeryBig = &gNormalFontVeryBig;
const CFontRef kNormalFontBig = &gNormalFontBig;
const CFontRef kNormalFont = &gNormalFont;
const CFontRef kNormalFontSmall = &gNormalFontSmall;
const CFontRef kNormalFontSmaller = &gNormalFontSmaller;
const CFontRef kNormalFontVerySmall = &gNormalFontVerySmall;

// A null name is stored as an empty string; setName does the same.
CFontDesc::CFontDesc(UTF8StringPtr name, const CCoord& size, const int32_t style)
    : name(name ? name : ""), size(size), style(style)
{
}

CFontDesc::CFontDesc(const CFontDesc& font)
    : NonAtomicReferenceCounted(font), name(font.name), size(font.size), style(font.style)
{
}

void CFontDesc::setName(UTF8StringPtr newName)
{
    name = newName ? newName : "";
}

bool CFontDesc::operator==(const CFontDesc& other) const
{
    // Fonts are equal when name, size and style match; reference counts play no part.
    return name == other.name && size == other.size && style == other.style;
}

} // namespace VSTGUI
