#pragma once

#include "ccontrol.h"

namespace VSTGUI
{

// An on/off switch drawn from its background bitmap, which holds the off image above the on
// image; without a bitmap it draws nothing. A click (press and release inside) toggles between minimum and maximum as one gesture.
// Threading: UI thread only.
class COnOffButton : public CControl
{
public:
    enum Style : int32_t
    {
        kPreListenerUpdate = 1 << 0,
        kPostListenerUpdate = 1 << 1,
    };

    COnOffButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                 CBitmap* background = nullptr, int32_t style = kPreListenerUpdate);
    COnOffButton(const COnOffButton& other) = default;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    bool isOn() const { return value == vmax; }
    int32_t getStyle() const { return style; }

    CView* newCopy() const override { return new COnOffButton(*this); }

private:
    int32_t style;
};

} // namespace VSTGUI
