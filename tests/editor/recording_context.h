/*
 * Records what a view draws into plain vectors, so tests can check shapes and colours without a
 * screen. With the official library, CDrawContext draws through a platform device. RecordingDevice
 * implements that device: it appends lines, polygons and rects tagged with the last fill or frame
 * colour set, and accepts every other call without recording it. In the other build,
 * RecordingContext overrides the CDrawContext drawing methods itself, reads colours from the
 * context's current state and records text too. kRecordsText tells a test which of the two cases
 * it runs under.
 */
#pragma once

#include "vstgui/lib/cdrawcontext.h"

#include <string>
#include <vector>

#if RUMBLET_OFFICIAL_VSTGUI
#include "editorcapture.h"
#include "vstgui/lib/platform/iplatformgraphicsdevice.h"
#include <memory>
#endif

namespace Veldrane::Kelmora::Testing
{

// What a view drew: filled and stroked shapes with their colours.
struct Drawing
{
    // Keeps the draw style so a test can tell a filled rect from an outlined one.
    struct Rect
    {
        VSTGUI::CRect rect;
        VSTGUI::CDrawStyle style;
        VSTGUI::CColor fill;
    };
    // A line is tagged with the frame colour, not the fill colour.
    struct Line
    {
        VSTGUI::CPoint start, end;
        VSTGUI::CColor frame;
    };
    struct Text
    {
        std::string text;
        VSTGUI::CPoint position;
        VSTGUI::CColor color;
    };
    // A polygon keeps its full point list along with its style and fill colour.
    struct Polygon
    {
        VSTGUI::CDrawContext::PointList points;
        VSTGUI::CDrawStyle style;
        VSTGUI::CColor fill;
    };

