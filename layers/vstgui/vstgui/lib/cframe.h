#pragma once

#include "cviewcontainer.h"
#include <vector>

namespace VSTGUI
{

// The root container of an editor. It is attached from its creation, so that views added to it
// report repaint requests here; a window (or an offscreen render) collects them and paints.
// Threading: UI thread only.
class CFrame : public CViewContainer
{
public:
    explicit CFrame(const CRect& size);
    ~CFrame() noexcept override;

    // Ends any mouse gesture, releases every view and drops the caller's reference.
    void close();

    void invalidRect(const CRect& rect) override;
    bool hasInvalidRects() const { return !invalidRects.empty(); }
    // Hands out the areas that need a repaint, in frame coordinates, and forgets them.
    std::vector<CRect> takeInvalidRects();

    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CPoint& localToFrame(CPoint& point) const override { return point; }
    CPoint& frameToLocal(CPoint& point) const override { return point; }

private:
    std::vector<CRect> invalidRects;
};

} // namespace VSTGUI
