/*
 * Implements the base draw context's state handling. Setters store into the current State, and
 * save/restore keep a stack of States. Transforms form a stack whose top is the product of every
 * pushed transform. The drawing primitives are empty here. Only the rectangle form of drawString
 * does work: it computes a point and calls the point form, which subclasses override.
 */
#include "cdrawcontext.h"
#include "platform/linux/cairofont.h"
#include <algorithm>
#include <cmath>

namespace VSTGUI
{

CDrawContext::CDrawContext(const CRect& surfaceRect) : surfaceRect(surfaceRect)
{
    // The clip starts as the whole surface.
    state.clipRect = surfaceRect;
}

void CDrawContext::drawLine(const CPoint&, const CPoint&) {}
void CDrawContext::drawRect(const CRect&, const CDrawStyle) {}
void CDrawContext::drawPolygon(const PointList&, const CDrawStyle) {}
void CDrawContext::drawEllipse(const CRect&, const CDrawStyle) {}
void CDrawContext::drawArc(const CRect&, const float, const float, const CDrawStyle) {}
void CDrawContext::drawString(UTF8StringPtr, const CPoint&, bool) {}

void CDrawContext::drawString(UTF8StringPtr string, const CRect& rect, const CHoriTxtAlign hAlign,
                              bool antialias)
{
    if (!string || !getFont())
        return;
    const FontMetrics metrics = measureFont(*getFont());
    // Baseline at top + (height + ascent − descent) / 2; e.g. top 0, height 20, ascent 10, descent
    // 2 puts it at y 14.
    CPoint position(rect.left,
                    rect.top + (rect.getHeight() + metrics.ascent - metrics.descent) / 2.);
    if (hAlign != kLeftText)
    {
        const CCoord width = getStringWidth(string);
        // For a rect 100 wide and text 40 wide, centring gives left + 30 and right alignment gives
        // right − 40.
        position.x =
            hAlign == kRightText ? rect.right - width : rect.left + (rect.getWidth() - width) / 2.;
    }
    drawString(string, position, antialias);
}

void CDrawContext::drawBitmap(CBitmap*, const CRect&, const CPoint&, float) {}

CCoord CDrawContext::getStringWidth(UTF8StringPtr string)
{
    if (!string || !getFont())
        return 0.;
    return measureString(*getFont(), string);
}

void CDrawContext::setLineWidth(CCoord width)
{
    state.lineWidth = width;
}
void CDrawContext::setDrawMode(CDrawMode mode)
{
    state.drawMode = mode;
}
void CDrawContext::setFillColor(const CColor& color)
{
    state.fillColor = color;
}
void CDrawContext::setFrameColor(const CColor& color)
{
    state.frameColor = color;
}
void CDrawContext::setFontColor(const CColor& color)
{
    state.fontColor = color;
}

void CDrawContext::setFont(const CFontRef font, const CCoord& size, const int32_t& style)
{
    if (!font)
        return;
    // Size 0 and style −1 mean "keep as is", so the given font object is shared rather than
    // copied.
    if (size == 0 && style == -1)
    {
        state.font = font;
        return;
    }
    // A copy, so the caller's font description is not changed.
    auto modified = makeOwned<CFontDesc>(*font);
    if (size != 0)
        modified->setSize(size);
    if (style != -1)
        modified->setStyle(style);
    state.font = modified;
}

void CDrawContext::setGlobalAlpha(float alpha)
{
    // Out-of-range values are clamped, e.g. 1.5 becomes 1.
    state.globalAlpha = std::clamp(alpha, 0.f, 1.f);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    // Stored in surface coordinates: the clip is transformed, then cut to the surface.
    state.clipRect = getCurrentTransform().transform(clip);
    state.clipRect.bound(surfaceRect);
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = getCurrentTransform().inverse().transform(state.clipRect);
    return clip;
}

void CDrawContext::resetClipRect()
{
    state.clipRect = surfaceRect;
}

void CDrawContext::saveGlobalState()
{
    savedStates.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    // A restore without a matching save is ignored.
    if (savedStates.empty())
        return;
    state = std::move(savedStates.back());
    savedStates.pop_back();
}

void CDrawContext::pushTransform(const CGraphicsTransform& transformation)
{
    // The new top is current × transformation, so nested transforms compose.
    transforms.push_back(getCurrentTransform() * transformation);
}

void CDrawContext::popTransform()
{
    // The identity entry at the bottom is never popped, so getCurrentTransform always has an entry
    // to return.
    if (transforms.size() > 1)
        transforms.pop_back();
}

CColor CDrawContext::withGlobalAlpha(const CColor& color) const
{
    CColor result = color;
    // Example: alpha 200 with global alpha 0.5 gives 100.
    result.alpha = static_cast<uint8_t>(std::lround(color.alpha * state.globalAlpha));
    return result;
}

} // namespace VSTGUI
