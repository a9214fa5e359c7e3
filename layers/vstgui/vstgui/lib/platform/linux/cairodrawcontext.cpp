/*
 * Implements VSTGUI's drawing calls on a cairo context created over the given surface. Every
 * drawing method first calls applyState, which rebuilds cairo's matrix, clip, antialiasing and
 * line settings from the base context's state, so cairo settings left by an earlier call never
 * carry into the next one. Coordinates stay in VSTGUI units, and the matrix multiplies them by
 * scale to reach device pixels. In integral mode alignToPixels snaps points through that same
 * matrix. Shapes build a path, and finishPath fills and/or strokes it with the fill and frame
 * colours, which setSource combines with the global alpha.
 */
#include "cairodrawcontext.h"
#include "cairobitmap.h"
#include "cairofont.h"
#include <cmath>
#include <numbers>

namespace VSTGUI
{

// cairo_create takes its own reference to the surface, and cr is destroyed in the destructor.
// surfaceRect is in VSTGUI units, and scaleFactor is device pixels per unit.
CairoDrawContext::CairoDrawContext(cairo_surface_t* surface, const CRect& surfaceRect,
                                   double scaleFactor)
    : CDrawContext(surfaceRect), cr(cairo_create(surface)), scale(scaleFactor)
{
}

CairoDrawContext::~CairoDrawContext() noexcept
{
    cairo_destroy(cr);
}

void CairoDrawContext::applyState()
{
    // Resetting to the identity matrix puts the clip below in device pixels, which is why each
    // clip edge is multiplied by scale.
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    const CRect& clip = getSurfaceClip();
    cairo_rectangle(cr, clip.left * scale, clip.top * scale, clip.getWidth() * scale,
                    clip.getHeight() * scale);
    cairo_clip(cr);
    // The transform's terms go into cairo's xx, yx, xy, yy, x0, y0 order, all scaled, so user
    // space stays in VSTGUI units. With scale 2 and the identity transform, the point (10, 5)
    // lands on device pixel (20, 10).
    const CGraphicsTransform& t = getCurrentTransform();
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, scale * t.m11, scale * t.m21, scale * t.m12, scale * t.m22,
                      scale * t.dx, scale * t.dy);
    cairo_set_matrix(cr, &matrix);
    cairo_set_antialias(cr, getDrawMode().antiAliasing() ? CAIRO_ANTIALIAS_DEFAULT
                                                         : CAIRO_ANTIALIAS_NONE);
    // The line width is in user units, so the matrix scales it as well.
    cairo_set_line_width(cr, getLineWidth());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

CPoint CairoDrawContext::alignToPixels(const CPoint& point, bool forStroke) const
{
    if (!getDrawMode().integralMode())
        return point;
    double x = point.x, y = point.y;
    // Rounding is done in device space, so the snap follows both the current transform and the
    // scale.
    cairo_user_to_device(cr, &x, &y);
    x = std::round(x);
    y = std::round(y);
    // An odd-width stroke centred on a pixel boundary would half-cover two rows, so it is moved to
    // the pixel centre. Width 1 at scale 1 is 1, which is odd, so x 10 becomes 10.5. At scale 2
    // the device width is 2, which is even, so x stays on the boundary.
    const auto deviceWidth = std::lround(getLineWidth() * scale);
    if (forStroke && deviceWidth % 2 == 1)
    {
        x += 0.5;
        y += 0.5;
    }
    // Converting back returns the snapped point in user units for the path calls that follow.
    cairo_device_to_user(cr, &x, &y);
    return {x, y};
}

void CairoDrawContext::setSource(const CColor& color)
{
    // withGlobalAlpha folds the context's global alpha into the colour's own alpha.
    const CColor c = withGlobalAlpha(color);
    cairo_set_source_rgba(cr, c.normRed(), c.normGreen(), c.normBlue(), c.normAlpha());
}

void CairoDrawContext::finishPath(CDrawStyle drawStyle)
{
    if (drawStyle == kDrawFilled || drawStyle == kDrawFilledAndStroked)
    {
        setSource(getFillColor());
        // fill_preserve keeps the path, so the stroke below outlines the same shape. Plain fill
        // consumes the path.
        if (drawStyle == kDrawFilledAndStroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (drawStyle == kDrawStroked || drawStyle == kDrawFilledAndStroked)
    {
        setSource(getFrameColor());
        cairo_stroke(cr);
    }
}

void CairoDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    applyState();
    // Both ends of a line are snapped as stroke points.
    const CPoint a = alignToPixels(start, true);
    const CPoint b = alignToPixels(end, true);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    setSource(getFrameColor());
    cairo_stroke(cr);
}

void CairoDrawContext::drawRect(const CRect& rect, const CDrawStyle drawStyle)
{
    applyState();
    // Every style except kDrawStroked fills, and every style except kDrawFilled strokes, so
    // kDrawFilledAndStroked does both.
    if (drawStyle != kDrawStroked)
    {
        // The fill snaps its corners to pixel edges, not to pixel centres.
        const CPoint topLeft = alignToPixels(rect.getTopLeft(), false);
        const CPoint bottomRight = alignToPixels(rect.getBottomRight(), false);
        cairo_rectangle(cr, topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                        bottomRight.y - topLeft.y);
        setSource(getFillColor());
        cairo_fill(cr);
    }
    if (drawStyle != kDrawFilled)
    {
        // The outline covers the rectangle's last pixel row and column, not the ones after.
        const CPoint onePixel(1. / scale, 1. / scale);
        // At scale 1 and width 1, the rect (0,0,10,10) gets corners (0.5,0.5) and (9.5,9.5), so
        // the outline covers pixels 0 through 9.
        const CPoint topLeft = alignToPixels(rect.getTopLeft(), true);
        const CPoint bottomRight = alignToPixels(rect.getBottomRight() - onePixel, true);
        cairo_rectangle(cr, topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                        bottomRight.y - topLeft.y);
        setSource(getFrameColor());
        cairo_stroke(cr);
    }
}

void CairoDrawContext::drawPolygon(const PointList& polygonPointList, const CDrawStyle drawStyle)
{
    // An empty list draws nothing, and applyState is skipped as well.
    if (polygonPointList.empty())
        return;
    applyState();
    // Polygon points are used as given, with no pixel alignment.
    cairo_move_to(cr, polygonPointList.front().x, polygonPointList.front().y);
    for (size_t i = 1; i < polygonPointList.size(); ++i)
        cairo_line_to(cr, polygonPointList[i].x, polygonPointList[i].y);
    // Only filled styles close the path, so a stroked-only polygon stays open between its last and
    // first points.
    if (drawStyle != kDrawStroked)
        cairo_close_path(cr);
    finishPath(drawStyle);
}

void CairoDrawContext::drawEllipse(const CRect& rect, const CDrawStyle drawStyle)
{
    // A 360-degree sweep, which drawArc treats as a full circle.
    drawArc(rect, 0.f, 360.f, drawStyle);
}

void CairoDrawContext::drawArc(const CRect& rect, const float startAngle1, const float endAngle2,
                               const CDrawStyle drawStyle)
{
    if (rect.isEmpty())
        return;
    applyState();
    const CPoint center = rect.getCenter();
    // A sweep of 360 degrees or more needs no wedge back to the centre.
    const bool fullCircle = std::fabs(endAngle2 - startAngle1) >= 360.f;
    const double toRadians = std::numbers::pi / 180.;
    // The save/restore pair scales space only while the path is built. Cairo stores path points in
    // device space, so after the restore the stroke in finishPath uses a line width that the
    // ellipse's scaling has not distorted.
    cairo_save(cr);
    cairo_translate(cr, center.x, center.y);
    // A unit circle scaled by half the width and half the height becomes the ellipse inscribed in
    // rect.
    cairo_scale(cr, rect.getWidth() / 2., rect.getHeight() / 2.);
    // A filled partial arc starts at the centre, which gives a pie slice once the path is closed.
    if (drawStyle != kDrawStroked && !fullCircle)
        cairo_move_to(cr, 0., 0.);
    // Angles arrive in degrees and are converted to radians before the sweep.
    cairo_arc(cr, 0., 0., 1., startAngle1 * toRadians, endAngle2 * toRadians);
    if (drawStyle != kDrawStroked)
        cairo_close_path(cr);
    cairo_restore(cr);
    finishPath(drawStyle);
}

void CairoDrawContext::drawString(UTF8StringPtr string, const CPoint& position, bool antialias)
{
    // Malformed UTF-8 or a missing font draws nothing.
    if (!isValidUtf8(string) || !getFont())
        return;
    applyState();
    selectFont(cr, *getFont());
    // cairo_set_font_options copies the options into cr, so they can be destroyed right after.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options,
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // With metric hinting off, glyph advances are not rounded to whole device pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    setSource(getFontColor());
    // The position is the origin of the text's baseline.
    cairo_move_to(cr, position.x, position.y);
    cairo_show_text(cr, string);
    // show_text leaves a current point behind; clearing the path keeps it from joining the next
    // path.
    cairo_new_path(cr);
}

void CairoDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset,
                                  float alpha)
{
    if (!bitmap || dest.isEmpty())
        return;
    const CGraphicsTransform& t = getCurrentTransform();
    // The bitmap resolution follows the density on screen: scale 2 with a uniform zoom of 1.5 asks
    // for 3. Any rotation, skew or unequal axis scaling falls back to scale alone.
    const double density = t.m12 == 0. && t.m21 == 0. && t.m11 == t.m22 ? scale * t.m11 : scale;
    auto pixels = bitmap->getBestPlatformBitmapForScaleFactor(density).cast<CairoBitmap>();
    // The resolutions this density does not draw let their pixels go: after a change of scale
    // the editor holds one film strip per image, not two.
    for (const auto& other : *bitmap)
        if (auto unused = other.cast<CairoBitmap>(); unused && unused != pixels)
            unused->releasePixels();
    // A missing platform bitmap or surface draws nothing.
    cairo_surface_t* surface = pixels ? pixels->getSurface() : nullptr;
    if (!surface)
        return;
    applyState();
    cairo_save(cr);
    // The clip confines painting to dest. The translate places the image's origin offset units
    // above and to the left of dest, so offset chooses which part of the image shows.
    cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    cairo_clip(cr);
    cairo_translate(cr, dest.left - offset.x, dest.top - offset.y);
    // A bitmap with scale factor 2 has two pixels per unit, so it is drawn at half size to fill
    // its units.
    const double pixelsPerUnit = pixels->getScaleFactor();
    cairo_scale(cr, 1. / pixelsPerUnit, 1. / pixelsPerUnit);
    cairo_set_source_surface(cr, surface, 0., 0.);
    // The call's alpha multiplies the context's global alpha.
    cairo_paint_with_alpha(cr, alpha * getGlobalAlpha());
    cairo_restore(cr);
}

void CairoDrawContext::endDraw()
{
    // Flushing makes the finished drawing visible to whoever reads the surface next.
    cairo_surface_flush(cairo_get_target(cr));
}

} // namespace VSTGUI
