/*
 * Draws a value as text over a box: draw paints the face with drawBack, then the text from
 * valueToString through drawPlatformText, with style bits turning off all drawing or just the
 * text. A value-to-string function, when set and successful, replaces the fixed-decimal format.
 * Every setter except the antialias one stores its value and asks for a redraw.
 */
#include "cparamdisplay.h"

#include "../cbitmap.h"
#include "../cdrawcontext.h"
#include <cstdio>

namespace VSTGUI
{

// No listener and tag -1 are given to CControl; subclasses set them afterwards.
CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, -1, background), style(style)
{
}

// The copy keeps the value-to-string function and shares the same font.
CParamDisplay::CParamDisplay(const CParamDisplay& other) = default;

void CParamDisplay::setValueToStringFunction2(const ValueToStringFunction2& function)
{
    valueToStringFunction = function;
    invalid();
}

std::string CParamDisplay::valueToString(float val)
{
    std::string text;
    // The function's text is used only when it returns true; otherwise the fixed format is used.
    if (valueToStringFunction && valueToStringFunction(val, text, this))
        return text;
    char buffer[64];
    // Example: precision 2 turns 0.5 into "0.50"; longer text is cut to the 64-byte buffer.
    std::snprintf(buffer, sizeof(buffer), "%.*f", static_cast<int>(precision),
                  static_cast<double>(val));
    return buffer;
}

void CParamDisplay::draw(CDrawContext* context)
{
    // Nothing is drawn, not even the background, but the dirty flag is still cleared.
    if (style & kNoDrawStyle)
    {
        setDirty(false);
        return;
    }
    drawBack(context);
    if (!(style & kNoTextStyle))
        drawPlatformText(context, valueToString(value).c_str());
    setDirty(false);
}

// A background bitmap stands for the whole face, frame included, as in the official library.
void CParamDisplay::drawBack(CDrawContext* context)
{
    context->setDrawMode(kAliasing);
    if (CBitmap* face = getDrawBackground())
    {
        // The bitmap replaces both the fill and the frame line.
        face->draw(context, getViewSize());
        return;
    }
    if (!getTransparency())
    {
        context->setFillColor(backColor);
        context->drawRect(getViewSize(), kDrawFilled);
    }
    if (!(style & kNoFrame))
    {
        context->setLineWidth(1.);
        context->setFrameColor(frameColor);
        context->drawRect(getViewSize(), kDrawStroked);
    }
}

void CParamDisplay::drawPlatformText(CDrawContext* context, UTF8StringPtr string)
{
    // A null or empty string draws nothing.
    if (!string || !*string)
        return;
    CRect area(getViewSize());
    // The inset applies on both sides: (2, 1) turns a 100x20 box into 96x18.
    area.inset(textInset.x, textInset.y);
    context->setFont(font);
    context->setFontColor(fontColor);
    context->drawString(string, area, horiAlign, antialias);
}

void CParamDisplay::setFont(CFontRef fontID)
{
    // A null font is ignored, keeping the previous one.
    if (!fontID)
        return;
    font = fontID;
    invalid();
}

void CParamDisplay::setFontColor(const CColor& color)
{
    fontColor = color;
    invalid();
}

void CParamDisplay::setBackColor(const CColor& color)
{
    backColor = color;
    invalid();
}

void CParamDisplay::setFrameColor(const CColor& color)
{
    frameColor = color;
    invalid();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    horiAlign = align;
    invalid();
}

void CParamDisplay::setTextInset(const CPoint& inset)
{
    textInset = inset;
    invalid();
}

void CParamDisplay::setPrecision(uint8_t digits)
{
    precision = digits;
    invalid();
}

void CParamDisplay::setStyle(int32_t newStyle)
{
    style = newStyle;
    invalid();
}

} // namespace VSTGUI
