/*
 * Base view behaviour: its size and mouseable area, a reference-counted background bitmap, a dirty
 * flag that passes invalid areas up to the parent, parent and frame links set by attached and
 * cleared by removed, and byte attributes keyed by ID. The controller stored as an attribute is
 * destroyed with the view. Event handlers return kMouseEventNotImplemented or false until a
 * subclass overrides them.
 */
#include "cview.h"
#include "../uidescription/icontroller.h"
#include "cbitmap.h"
#include "cdrawcontext.h"
#include "cframe.h"
#include <algorithm>
#include <cstring>

namespace VSTGUI
{

// The mouseable area starts equal to the view's size.
CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

// A copy is a detached view of the same look; it shares no attributes (and so no controller).
CView::CView(const CView& view)
    : NonAtomicReferenceCounted(view), size(view.size), mouseableArea(view.mouseableArea),
      alphaValue(view.alphaValue), visible(view.visible), mouseEnabled(view.mouseEnabled),
      transparent(view.transparent)
{
    // Goes through setBackground, so the copy takes its own reference to the bitmap.
    setBackground(view.background);
}

CView::~CView() noexcept
{
    // The controller attribute is released before the background.
    destroyAttachedController();
    setBackground(nullptr);
}

void CView::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, getViewSize());
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
    setDirty(false);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&)
{
    return false;
}

bool CView::hitTest(const CPoint& where, const CButtonState&)
{
    return mouseableArea.pointInside(where);
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    // The same rectangle changes nothing and asks for no redraw.
    if (rect == size)
        return;
    // invalid() is called at both the old and the new size.
    if (invalidate)
        invalid();
    // The mouseable area moves by the same amount and takes the new size: moving the view from (0,
    // 0) to (10, 5) shifts it by (10, 5).
    const CPoint moved = rect.getTopLeft() - size.getTopLeft();
    mouseableArea.offset(moved);
    mouseableArea.setSize(rect.getSize());
    size = rect;
    if (invalidate)
        invalid();
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    visible = state;
    invalid();
}

void CView::setAlphaValue(float alpha)
{
    // Kept in 0..1, e.g. 1.5 becomes 1.
    alphaValue = std::clamp(alpha, 0.f, 1.f);
    invalid();
}

void CView::setBackground(CBitmap* newBackground)
{
    // Taking the new reference before dropping the old keeps the bitmap alive when the same bitmap
    // is set again.
    if (newBackground)
        newBackground->remember();
    if (background)
        background->forget();
    background = newBackground;
}

void CView::invalidRect(const CRect& rect)
{
    // The view is always marked dirty; the area goes up only while it has a parent and is visible.
    dirty = true;
    if (parentView && visible)
        parentView->invalidRect(rect);
}

void CView::setDirty(bool state)
{
    // true asks for a redraw, while false only clears the flag.
    if (state)
        invalid();
    else
        dirty = false;
}

bool CView::attached(CView* parent)
{
    // Refuses a view that is already attached or a null parent.
    if (isAttached() || !parent)
        return false;
    parentView = parent;
    // The frame is taken from the parent once, at attach time.
    parentFrame = parent->getFrame();
    return true;
}

bool CView::removed(CView*)
{
    if (!isAttached())
        return false;
    parentView = nullptr;
    parentFrame = nullptr;
    return true;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    // Walks up to the root; a view adds no offset of its own, and without a parent the point comes
    // back unchanged.
    if (parentView)
        return parentView->localToFrame(point);
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    if (parentView)
        return parentView->frameToLocal(point);
    return point;
}

bool CView::setAttribute(const CViewAttributeID id, uint32_t inSize, const void* inData)
{
    // Null data is accepted only with size 0, which stores an empty attribute.
    if (!inData && inSize > 0)
        return false;
    auto bytes = static_cast<const uint8_t*>(inData);
    // Replaces any earlier value under the same ID.
    attributes[id].assign(bytes, bytes + inSize);
    return true;
}

bool CView::getAttributeSize(const CViewAttributeID id, uint32_t& outSize) const
{
    auto it = attributes.find(id);
    if (it == attributes.end())
        return false;
    outSize = static_cast<uint32_t>(it->second.size());
    return true;
}

bool CView::getAttribute(const CViewAttributeID id, uint32_t inSize, void* outData,
                         uint32_t& outSize) const
{
    auto it = attributes.find(id);
    // A buffer smaller than the stored value gives false and leaves outSize untouched.
    if (it == attributes.end() || inSize < it->second.size())
        return false;
    outSize = static_cast<uint32_t>(it->second.size());
    if (outSize > 0)
        std::memcpy(outData, it->second.data(), outSize);
    return true;
}

bool CView::removeAttribute(const CViewAttributeID id)
{
    return attributes.erase(id) > 0;
}

void CView::destroyAttachedController()
{
    IController* controller = nullptr;
    if (!getAttribute(kCViewControllerAttribute, controller))
        return;
    // The attribute is removed before the controller is freed.
    removeAttribute(kCViewControllerAttribute);
    // Reference-counted controllers get a release; any other kind is deleted.
    if (auto counted = dynamic_cast<IReference*>(controller))
        counted->forget();
    else
        delete controller;
}

// Ignores the event and leaves it unconsumed.
void CView::onKeyboardEvent(KeyboardEvent&) {}

} // namespace VSTGUI
