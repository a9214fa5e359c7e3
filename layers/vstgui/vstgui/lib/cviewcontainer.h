#pragma once

#include "ccolor.h"
#include "cview.h"
#include <vector>

namespace VSTGUI
{

// A view holding child views, whose sizes are relative to the container's top-left corner.
// The container owns one reference of each child and routes drawing and mouse events to them.
// Threading: UI thread only.
class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    // Copies every child with newCopy.
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() noexcept override;

    // Takes over the caller's reference of view.
    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CView* before);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(CView* view) const;
    uint32_t getNbViews() const { return static_cast<uint32_t>(children.size()); }
    CView* getView(uint32_t index) const;
    // The top-most visible child at where (in the container's own coordinates).
    CView* getViewAt(const CPoint& where) const;
    template <typename Proc> void forEachChild(Proc proc) const
    {
        const auto copy = children;
        for (CView* child : copy)
            proc(child);
    }

    // Resizes the children by their autosize flags, unless autosizing is off.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    void setAutosizingEnabled(bool state) { autosizing = state; }
    bool getAutosizingEnabled() const { return autosizing; }

    virtual void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return backgroundColor; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

    void invalid() override;
    // rect is in the container's own coordinates.
    void invalidRect(const CRect& rect) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CPoint& localToFrame(CPoint& point) const override;
    CPoint& frameToLocal(CPoint& point) const override;

    CView* newCopy() const override { return new CViewContainer(*this); }
    CViewContainer* asViewContainer() override { return this; }
    const CViewContainer* asViewContainer() const override { return this; }

private:
    // Detaches a child, destroys its attached controller and drops the container's reference.
    void releaseChild(CView* child, bool withForget);

    std::vector<CView*> children;
    CView* mouseDownView{nullptr};
    CColor backgroundColor{kTransparentCColor};
    bool autosizing{true};
};

} // namespace VSTGUI
