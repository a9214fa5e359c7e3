/*
 * Describes a font as a family name, a size and a set of style bits, shared by reference count,
 * and declares the predefined font references that other code can share. The style is an int32_t,
 * so CTxtFace bits can be combined with bitwise or.
 */
#pragma once

#include "vstguifwd.h"
#include <string>

namespace VSTGUI
{

// Apart from kNormalFace, which is zero, each face is its own bit, so kBoldFace | kItalicFace
// gives 6 and both flags can be tested independently.
enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

// A font by family name, size (pixels) and CTxtFace style bits; reference counted.
// Threading: UI thread only; the predefined fonts below are never destroyed.
class CFontDesc : public NonAtomicReferenceCounted
{
public:
    explicit CFontDesc(UTF8StringPtr name = nullptr, const CCoord& size = 0,
                       const int32_t style = kNormalFace);
    CFontDesc(const CFontDesc& font);
    ~CFontDesc() noexcept override = default;

    // The returned reference stays valid only while this font lives and until the next setName.
    const std::string& getName() const { return name; }
    const CCoord& getSize() const { return size; }
    const int32_t& getStyle() const { return style; }

    void setName(UTF8StringPtr newName);
    void setSize(CCoord newSize) { size = newSize; }
    void setStyle(int32_t newStyle) { style = newStyle; }

    bool operator==(const CFontDesc& other) const;
    bool operator!=(const CFontDesc& other) const { return !(*this == other); }

private:
    std::string name;
    CCoord size;
    int32_t style;
};

extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;
extern const CFontRef kNormalFontBig;
extern const CFontRef kNormalFont;
extern const CFontRef kNormalFontSmall;
extern const CFontRef kNormalFontSmaller;
extern const CFontRef kNormalFontVerySmall;

} // namespace VSTGUI
