/*
 * Rotary knobs. CKnobBase turns mouse drags and wheel steps into value changes inside edit
 * gestures. The press stores the drag state that later moves read: the mode (circular or, with
 * Alt, linear), the reference points and values, and the scale. CKnob draws the value with
 * vectors, and CAnimKnob picks one frame of a film-strip bitmap. Angles are kept in degrees and
 * converted to radians only for trigonometry.
 */
#include "cknob.h"
#include "../cdrawcontext.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace VSTGUI
{

namespace
{
constexpr CCoord kCoronaWidth = 3.;
// Shift makes a wheel step this much of the wheel increment.
constexpr float kFineFactor = 0.1f;
} // namespace

CKnobBase::CKnobBase(const CRect& size, IControlListener* listener, int32_t tag,
                     CBitmap* background)
    : CControl(size, listener, tag, background)
{
}

CKnob::CKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
             CBitmap*, const CPoint&, int32_t drawStyle)
    : CKnobBase(size, listener, tag, background), drawStyle(drawStyle)
{
}

float CKnobBase::getValueAngle() const
{
    // With the defaults, the middle value gives 135 + 0.5 * 270 = 270 degrees, which points
    // straight up because y grows downward.
    return startAngle + getValueNormalized() * rangeAngle;
}

void CKnob::draw(CDrawContext* context)
{
    const CRect bounds = getViewSize();
    // Drawing uses the largest centred square; a 40 by 30 view gives a side of 30, shifted 5 to
    // the right.
    const CCoord side = std::min(bounds.getWidth(), bounds.getHeight());
    CRect square(0, 0, side, side);
    square.offset(bounds.left + (bounds.getWidth() - side) / 2.,
                  bounds.top + (bounds.getHeight() - side) / 2.);

    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    CRect ring(square);
    // Insetting by half the line width keeps the stroke inside the square.
    ring.inset(coronaInset + kCoronaWidth / 2., coronaInset + kCoronaWidth / 2.);
    if ((drawStyle & kCoronaDrawing) && !ring.isEmpty())
    {
        context->setLineWidth(kCoronaWidth);
        CColor track = coronaColor;
        // The track is drawn at a third of the corona's alpha, so 255 becomes 85.
        track.alpha = static_cast<uint8_t>(coronaColor.alpha / 3);
        context->setFrameColor(track);
        context->drawArc(ring, getStartAngle(), getStartAngle() + getRangeAngle(), kDrawStroked);
        if (getValueNormalized() > 0.f)
        {
            context->setFrameColor(coronaColor);
            context->drawArc(ring, getStartAngle(), getValueAngle(), kDrawStroked);
        }
    }

    CRect body(square);
    // With a corona, the body sits inside it with a 2-pixel gap.
    const CCoord bodyInset = (drawStyle & kCoronaDrawing) ? coronaInset + kCoronaWidth + 2. : 0.;
    body.inset(bodyInset, bodyInset);
    if (!body.isEmpty())
    {
        context->setFillColor(colorShadowHandle);
        context->drawEllipse(body, kDrawFilled);
    }

    if (!(drawStyle & kSkipHandleDrawing) && !body.isEmpty())
    {
        const double radians = getValueAngle() * std::numbers::pi / 180.;
        const CPoint center = body.getCenter();
        // The handle reaches 85% of the body radius; the circle style starts it at 60% of that
        // length, which leaves the centre clear.
        const CCoord reach = body.getWidth() / 2. * 0.85;
        const CPoint tip(center.x + std::cos(radians) * reach,
                         center.y + std::sin(radians) * reach);
        const CPoint inner = (drawStyle & kHandleCircleDrawing)
                                 ? CPoint(center.x + std::cos(radians) * reach * 0.6,
                                          center.y + std::sin(radians) * reach * 0.6)
                                 : center;
        context->setLineWidth(handleLineWidth);
        context->setFrameColor(colorHandle);
        context->drawLine(inner, tip);
    }
    setDirty(false);
}

