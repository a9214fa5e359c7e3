#pragma once

#include "cbitmap.h"
#include "ccolor.h"
#include "cdrawdefs.h"
#include "cfont.h"
#include "cgraphicstransform.h"
#include "crect.h"
#include <vector>

namespace VSTGUI
{

// The drawing state and drawing operations that views paint with. This base keeps the state
// (colours, font, line width, draw mode, clip, transforms) and draws nothing: the cairo context
// draws into images and windows, and tests may subclass it to record what a view draws.
// Threading: UI thread only; one context is used by one paint at a time.
class CDrawContext : public NonAtomicReferenceCounted
{
public:
    using PointList = std::vector<CPoint>;

    ~CDrawContext() noexcept override = default;

    virtual void drawLine(const CPoint& start, const CPoint& end);
    virtual void drawRect(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    virtual void drawPolygon(const PointList& polygonPointList,
                             const CDrawStyle drawStyle = kDrawStroked);
    virtual void drawEllipse(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    // Angles in degrees, clockwise from the positive x axis (y grows downwards).
    virtual void drawArc(const CRect& rect, const float startAngle1, const float endAngle2,
                         const CDrawStyle drawStyle = kDrawStroked);
    // The baseline of the text is at position.y.
    virtual void drawString(UTF8StringPtr string, const CPoint& position, bool antialias = true);
    // Places the text inside rect, vertically centred, and calls drawString at that point.
    void drawString(UTF8StringPtr string, const CRect& rect,
                    const CHoriTxtAlign hAlign = kCenterText, bool antialias = true);
    virtual CCoord getStringWidth(UTF8StringPtr string);
    // Draws the part of bitmap that starts at offset into dest, in the resolution that suits
    // the context's pixel density and transform.
    virtual void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                            float alpha = 1.f);

    virtual void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return state.lineWidth; }
    virtual void setDrawMode(CDrawMode mode);
    CDrawMode getDrawMode() const { return state.drawMode; }
    virtual void setFillColor(const CColor& color);
    CColor getFillColor() const { return state.fillColor; }
    virtual void setFrameColor(const CColor& color);
    CColor getFrameColor() const { return state.frameColor; }
    virtual void setFontColor(const CColor& color);
    CColor getFontColor() const { return state.fontColor; }
    // A size other than 0 or a style other than -1 draws with a modified copy of font.
    virtual void setFont(const CFontRef font, const CCoord& size = 0, const int32_t& style = -1);
    CFontRef getFont() const { return state.font; }
    virtual void setGlobalAlpha(float alpha);
    float getGlobalAlpha() const { return state.globalAlpha; }

    // The clip is given and returned in the current transform's coordinates.
    virtual void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();

    virtual void saveGlobalState();
    virtual void restoreGlobalState();

    void pushTransform(const CGraphicsTransform& transformation);
    void popTransform();
    const CGraphicsTransform& getCurrentTransform() const { return transforms.back(); }

    // Applies a transform for the lifetime of the object.
    struct Transform
    {
        Transform(CDrawContext& context, const CGraphicsTransform& transformation)
            : context(context)
        {
            context.pushTransform(transformation);
        }
        ~Transform() { context.popTransform(); }
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context;
    };

    virtual void beginDraw() {}
    virtual void endDraw() {}

    const CRect& getSurfaceRect() const { return surfaceRect; }
    // Device pixels per VSTGUI coordinate unit.
    virtual double getScaleFactor() const { return 1.; }

protected:
    explicit CDrawContext(const CRect& surfaceRect);

    // Colour with the global alpha applied.
    CColor withGlobalAlpha(const CColor& color) const;
    // Clip rectangle in surface coordinates.
    const CRect& getSurfaceClip() const { return state.clipRect; }

private:
    struct State
    {
        CColor fillColor{kBlackCColor};
        CColor frameColor{kWhiteCColor};
        CColor fontColor{kWhiteCColor};
        SharedPointer<CFontDesc> font{kSystemFont};
        CCoord lineWidth{1.};
        CDrawMode drawMode{kAliasing};
        CRect clipRect;
        float globalAlpha{1.f};
    };

    CRect surfaceRect;
    State state;
    std::vector<State> savedStates;
    std::vector<CGraphicsTransform> transforms{CGraphicsTransform()};
};

} // namespace VSTGUI
