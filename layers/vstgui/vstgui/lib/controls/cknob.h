#pragma once

#include "../ccolor.h"
#include "ccontrol.h"

namespace VSTGUI
{

// What every rotary knob shares: the value angles and the mouse, as the official library's knob
// handles them in a VST 3 editor. A drag turns the knob to where the pointer points around its
// centre; with Alt it is linear instead, up or right raising the value, knobRange pixels for the
// whole range and zoomFactor times finer with Shift. The wheel steps by the wheel increment, a
// tenth of it with Shift. A control-click sets the default value. Angles are in degrees,
// clockwise from the positive x axis. Threading: UI thread only.
class CKnobBase : public CControl
{
public:
    CKnobBase(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background);
    CKnobBase(const CKnobBase& knob) = default;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    void setStartAngle(float degrees);
    float getStartAngle() const { return startAngle; }
    void setRangeAngle(float degrees);
    float getRangeAngle() const { return rangeAngle; }
    // Pixels of linear drag for the whole value range.
    void setKnobRange(float pixels);
    float getKnobRange() const { return knobRange; }
    // How much finer Shift makes a linear drag.
    void setZoomFactor(float factor) { zoomFactor = factor; }
    float getZoomFactor() const { return zoomFactor; }

    // The angle at which the handle points for the current value.
    float getValueAngle() const;
    // The value whose angle points at `where`, in the view's own coordinates; past the ends of
    // the range, the nearer end.
    float valueFromPoint(const CPoint& where) const;

private:
    // A drag from its press to its release.
    struct Drag
    {
        CPoint firstPoint;
        CPoint lastPoint;
        float startValue{0.f};
        float entryValue{0.f};
        float valuePerPixel{0.f};
        CButtonState buttons;
        bool linear{false};
    };

    float valuePerPixel(const CButtonState& buttons) const;

    Drag drag;
    float startAngle{135.f};
    float rangeAngle{270.f};
    float knobRange{200.f};
    float zoomFactor{1.5f};
};

// A rotary knob drawn with vectors: a body disc, a value arc (corona) over a dimmed track and a
// handle line. Threading: UI thread only.
class CKnob : public CKnobBase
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

    CView* newCopy() const override { return new CKnob(*this); }

private:
    int32_t drawStyle;
    CCoord handleLineWidth{2.};
    CCoord coronaInset{1.};
    CColor colorHandle{kWhiteCColor};
    CColor colorShadowHandle{60, 60, 60, 255};
    CColor coronaColor{0, 200, 100, 255};
};

// A knob that shows its value as one frame of a film strip: the background bitmap holds the
// frames one below the other, each heightOfOneImage high; the value picks the frame, from the
// first at the minimum to the last at the maximum (the other way round with an inverse bitmap).
// Threading: UI thread only.
class CAnimKnob : public CKnobBase
{
public:
    CAnimKnob(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
              CBitmap* background = nullptr);
    CAnimKnob(const CAnimKnob& knob) = default;

    void draw(CDrawContext* context) override;
    void setBackground(CBitmap* background) override;

    void setHeightOfOneImage(CCoord height);
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setNumSubPixmaps(int32_t count) { subPixmaps = count; }
    int32_t getNumSubPixmaps() const { return subPixmaps; }
    // The frame height becomes the view's height, the frame count what the bitmap holds.
    void autoComputeHeightOfOneImage();
    void setInverseBitmap(bool state);
    bool getInverseBitmap() const { return inverseBitmap; }

    CView* newCopy() const override { return new CAnimKnob(*this); }

private:
    void countSubPixmaps();

    CCoord heightOfOneImage{0.};
    int32_t subPixmaps{0};
    bool inverseBitmap{false};
};

} // namespace VSTGUI
