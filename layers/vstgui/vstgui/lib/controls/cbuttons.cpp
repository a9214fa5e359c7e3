/*
 * An on/off button that draws one half of its bitmap depending on isOn. A left press opens an edit
 * gesture, moves are claimed while it runs, and the release toggles the value inside the gesture
 * only when it happens over the view.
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
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, getViewSize(), CPoint(0., isOn() ? bitmap->getHeight() / 2. : 0.));
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    // Only the left button starts a gesture; other buttons are left for other views.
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
    // A release outside the view cancels the toggle, but the gesture still ends.
    if (getViewSize().pointInside(where))
    {
        // isOn requires exactly vmax, so any other value, including one between the ends, toggles
        // to vmax.
        setValue(isOn() ? vmin : vmax);
        valueChanged();
    }
    endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
