#pragma once

#include "../ccolor.h"
#include "ccontrol.h"

namespace VSTGUI
{

// An on/off switch drawn with vectors: a framed box filled with the on or the off colour.
// A click (press and release inside) toggles between minimum and maximum as one gesture.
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
    void setOnColor(const CColor& color);
    CColor getOnColor() const { return onColor; }
    void setOffColor(const CColor& color);
    CColor getOffColor() const { return offColor; }
    void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return frameColor; }
    int32_t getStyle() const { return style; }

    CView* newCopy() const override { return new COnOffButton(*this); }

private:
    int32_t style;
    CColor onColor{0, 200, 100, 255};
    CColor offColor{40, 40, 40, 255};
    CColor frameColor{150, 150, 150, 255};
};

} // namespace VSTGUI
