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
constexpr float kFineFactor = 0.1f;
} // namespace

CKnob::CKnob(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
             CBitmap*, const CPoint&, int32_t drawStyle)
    : CControl(size, listener, tag, background), drawStyle(drawStyle)
{
}

float CKnob::getValueAngle() const
{
    return startAngle + getValueNormalized() * rangeAngle;
}

void CKnob::draw(CDrawContext* context)
{
    const CRect bounds = getViewSize();
    const CCoord side = std::min(bounds.getWidth(), bounds.getHeight());
    CRect square(0, 0, side, side);
    square.offset(bounds.left + (bounds.getWidth() - side) / 2.,
                  bounds.top + (bounds.getHeight() - side) / 2.);

    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    CRect ring(square);
    ring.inset(coronaInset + kCoronaWidth / 2., coronaInset + kCoronaWidth / 2.);
    if ((drawStyle & kCoronaDrawing) && !ring.isEmpty())
    {
        context->setLineWidth(kCoronaWidth);
        CColor track = coronaColor;
        track.alpha = static_cast<uint8_t>(coronaColor.alpha / 3);
        context->setFrameColor(track);
        context->drawArc(ring, startAngle, startAngle + rangeAngle, kDrawStroked);
        if (getValueNormalized() > 0.f)
        {
            context->setFrameColor(coronaColor);
            context->drawArc(ring, startAngle, getValueAngle(), kDrawStroked);
        }
    }

    CRect body(square);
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

void CKnob::moveBy(float delta)
{
    const float before = value;
    setValue(value + delta);
    if (value != before)
        valueChanged();
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (buttons.isDoubleClick())
    {
        resetToDefaultValue();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    lastPoint = where;
    beginEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    CCoord pixelsForRange = dragRange > 0. ? dragRange : 200.;
    if (buttons & kShift)
        pixelsForRange /= kFineFactor;
    const auto delta = static_cast<float>((lastPoint.y - where.y) / pixelsForRange * getRange());
    lastPoint = where;
    moveBy(delta);
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&)
{
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    if (axis != kMouseWheelAxisY)
        return false;
    float step = wheelInc * getRange() * distance;
    if (buttons & kShift)
        step *= kFineFactor;
    const float target = std::clamp(value + step, std::min(vmin, vmax), std::max(vmin, vmax));
    if (target == value)
        return true;
    beginEdit();
    moveBy(target - value);
    endEdit();
    return true;
}

void CKnob::setStartAngle(float degrees)
{
    startAngle = degrees;
    invalid();
}

void CKnob::setRangeAngle(float degrees)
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

void CKnob::setDragRange(CCoord pixels)
{
    if (pixels > 0.)
        dragRange = pixels;
}

} // namespace VSTGUI