    // Each vector grows in draw-call order and nothing here clears it, so one context collects
    // every draw made into it.
    std::vector<Rect> rects;
    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Polygon> polygons;
};

#if RUMBLET_OFFICIAL_VSTGUI

// The official library's drawing context draws through a platform device; this one records
// instead. Text goes to the font's own painter, which draws only on a real device: texts stay
// empty.
class RecordingDevice : public VSTGUI::IPlatformGraphicsDevice,
                        public VSTGUI::IPlatformGraphicsDeviceContext
{
public:
    // Keeps a reference to the Drawing it fills, so that Drawing must outlive the device;
    // RecordingContext passes its own Drawing base.
    explicit RecordingDevice(Drawing& drawing) : drawing(drawing) {}

    VSTGUI::PlatformGraphicsDeviceContextPtr
    createBitmapContext(const VSTGUI::PlatformBitmapPtr&) const override
    {
        // Returns no bitmap context, so no offscreen bitmap can be drawn into through this device.
        return nullptr;
    }
    const VSTGUI::IPlatformGraphicsDevice& getDevice() const override { return *this; }
    VSTGUI::PlatformGraphicsPathFactoryPtr getGraphicsPathFactory() const override
    {
        return nullptr;
    }
    bool beginDraw() const override { return true; }
    bool endDraw() const override { return true; }
    // Uses the frame colour from the latest setFrameColor call made before this line.
    bool drawLine(VSTGUI::LinePair line) const override
    {
        drawing.lines.push_back({line.first, line.second, frame});
        return true;
    }
    bool drawLines(const VSTGUI::LineList& lines) const override
    {
        // Each pair is recorded as a separate Line, so a list of lines shows up as that many
        // entries.
        for (const auto& line : lines)
            drawLine(line);
        return true;
    }
    bool drawPolygon(const VSTGUI::PointList& points,
                     VSTGUI::PlatformGraphicsDrawStyle style) const override
    {
        // Records the current fill colour whatever the style, so a stroked polygon still carries
        // the fill colour.
        drawing.polygons.push_back({points, drawStyle(style), fill});
        return true;
    }
    bool drawRect(VSTGUI::CRect rect, VSTGUI::PlatformGraphicsDrawStyle style) const override
    {
        drawing.rects.push_back({rect, drawStyle(style), fill});
        return true;
    }
    // Arcs, ellipses, points, bitmaps, paths and gradients report success but leave no trace in
    // the Drawing.
    bool drawArc(VSTGUI::CRect, double, double, VSTGUI::PlatformGraphicsDrawStyle) const override
    {
        return true;
    }
    bool drawEllipse(VSTGUI::CRect, VSTGUI::PlatformGraphicsDrawStyle) const override
    {
        return true;
    }
    bool drawPoint(VSTGUI::CPoint, VSTGUI::CColor) const override { return true; }
    bool drawBitmap(VSTGUI::IPlatformBitmap&, VSTGUI::CRect, VSTGUI::CPoint, double,
                    VSTGUI::BitmapInterpolationQuality) const override
    {
        return true;
    }
    bool clearRect(VSTGUI::CRect) const override { return true; }
    bool drawGraphicsPath(VSTGUI::IPlatformGraphicsPath&, VSTGUI::PlatformGraphicsPathDrawMode,
                          VSTGUI::TransformMatrix*) const override
    {
        return true;
    }
    bool fillLinearGradient(VSTGUI::IPlatformGraphicsPath&, const VSTGUI::IPlatformGradient&,
                            VSTGUI::CPoint, VSTGUI::CPoint, bool,
                            VSTGUI::TransformMatrix*) const override
    {
        return true;
    }
    bool fillRadialGradient(VSTGUI::IPlatformGraphicsPath&, const VSTGUI::IPlatformGradient&,
                            VSTGUI::CPoint, VSTGUI::CCoord, VSTGUI::CPoint, bool,
                            VSTGUI::TransformMatrix*) const override
    {
        return true;
    }
    // State calls are ignored, so clipping, transforms, alpha, line style and width have no effect
    // on what is recorded.
    void saveGlobalState() const override {}
    void restoreGlobalState() const override {}
    void setLineStyle(const VSTGUI::CLineStyle&) const override {}
    void setLineWidth(VSTGUI::CCoord) const override {}
    void setDrawMode(VSTGUI::CDrawMode) const override {}
    void setClipRect(VSTGUI::CRect) const override {}
    // The colours are mutable because the interface's setters are const; each stored colour tags
    // the shapes drawn after it.
    void setFillColor(VSTGUI::CColor color) const override { fill = color; }
    void setFrameColor(VSTGUI::CColor color) const override { frame = color; }
    void setGlobalAlpha(double) const override {}
    void setTransformMatrix(const VSTGUI::TransformMatrix&) const override {}
    const VSTGUI::IPlatformGraphicsDeviceContextBitmapExt* asBitmapExt() const override
    {
        return nullptr;
    }

private:
    // Maps the platform style back to a CDrawStyle; any style other than Filled or
    // FilledAndStroked is recorded as stroked.
    static VSTGUI::CDrawStyle drawStyle(VSTGUI::PlatformGraphicsDrawStyle style)
    {
        switch (style)
        {
        case VSTGUI::PlatformGraphicsDrawStyle::Filled:
            return VSTGUI::kDrawFilled;
        case VSTGUI::PlatformGraphicsDrawStyle::FilledAndStroked:
            return VSTGUI::kDrawFilledAndStroked;
        default:
            return VSTGUI::kDrawStroked;
        }
    }

    Drawing& drawing;
    mutable VSTGUI::CColor fill;
    mutable VSTGUI::CColor frame;
};

// Remembers what a view draws instead of drawing it.
class RecordingContext : public Drawing, public VSTGUI::CDrawContext
{
public:
    static constexpr bool kRecordsText = false;

    // The comma expression sets up the library before the device is made and passed to the base.
    // Drawing comes first in the base list, so it is already built when the device takes a
    // reference to it. The drawing area is 1000 by 1000 at scale 1.
    RecordingContext()
        : CDrawContext((EditorCapture::setUpLibrary(), std::make_shared<RecordingDevice>(*this)),
                       VSTGUI::CRect(0, 0, 1000, 1000), 1.)
    {
    }
};

#else

// Remembers what a view draws instead of drawing it.
class RecordingContext : public Drawing, public VSTGUI::CDrawContext
{
public:
    static constexpr bool kRecordsText = true;

    // Uses the same 1000 by 1000 area as the other build, with no device behind it.
    RecordingContext() : CDrawContext(VSTGUI::CRect(0, 0, 1000, 1000)) {}

    void drawRect(const VSTGUI::CRect& rect, const VSTGUI::CDrawStyle style) override
    {
        // The colour is read from the context's state at the moment of the call.
        rects.push_back({rect, style, getFillColor()});
    }
    void drawLine(const VSTGUI::CPoint& start, const VSTGUI::CPoint& end) override
    {
        lines.push_back({start, end, getFrameColor()});
    }
    void drawString(VSTGUI::UTF8StringPtr string, const VSTGUI::CPoint& position,
                    bool /*antialias*/) override
    {
        // The string is copied into the record together with the current font colour.
        texts.push_back({string, position, getFontColor()});
    }
    void drawPolygon(const PointList& points, const VSTGUI::CDrawStyle style) override
    {
        polygons.push_back({points, style, getFillColor()});
    }
};

#endif

} // namespace Veldrane::Kelmora::Testing
