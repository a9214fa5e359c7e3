#pragma once

#include "../ccolor.h"
#include "ccontrol.h"

namespace VSTGUI
{

// A rotary knob drawn with vectors: a body disc, a value arc (corona) over a dimmed track and a
// handle line. Dragging vertically changes the value (200 pixels for the whole range, ten times
// finer with Shift); the wheel steps by the wheel increment; a double-click or a control-click
// sets the default value. Angles are in degrees, clockwise from the positive x axis.
// Threading: UI thread only.
class CKnob : public CControl
{
public:
    enum DrawStyle : int32_t
    {
        kHandleCircleDrawing = 1 << 0,
        kCoronaDrawing = 1 << 1,
        kSkipHandleDrawing = 1 << 7,
    };

    CKnob(const CRect& size, IControlListener* listener = nullptr, int32_t tag = 0,
          CBitmap* background = nullptr, CBitmap* handle = nullptr,
          const CPoint& offset = CPoint(0, 0), int32_t drawStyle = kCoronaDrawing);
    CKnob(const CKnob& knob) = default;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    void setStartAngle(float degrees);
    float getStartAngle() const { return startAngle; }
    void setRangeAngle(float degrees);
    float getRangeAngle() const { return rangeAngle; }
    void setDrawStyle(int32_t style);
    int32_t getDrawStyle() const { return drawStyle; }
    void setHandleLineWidth(CCoord width);
    CCoord getHandleLineWidth() const { return handleLineWidth; }
    void setCoronaInset(CCoord inset);
    CCoord getCoronaInset() const { return coronaInset; }
    void setColorHandle(const CColor& color);
    CColor getColorHandle() const { return colorHandle; }
    void setColorShadowHandle(const CColor& color);
    CColor getColorShadowHandle() const { return colorShadowHandle; }
    void setCoronaColor(const CColor& color);
    CColor getCoronaColor() const { return coronaColor; }
    // Pixels of vertical drag for the whole value range.
    void setDragRange(CCoord pixels);
    CCoord getDragRange() const { return dragRange; }

    // The angle at which the handle points for the current value.
    float getValueAngle() const;

    CView* newCopy() const override { return new CKnob(*this); }

private:
    void moveBy(float delta);

    CPoint lastPoint;
    float startAngle{135.f};
    float rangeAngle{270.f};
    int32_t drawStyle;
    CCoord handleLineWidth{2.};
    CCoord coronaInset{1.};
    CCoord dragRange{200.};
    CColor colorHandle{kWhiteCColor};
    CColor colorShadowHandle{60, 60, 60, 255};
    CColor coronaColor{0, 200, 100, 255};
};

} // namespace VSTGUI