float CKnobBase::valueFromPoint(const CPoint& where) const
{
    const CRect size = getViewSize();
    // The pointer is scaled to -1..1 on each axis, so a non-square view behaves like an ellipse.
    // The angle is measured from the middle of the arc and wrapped into [-pi, pi). With the
    // defaults the middle is 270 degrees; a point straight right of centre gives atan2 = 0, so
    // alpha is -3pi/2, which wraps to pi/2, and the value is 0.5 + (pi/2)/(3pi/2), about 0.833 of
    // the range.
    const double halfRange = rangeAngle * std::numbers::pi / 360.;
    const double middle = startAngle * std::numbers::pi / 180. + halfRange;
    const double dx = (where.x - size.getWidth() / 2.) / (size.getWidth() / 2.);
    const double dy = (where.y - size.getHeight() / 2.) / (size.getHeight() / 2.);
    double alpha = std::atan2(dy, dx) - middle;
    while (alpha >= std::numbers::pi)
        alpha -= 2. * std::numbers::pi;
    while (alpha < -std::numbers::pi)
        alpha += 2. * std::numbers::pi;
    // A negative range angle runs counter-clockwise, so the offset is mirrored.
    if (halfRange < 0.)
        alpha = -alpha;
    if (alpha > halfRange)
        return getMax();
    if (alpha < -halfRange)
        return getMin();
    return getMin() + static_cast<float>(0.5 + alpha / (2. * halfRange)) * getRange();
}

float CKnobBase::valuePerPixel(const CButtonState& buttons) const
{
    // Shift spreads the range over more pixels; with a range of 1 and knobRange 200 that is 0.005
    // per pixel, or about 0.0033 with a zoom factor of 1.5.
    const float pixels = (buttons & kShift) ? knobRange * zoomFactor : knobRange;
    return getRange() / pixels;
}

CMouseEventResult CKnobBase::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // A control-click is a complete gesture of its own, so no drag follows.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    // For a circular drag, startValue is the value under the pointer rather than the current
    // value, so the first move compares like with like. The press point is converted to view-local
    // coordinates first.
    drag = {where, where, value, value, valuePerPixel(buttons), buttons, (buttons & kAlt)};
    if (!drag.linear)
        drag.startValue = valueFromPoint(where - getViewSize().getTopLeft());
    return kMouseEventHandled;
}

// A circular drag that would jump more than half the range crossed the gap between the ends:
// the value stays at the end it came from.
CMouseEventResult CKnobBase::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !isEditing())
        return kMouseEventNotHandled;
    if (where == drag.lastPoint)
        return kMouseEventHandled;
    drag.lastPoint = where;
    const float before = value;
    if (drag.linear)
    {
        // Moves up and to the right both count as positive; 10 pixels up and 5 to the right make
        // 15.
        const CCoord pixels = (drag.firstPoint.y - where.y) + (where.x - drag.firstPoint.x);
        if (buttons != drag.buttons)
        {
            // Shift pressed or let go mid-drag: the value goes on from where it is.
            const float changed = valuePerPixel(buttons);
            // The entry value is re-based so that the value stays continuous: the old rate times
            // the pixels equals the new entry plus the new rate times the pixels.
            drag.entryValue += static_cast<float>(pixels * (drag.valuePerPixel - changed));
            drag.valuePerPixel = changed;
            drag.buttons = buttons;
        }
        value = drag.entryValue + static_cast<float>(pixels * drag.valuePerPixel);
        // The value was written directly, so it is clamped here.
        bounceValue();
    }
    else
    {
        value = valueFromPoint(where - getViewSize().getTopLeft());
        const float half = getRange() * 0.5f;
        // With a range of 0..1, moving from 0.95 across the gap to 0.05 is a jump of 0.9, more
        // than 0.5, so the value stays at the maximum. startValue is left unchanged, so dragging
        // back resumes normally.
        if (drag.startValue - value > half)
            value = getMax();
        else if (value - drag.startValue > half)
            value = getMin();
        else
            drag.startValue = value;
    }
    if (value != before)
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnobBase::onMouseUp(CPoint&, const CButtonState&)
{
    // Releasing ends any gesture; the event counts as handled even when no gesture was running.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

bool CKnobBase::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                        const CButtonState& buttons)
{
    // Returning false leaves horizontal wheel events unconsumed by the frame.
    if (axis != kMouseWheelAxisY)
        return false;
    // The step is in normalized units; from 0.5, one notch gives 0.6, or 0.51 with Shift.
    float step = wheelInc * distance;
    if (buttons & kShift)
        step *= kFineFactor;
    const float before = value;
    setValueNormalized(getValueNormalized() + step);
    // A complete gesture is sent only when the value moved. At either end of the range the wheel
    // is still claimed, but the listener hears nothing.
    if (value != before)
    {
        beginEdit();
        valueChanged();
        endEdit();
    }
    return true;
}

