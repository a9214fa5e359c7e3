/*
 * Stands in for a real draw context and draws nothing. Each overridden draw call appends its
 * arguments, plus the colour in effect at that moment, to one public vector per kind of shape.
 * Tests then read the vectors to check what a view drew.
 */
#pragma once

#include "vstgui/lib/cdrawcontext.h"

#include <string>
#include <vector>

namespace Veldrane::Kelmora::Testing
{

// Remembers what a view draws instead of drawing it.
class RecordingContext : public VSTGUI::CDrawContext
{
public:
    // One drawRect call. fill holds the fill colour at the time of the call, so a later colour
    // change on the context does not alter what was recorded.
    struct Rect
    {
        VSTGUI::CRect rect;
        VSTGUI::CDrawStyle style;
        VSTGUI::CColor fill;
    };
    // One drawLine call, with the frame colour then in effect.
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
    struct Polygon
    {
        PointList points;
        VSTGUI::CDrawStyle style;
        VSTGUI::CColor fill;
    };

    RecordingContext() : CDrawContext(VSTGUI::CRect(0, 0, 1000, 1000)) {}

    void drawRect(const VSTGUI::CRect& rect, const VSTGUI::CDrawStyle style) override
    {
        rects.push_back({rect, style, getFillColor()});
    }
    void drawLine(const VSTGUI::CPoint& start, const VSTGUI::CPoint& end) override
    {
        lines.push_back({start, end, getFrameColor()});
    }
    void drawString(VSTGUI::UTF8StringPtr string, const VSTGUI::CPoint& position,
                    bool /*antialias*/) override
    {
        // The UTF8StringPtr is copied into a std::string, so the recorded text outlives the
        // caller's buffer; the antialias flag is dropped.
        texts.push_back({string, position, getFontColor()});
    }
    void drawPolygon(const PointList& points, const VSTGUI::CDrawStyle style) override
    {
        // The whole point list is copied along with the style and the current fill colour.
        polygons.push_back({points, style, getFillColor()});
    }

    std::vector<Rect> rects;
    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Polygon> polygons;
};

} // namespace Veldrane::Kelmora::Testing
