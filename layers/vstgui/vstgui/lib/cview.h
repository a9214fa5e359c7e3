#pragma once

#include "cbuttonstate.h"
#include "crect.h"
#include "events.h"
#include "vstguifwd.h"
#include <cstddef>
#include <map>
#include <vector>

namespace VSTGUI
{

using CViewAttributeID = size_t;

// How a view follows its container's size. Left/Top/Right/Bottom tie that edge to the same edge
// of the container (left and right together stretch the view); Column/Row move the view so it
// keeps its relative place along that axis, at its own size, as knobs in a row should.
enum CViewAutosizing : int32_t
{
    kAutosizeNone = 0,
    kAutosizeLeft = 1 << 0,
    kAutosizeTop = 1 << 1,
    kAutosizeRight = 1 << 2,
    kAutosizeBottom = 1 << 3,
    kAutosizeColumn = 1 << 4,
    kAutosizeRow = 1 << 5,
    kAutosizeAll = kAutosizeLeft | kAutosizeTop | kAutosizeRight | kAutosizeBottom,
};
// Holds the IController* that the UI description attached to a view; the view tree owns it.
static const CViewAttributeID kCViewControllerAttribute = 0x69637472; // 'ictr'

// The base of everything drawn in a frame. Its size is in its parent's coordinates; a new view
// carries one reference, which addView hands to the parent container.
// Threading: UI thread only.
class CView : public NonAtomicReferenceCounted
{
public:
    explicit CView(const CRect& size);
    CView(const CView& view);
    ~CView() noexcept override;

    virtual void draw(CDrawContext* context);
    // Draws the view and marks it clean; updateRect is in the parent's coordinates.
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    // Mouse positions are in the parent's coordinates, like getViewSize().
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    // The gesture that a mouse-down started ends without a mouse-up (view or window going away).
    virtual CMouseEventResult onMouseCancel();
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);
    // A key while the view has the keyboard; set event.consumed when acting on it.
    virtual void onKeyboardEvent(KeyboardEvent& event);

    virtual void setViewSize(const CRect& rect, bool invalid = true);
    const CRect& getViewSize() const { return size; }
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    const CRect& getMouseableArea() const { return mouseableArea; }
    void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual void setVisible(bool state);
    bool isVisible() const { return visible; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }
    virtual void setTransparency(bool state) { transparent = state; }
    bool getTransparency() const { return transparent; }
    virtual void setBackground(CBitmap* background);
    virtual void setAutosizeFlags(int32_t flags) { autosizeFlags = flags; }
    int32_t getAutosizeFlags() const { return autosizeFlags; }
    CBitmap* getBackground() const { return background; }
    // The bitmap that draw() paints (the background).
    CBitmap* getDrawBackground() const { return background; }

    // Requests a repaint of the whole view and marks it dirty.
    virtual void invalid() { invalidRect(size); }
    // rect is in the parent's coordinates.
    virtual void invalidRect(const CRect& rect);
    // true requests a repaint like invalid(); false marks the view as painted.
    virtual void setDirty(bool state = true);
    bool isDirty() const { return dirty; }

    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return parentView != nullptr; }
    CView* getParentView() const { return parentView; }
    CFrame* getFrame() const { return parentFrame; }
    // Converts between this view's (parent) coordinates and the frame's.
    virtual CPoint& localToFrame(CPoint& point) const;
    virtual CPoint& frameToLocal(CPoint& point) const;

    bool setAttribute(const CViewAttributeID id, uint32_t inSize, const void* inData);
    bool getAttributeSize(const CViewAttributeID id, uint32_t& outSize) const;
    bool getAttribute(const CViewAttributeID id, uint32_t inSize, void* outData,
                      uint32_t& outSize) const;
    bool removeAttribute(const CViewAttributeID id);
    template <typename T> bool setAttribute(const CViewAttributeID id, const T& data)
    {
        return setAttribute(id, sizeof(T), &data);
    }
    template <typename T> bool getAttribute(const CViewAttributeID id, T& data) const
    {
        uint32_t outSize = 0;
        return getAttribute(id, sizeof(T), &data, outSize) && outSize == sizeof(T);
    }

    // Destroys the controller attached with kCViewControllerAttribute, if any. The tree calls
    // it when it gives a view up, so that a controller holding its own view is not kept alive.
    void destroyAttachedController();

    virtual CView* newCopy() const { return new CView(*this); }
    virtual CViewContainer* asViewContainer() { return nullptr; }
    virtual const CViewContainer* asViewContainer() const { return nullptr; }

protected:
    CRect size;
    CRect mouseableArea;

private:
    CView* parentView{nullptr};
    CFrame* parentFrame{nullptr};
    CBitmap* background{nullptr};
    std::map<CViewAttributeID, std::vector<uint8_t>> attributes;
    int32_t autosizeFlags{kAutosizeLeft | kAutosizeTop};
    float alphaValue{1.f};
    bool dirty{false};
    bool visible{true};
    bool mouseEnabled{true};
    bool transparent{false};

    friend class CFrame;
};

} // namespace VSTGUI