void CKnobBase::setStartAngle(float degrees)
{
    startAngle = degrees;
    invalid();
}

void CKnobBase::setRangeAngle(float degrees)
{
    rangeAngle = degrees;
    invalid();
}

void CKnob::setDrawStyle(int32_t style)
{
    drawStyle = style;
    invalid();
}

void CKnob::setHandleLineWidth(CCoord width)
{
    handleLineWidth = width;
    invalid();
}

void CKnob::setCoronaInset(CCoord inset)
{
    coronaInset = inset;
    invalid();
}

void CKnob::setColorHandle(const CColor& color)
{
    colorHandle = color;
    invalid();
}

void CKnob::setColorShadowHandle(const CColor& color)
{
    colorShadowHandle = color;
    invalid();
}

void CKnob::setCoronaColor(const CColor& color)
{
    coronaColor = color;
    invalid();
}

void CKnobBase::setKnobRange(float pixels)
{
    // Non-positive values are ignored so that the division in valuePerPixel stays finite.
    if (pixels > 0.f)
        knobRange = pixels;
}

CAnimKnob::CAnimKnob(const CRect& size, IControlListener* listener, int32_t tag,
                     CBitmap* background)
    : CKnobBase(size, listener, tag, nullptr), heightOfOneImage(size.getHeight())
{
    setBackground(background);
}

// The frame's top is floor(value * (frames - 1)) frames down, as a pixel offset.
void CAnimKnob::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
    {
        CPoint where(0., 0.);
        const float normalized = getValueNormalized();
        if (normalized >= 0.f && heightOfOneImage > 0.)
        {
            // With 5 frames of 30 pixels and a normalized value of 0.6, the strip is 120, floor
            // gives 72, and snapping down by 72 % 30 leaves 60, the third frame; a value of 1
            // reaches the last frame at 120.
            const CCoord strip = heightOfOneImage * (subPixmaps - 1);
            where.y = std::floor((inverseBitmap ? 1. - normalized : normalized) * strip);
            where.y -= static_cast<int32_t>(where.y) % static_cast<int32_t>(heightOfOneImage);
        }
        bitmap->draw(context, getViewSize(), where);
    }
    setDirty(false);
}

void CAnimKnob::setBackground(CBitmap* background)
{
    CKnobBase::setBackground(background);
    // A zero frame height falls back to the view's height.
    if (heightOfOneImage == 0.)
        heightOfOneImage = getViewSize().getHeight();
    countSubPixmaps();
}

void CAnimKnob::setHeightOfOneImage(CCoord height)
{
    heightOfOneImage = height;
    // Recounting replaces any count set with setNumSubPixmaps.
    countSubPixmaps();
    invalid();
}

void CAnimKnob::autoComputeHeightOfOneImage()
{
    setHeightOfOneImage(getViewSize().getHeight());
}

void CAnimKnob::setInverseBitmap(bool state)
{
    inverseBitmap = state;
    invalid();
}

void CAnimKnob::countSubPixmaps()
{
    // The count is the bitmap height divided by the frame height, truncated, so 150 / 30 gives 5.
    // Without a bitmap, or with a non-positive height, the count stays as it was.
    if (getDrawBackground() && heightOfOneImage > 0.)
        subPixmaps = static_cast<int32_t>(getDrawBackground()->getHeight() / heightOfOneImage);
}

} // namespace VSTGUI
