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

    // A view that takes every mouse and keyboard event of the frame while it is shown, drawn
    // above everything else: an open menu. The frame holds it as its last child; null ends it.
    // False when another modal view is already shown.
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView; }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    // The window's keys go to the modal view; without one nothing takes them.
    void onKeyboardEvent(KeyboardEvent& event) override;
    // Where the window hands its events, as in the official library: mouse and keys.
    void dispatchEvent(Event& event);
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CPoint& localToFrame(CPoint& point) const override { return point; }
    CPoint& frameToLocal(CPoint& point) const override { return point; }

private:
    // Calls `handle` with the modal view, which may end itself while handling.
    template <typename Handle> auto toModalView(Handle handle)
    {
        CView* view = modalView;
        view->remember();
        struct Release
        {
            CView* view;
            ~Release() { view->forget(); }
        } release{view};
        return handle(*view);
    }

    std::vector<CRect> invalidRects;
    CView* modalView{nullptr};
};

} // namespace VSTGUI
