#include "cbuttons.h"
#include "../cdrawcontext.h"

namespace VSTGUI
{

COnOffButton::COnOffButton(const CRect& size, IControlListener* listener, int32_t tag,
                           CBitmap* background, int32_t style)
    : CControl(size, listener, tag, background), style(style)
{
}

// A rounded track in the state's colour, with a thumb on the left when off and on the right
// when on, drawn in the frame colour.
void COnOffButton::draw(CDrawContext* context)
{
    const CRect r = getViewSize();
    const CCoord height = r.getHeight();
    const CCoord radius = height / 2.;
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(isOn() ? onColor : offColor);
    context->drawEllipse(CRect(r.left, r.top, r.left + height, r.bottom), kDrawFilled);
    context->drawEllipse(CRect(r.right - height, r.top, r.right, r.bottom), kDrawFilled);
    context->drawRect(CRect(r.left + radius, r.top, r.right - radius, r.bottom), kDrawFilled);
    const CCoord inset = height / 6.;
    const CCoord thumb = height - 2. * inset;
    const CCoord left = isOn() ? r.right - inset - thumb : r.left + inset;
    context->setFillColor(frameColor);
    context->drawEllipse(CRect(left, r.top + inset, left + thumb, r.top + inset + thumb),
                         kDrawFilled);
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult COnOffButton::onMouseMoved(CPoint&, const CButtonState&)
{
    return isEditing() ? kMouseEventHandled : kMouseEventNotHandled;
}

CMouseEventResult COnOffButton::onMouseUp(CPoint& where, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    if (getViewSize().pointInside(where))
    {
        setValue(isOn() ? vmin : vmax);
        valueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}

void COnOffButton::setOnColor(const CColor& color)
{
    onColor = color;
    invalid();
}

void COnOffButton::setOffColor(const CColor& color)
{
    offColor = color;
    invalid();
}

void COnOffButton::setFrameColor(const CColor& color)
{
    frameColor = color;
    invalid();
}

} // namespace VSTGUI
