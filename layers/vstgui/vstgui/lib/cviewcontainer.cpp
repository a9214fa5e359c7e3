/*
 * Keeps an ordered list of child views and passes drawing, invalidation, attach and remove calls,
 * and mouse and wheel events down to them. Child rectangles are in the container's own
 * coordinates, so each entry point first moves points and rectangles from the parent's coordinates
 * by the container's top-left corner. The last child in the list is the top-most one: drawing
 * walks the list forwards, and hit testing walks it backwards. A child that handles a mouse-down
 * becomes mouseDownView, and only that child gets the moves, the up or the cancel that follow.
 * Resizing moves or stretches each child by its autosize flags.
 */
#include "cviewcontainer.h"
#include "cdrawcontext.h"
#include <algorithm>

namespace VSTGUI
{

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

// The copy is not attached yet, so each copied child is only stored, and it is attached later when
// the copy is. Each newCopy result carries the one reference that addView takes over.
CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), backgroundColor(other.backgroundColor)
{
    for (CView* child : other.children)
        addView(child->newCopy());
}

CViewContainer::~CViewContainer() noexcept
{
    // withForget defaults to true, so this drops the container's reference of every child that is
    // still held.
    removeAll();
}

bool CViewContainer::addView(CView* view)
{
    return addView(view, nullptr);
}

bool CViewContainer::addView(CView* view, CView* before)
{
    // A view is refused when it is null, is the container itself, is already a child, or has a
    // parent view set.
    if (!view || view == this || isChild(view) || view->isAttached())
        return false;
    // When before is null or not a child, find returns end and the view is appended, which makes
    // it the top-most child.
    auto position = std::find(children.begin(), children.end(), before);
    children.insert(position, view);
    // An unattached container stores the view without attaching it; attached() attaches all
    // children once the container itself is attached.
    if (isAttached())
    {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    // The child leaves the list before the repaint and the release, so nothing called from there
    // finds it still listed. Its size is in container coordinates, which is what the container's
    // invalidRect expects.
    children.erase(it);
    if (isAttached())
        invalidRect(view->getViewSize());
    releaseChild(view, withForget);
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // The last child is released first, and each one is popped before its release, so the list
    // never holds a view that is being removed. Nothing is invalidated here.
    while (!children.empty())
    {
        CView* child = children.back();
        children.pop_back();
        releaseChild(child, withForget);
    }
    return true;
}

void CViewContainer::releaseChild(CView* child, bool withForget)
{
    // The capture is cleared before onMouseCancel, so nothing the child does during the cancel is
    // routed back to it.
    if (child == mouseDownView)
    {
        mouseDownView = nullptr;
        child->onMouseCancel();
    }
    if (child->isAttached())
        child->removed(this);
    // The controller is destroyed before forget, which may delete the child. When withForget is
    // false, the caller keeps the reference.
    if (withForget)
    {
        child->destroyAttachedController();
        child->forget();
    }
}

bool CViewContainer::isChild(CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(uint32_t index) const
{
    return index < children.size() ? children[index] : nullptr;
}

CView* CViewContainer::getViewAt(const CPoint& where) const
{
    // Hidden children are skipped. The test uses the view size and not hitTest or the mouseable
    // area.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->isVisible() && (*it)->getViewSize().pointInside(where))
            return *it;
    return nullptr;
}

namespace
{

// One axis of a child's rectangle (start, end) as its container grows from oldLength by delta.
void followAxis(CCoord& start, CCoord& end, int32_t flags, int32_t startFlag, int32_t endFlag,
                int32_t proportionalFlag, CCoord oldLength, CCoord delta)
{
    // The proportional flag takes precedence over the start and end flags. The centre is scaled by
    // newLength / oldLength and the size is kept. For example, old length 100, delta 100, span
    // 20..40: the centre 30 becomes 60, so the span is 50..70.
    if (flags & proportionalFlag)
    {
        // Returns early to avoid dividing by zero, so the child stays where it is.
        if (oldLength <= 0.)
            return;
        const CCoord length = end - start;
        const CCoord centre = (start + length / 2.) * (oldLength + delta) / oldLength;
        start = centre - length / 2.;
        end = start + length;
        return;
    }
    // With both edges tied, only the end moves, so the child stretches by delta. With only the end
    // tied, both edges move, so the child slides along at its own size. With only the start tied,
    // or no flags, the child stays put.
    if (flags & endFlag)
    {
        end += delta;
        if (!(flags & startFlag))
            start += delta;
    }
}

} // namespace

void CViewContainer::setViewSize(const CRect& rect, bool invalid)
{
    // The old size must be read before the base class stores the new rect.
    const CPoint oldSize = getViewSize().getSize();
    CView::setViewSize(rect, invalid);
    const CPoint delta = rect.getSize() - oldSize;
    // A pure move, with zero delta, leaves the children alone, because they are positioned
    // relative to the container.
    if (!autosizing || (delta.x == 0. && delta.y == 0.))
        return;
    for (CView* child : children)
    {
        const int32_t flags = child->getAutosizeFlags();
        CRect r = child->getViewSize();
        followAxis(r.left, r.right, flags, kAutosizeLeft, kAutosizeRight, kAutosizeColumn,
                   oldSize.x, delta.x);
        followAxis(r.top, r.bottom, flags, kAutosizeTop, kAutosizeBottom, kAutosizeRow, oldSize.y,
                   delta.y);
        child->setViewSize(r, invalid);
        // The mouseable area is reset to the new rectangle, so any separate area the child had is
        // lost on resize.
        child->setMouseableArea(r);
    }
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    invalid();
}

void CViewContainer::draw(CDrawContext* context)
{
    // size is in the parent's coordinates, which is what drawRect expects for updateRect.
    drawRect(context, size);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    // updateRect is in the container's own coordinates. The fill is bounded to the container's
    // area.
    if (backgroundColor.alpha == 0 || getTransparency())
        return;
    context->setFillColor(backgroundColor);
    context->setDrawMode(kAliasing);
    CRect area(updateRect);
    area.bound(CRect(0, 0, getWidth(), getHeight()));
    context->drawRect(area, kDrawFilled);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect clip;
    context->getClipRect(clip);
    clip.bound(updateRect);
    // This transform lasts until the function returns, so the background and every child are drawn
    // in container coordinates. The clip must therefore be shifted the same way, as the next line
    // does.
    CDrawContext::Transform offset(*context, CGraphicsTransform().translate(size.getTopLeft()));
    clip.offsetInverse(size.getTopLeft());
    clip.bound(CRect(0, 0, getWidth(), getHeight()));
    // Returning here leaves the dirty flag untouched.
    if (clip.isEmpty())
        return;

    // The state is saved and restored around the background, so its clip and alpha do not carry
    // over to the children.
    context->saveGlobalState();
    context->setClipRect(clip);
    context->setGlobalAlpha(context->getGlobalAlpha() * getAlphaValue());
    drawBackgroundRect(context, clip);
    context->restoreGlobalState();

    // forEachChild walks a copy of the list, so a child added or removed while drawing does not
    // disturb the loop.
    forEachChild(
        [&](CView* child)
        {
            if (!child->isVisible())
                return;
            // The child's size and clip are both in container coordinates, so the child only
            // paints where it overlaps the visible region.
            CRect childClip(child->getViewSize());
            childClip.bound(clip);
            if (childClip.isEmpty())
                return;
            context->saveGlobalState();
            context->setClipRect(childClip);
            context->setGlobalAlpha(context->getGlobalAlpha() * getAlphaValue());
            child->drawRect(context, childClip);
            context->restoreGlobalState();
        });
    setDirty(false);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local(where);
    local.offsetInverse(size.getTopLeft());
    // Children are tried from top-most to bottom-most. A child that reports not handled or not
    // implemented lets the click fall through to the children below it.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        // Each child gets its own copy of the point, because onMouseDown may change it.
        CPoint childWhere(local);
        const CMouseEventResult result = child->onMouseDown(childWhere, buttons);
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        // Only kMouseEventHandled captures the child. Any other result is returned without a
        // capture, so that child receives no moves or ups.
        if (result == kMouseEventHandled)
            mouseDownView = child;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    // The capture is cleared before the call, so a re-entrant event does not reach the child
    // twice.
    CView* view = std::exchange(mouseDownView, nullptr);
    if (!view)
        return kMouseEventNotHandled;
    CPoint local(where);
    local.offsetInverse(size.getTopLeft());
    // remember and forget keep the child alive if the handler removes it from this container.
    view->remember();
    const CMouseEventResult result = view->onMouseUp(local, buttons);
    view->forget();
    return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    CPoint local(where);
    local.offsetInverse(size.getTopLeft());
    CView* view = mouseDownView;
    view->remember();
    const CMouseEventResult result = view->onMouseMoved(local, buttons);
    // The capture is released only if it still points at this child. The handler may have removed
    // the child or started another capture.
    if (result == kMouseMoveEventHandledButDontNeedMoreEvents && mouseDownView == view)
        mouseDownView = nullptr;
    view->forget();
    return result;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    CView* view = std::exchange(mouseDownView, nullptr);
    // The capture is cleared first, so the cancel cannot be routed to the child again.
    return view ? view->onMouseCancel() : kMouseEventNotHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis,
                             const float& distance, const CButtonState& buttons)
{
    CPoint local(where);
    local.offsetInverse(size.getTopLeft());
    // The first child from the top that accepts the wheel stops the search.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (child->isVisible() && child->getMouseEnabled() && child->hitTest(local, buttons) &&
            child->onWheel(local, axis, distance, buttons))
            return true;
    }
    return false;
}

