/*
 * Draws a fixed string through CParamDisplay's face and text helpers, keeping its no-draw and
 * no-text style bits, and redraws only when the text changes.
 */
#include "ctextlabel.h"

namespace VSTGUI
{

CTextLabel::CTextLabel(const CRect& size, UTF8StringPtr txt, CBitmap* background,
                       const int32_t style)
    : CParamDisplay(size, background, style), text(txt ? txt : "")
{
}

void CTextLabel::draw(CDrawContext* context)
{
    if (getStyle() & kNoDrawStyle)
    {
        setDirty(false);
        return;
    }
    drawBack(context);
    if (!(getStyle() & kNoTextStyle))
        drawPlatformText(context, text.c_str());
    setDirty(false);
}

void CTextLabel::setText(UTF8StringPtr txt)
{
    // Null counts as empty, so setText(nullptr) on an empty label asks for no redraw.
    const std::string newText = txt ? txt : "";
    if (newText == text)
        return;
    text = newText;
    invalid();
}

} // namespace VSTGUI
