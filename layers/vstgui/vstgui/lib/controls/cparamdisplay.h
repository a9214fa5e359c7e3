/*
 * Declares the text-display base used by COptionMenu and CTextLabel: style bits, a value-to-string
 * hook, and the colours, font, alignment, inset, precision and antialias settings it draws with.
 * Subclasses replace draw and reuse the protected drawBack and drawPlatformText.
 */
#pragma once

#include "../ccolor.h"
#include "../cdrawdefs.h"
#include "../cfont.h"
#include "ccontrol.h"
#include <functional>
#include <string>

namespace VSTGUI
{

// Bit flags combined in one style value; COptionMenu's own style bits start at bit 20, clear of
// these.
enum CParamDisplayStyle : int32_t
{
    // The box is filled but no frame line is stroked.
    kNoFrame = 1 << 3,
    kNoTextStyle = 1 << 4,
    // Wins over the other bits: neither face nor text is drawn.
    kNoDrawStyle = 1 << 5,
};

// Shows the control's value as text over a filled, framed box. A value-to-string function can
// replace the default "%.<precision>f" text (the editor uses the parameter's own text).
// Threading: UI thread only.
class CParamDisplay : public CControl
{
public:
    using ValueToStringFunction2 =
        std::function<bool(float value, std::string& result, CParamDisplay* display)>;

    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() noexcept override = default;

    void draw(CDrawContext* context) override;

    // A function that returns false falls back to the fixed-decimal text.
    void setValueToStringFunction2(const ValueToStringFunction2& function);
    // The text that draw shows for a value.
    std::string valueToString(float value);

    void setFont(CFontRef fontID);
    CFontRef getFont() const { return font; }
    void setFontColor(const CColor& color);
    CColor getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color);
    CColor getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return frameColor; }
    void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    void setTextInset(const CPoint& inset);
    CPoint getTextInset() const { return textInset; }
    void setPrecision(uint8_t digits);
    uint8_t getPrecision() const { return precision; }
    void setStyle(int32_t newStyle);
    int32_t getStyle() const { return style; }
    // Takes effect on the next redraw, since it does not ask for one.
    void setAntialias(bool state) { antialias = state; }
    bool getAntialias() const { return antialias; }

    CView* newCopy() const override { return new CParamDisplay(*this); }

protected:
    // Overridable so subclasses can change the face or the text while keeping draw's order.
    virtual void drawBack(CDrawContext* context);
    virtual void drawPlatformText(CDrawContext* context, UTF8StringPtr string);

private:
    // Empty by default, which means fixed-decimal text.
    ValueToStringFunction2 valueToStringFunction;
    SharedPointer<CFontDesc> font{kNormalFont};
    CColor fontColor{kWhiteCColor};
    CColor backColor{kBlackCColor};
    CColor frameColor{kBlackCColor};
    CHoriTxtAlign horiAlign{kCenterText};
    CPoint textInset;
    // Set only by the constructor and setStyle.
    int32_t style;
    // Digits after the decimal point in the default text.
    uint8_t precision{2};
    bool antialias{true};
};

} // namespace VSTGUI
