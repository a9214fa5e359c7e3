#pragma once

#include "../../cdrawcontext.h"
#include <cairo.h>

namespace VSTGUI
{

// A draw context that paints into a cairo surface (an image or a window's back buffer) whose
// pixels are scaleFactor times the VSTGUI coordinates. Threading: UI thread only.
class CairoDrawContext : public CDrawContext
{
public:
    CairoDrawContext(cairo_surface_t* surface, const CRect& surfaceRect, double scaleFactor = 1.);
    ~CairoDrawContext() noexcept override;
    CairoDrawContext(const CairoDrawContext&) = delete;
    CairoDrawContext& operator=(const CairoDrawContext&) = delete;

    void drawLine(const CPoint& start, const CPoint& end) override;
    void drawRect(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) override;
    void drawPolygon(const PointList& polygonPointList,
                     const CDrawStyle drawStyle = kDrawStroked) override;
    void drawEllipse(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked) override;
    void drawArc(const CRect& rect, const float startAngle1, const float endAngle2,
                 const CDrawStyle drawStyle = kDrawStroked) override;
    void drawString(UTF8StringPtr string, const CPoint& position, bool antialias = true) override;
    using CDrawContext::drawString;
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                    float alpha = 1.f) override;

    void endDraw() override;
    double getScaleFactor() const override { return scale; }

private:
    // Brings cairo's matrix, clip and anti-aliasing in line with the context state.
    void applyState();
    // Snaps a point to the device pixel grid (pixel centres for strokes) in integral mode.
    CPoint alignToPixels(const CPoint& point, bool forStroke) const;
    void setSource(const CColor& color);
    void finishPath(CDrawStyle drawStyle);

    cairo_t* cr;
    double scale;
};

} // namespace VSTGUI
