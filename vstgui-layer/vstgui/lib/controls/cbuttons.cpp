/*
 * A two-state button drawn as a filled rectangle in its on or off colour, with a one-pixel frame,
 * and toggled by a left click released inside it. A press starts an edit and the release ends it.
 * The value flips between vmin and vmax only when the pointer is still inside the button.
 */
#include "cbuttons.h"
#include "../cdrawcontext.h"

namespace VSTGUI
{

COnOffButton::COnOffButton(const CRect& size, IControlListener* listener, int32_t tag,
                           CBitmap* background, int32_t style)
    : CControl(size, listener, tag, background), style(style)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    context->setDrawMode(kAliasing);
    context->setFillColor(isOn() ? onColor : offColor);
    context->drawRect(getViewSize(), kDrawFilled);
    context->setLineWidth(1.);
    context->setFrameColor(frameColor);
    context->drawRect(getViewSize(), kDrawStroked);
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
        // Sets whichever extreme the value is not at now; a release outside the button leaves the
        // value unchanged but still ends the edit.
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