void CViewContainer::invalid()
{
    invalidRect(CRect(0, 0, getWidth(), getHeight()));
}

void CViewContainer::invalidRect(const CRect& rect)
{
    CRect inParent(rect);
    // The rect is bounded to the container's area and then offset into parent coordinates for
    // CView::invalidRect. For example, with the container at (100,50), the rect (10,10,30,30)
    // becomes (110,60,130,80).
    inParent.bound(CRect(0, 0, getWidth(), getHeight()));
    inParent.offset(size.getTopLeft());
    CView::invalidRect(inParent);
}

bool CViewContainer::attached(CView* parent)
{
    // If the base refuses to attach, the children are left unattached.
    if (!CView::attached(parent))
        return false;
    forEachChild([this](CView* child) { child->attached(this); });
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // An open gesture is cancelled before detaching, so the captured child ends its gesture.
    if (mouseDownView)
        onMouseCancel();
    // Children are detached before the base clears the parent and frame, so they still see the
    // container as attached while they go.
    forEachChild([this](CView* child) { child->removed(this); });
    return CView::removed(parent);
}

CPoint& CViewContainer::localToFrame(CPoint& point) const
{
    // Points here are in the container's own coordinates. Adding the top-left turns them into the
    // parent's coordinates that the base conversion takes.
    point.offset(size.getTopLeft());
    return CView::localToFrame(point);
}

CPoint& CViewContainer::frameToLocal(CPoint& point) const
{
    point.offsetInverse(size.getTopLeft());
    return CView::frameToLocal(point);
}

} // namespace VSTGUI
