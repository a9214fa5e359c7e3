/*
 * Keeps a control's value clamped to its range and reports changes, tag switches and edit gestures
 * to the listener. The edit counter nests gestures, so only the outermost beginEdit/endEdit pair
 * reaches the listener.
 */
#include "ccontrol.h"
#include <algorithm>

namespace VSTGUI
{

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* pBackground)
    : CView(size), tag(tag), listener(listener)
{
    setBackground(pBackground);
}

// The copy keeps value, range, tag and listener but starts outside any gesture.
CControl::CControl(const CControl& c)
    : CView(c), value(c.value), vmin(c.vmin), vmax(c.vmax), defaultValue(c.defaultValue),
      wheelInc(c.wheelInc), tag(c.tag), listener(c.listener)
{
}

CControl::~CControl() noexcept = default;

void CControl::setValue(float val)
{
    // Ordering the ends lets an inverted range clamp correctly; with vmin 1 and vmax 0,
    // setValue(2) gives 1.
    const float lowest = std::min(vmin, vmax);
    const float highest = std::max(vmin, vmax);
    val = std::clamp(val, lowest, highest);
    // An unchanged value causes no repaint.
    if (val == value)
        return;
    value = val;
    invalid();
}

void CControl::setValueNormalized(float val)
{
    // With an inverted range the mapping runs backwards; with vmin 1 and vmax 0, an input of 0.25
    // gives 0.75.
    setValue(vmin + std::clamp(val, 0.f, 1.f) * getRange());
}

float CControl::getValueNormalized() const
{
    // A zero range would divide by zero, so it reports 0.
    if (getRange() == 0.f)
        return 0.f;
    return std::clamp((value - vmin) / getRange(), 0.f, 1.f);
}

void CControl::bounceValue()
{
    // This re-clamps a value that was written directly or left out of range by setMin or setMax.
    setValue(value);
}

void CControl::setTag(int32_t val)
{
    if (listener)
        listener->controlTagWillChange(this);
    tag = val;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::beginEdit()
{
    if (editing++ == 0 && listener)
        listener->controlBeginEdit(this);
}

void CControl::endEdit()
{
    // An unmatched endEdit is ignored, so the counter never goes negative.
    if (editing == 0)
        return;
    if (--editing == 0 && listener)
        listener->controlEndEdit(this);
}

void CControl::valueChanged()
{
    if (listener)
        listener->valueChanged(this);
}

bool CControl::checkDefaultValue(CButtonState button)
{
    // The modifier state must equal kControl exactly, so Control together with Shift does not
    // count.
    if (!(button.isLeftButton() && button.getModifierState() == kControl))
        return false;
    if (defaultValue != value)
    {
        beginEdit();
        setValue(defaultValue);
        valueChanged();
        endEdit();
    }
    return true;
}

CMouseEventResult CControl::onMouseCancel()
{
    // Every open nesting level is closed, so the listener hears exactly one controlEndEdit.
    while (isEditing())
        endEdit();
    return kMouseEventHandled;
}

} // namespace VSTGUI
