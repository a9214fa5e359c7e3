/*
 * This is the root container of an editor. It gathers the repaint areas that views report into a
 * short list of non-overlapping rectangles, which the window drains with takeInvalidRects. It also
 * takes the window's events, turns them into the older callback form of a point and button-state
 * bits, and passes them either to the ordinary container dispatch or only to the current modal
 * view. Showing a modal view first cancels any mouse gesture in progress. During each call the
 * modal view is kept alive by remember and forget, so it may remove itself while it handles the
 * event.
 */
#include "cframe.h"

#include <utility>

namespace VSTGUI
{

namespace
{
// Past this many separate areas one repaint of their union is cheaper.
constexpr size_t kMaxInvalidRects = 16;

// Each held modifier key sets its legacy bit, with Super mapped to kApple; keys not in the table
// are dropped.
int32_t modifiersOf(const Modifiers& modifiers)
{
    int32_t buttons = 0;
    for (const auto& [key, bit] :
         {std::pair{ModifierKey::Shift, kShift}, std::pair{ModifierKey::Alt, kAlt},
          std::pair{ModifierKey::Control, kControl}, std::pair{ModifierKey::Super, kApple}})
        if (modifiers.has(key))
            buttons |= bit;
    return buttons;
}

// The result is the modifier bits plus one bit for each held button. Only a click count of exactly
// two sets kDoubleClick, so a third click of a series does not.
CButtonState buttonsOf(const MouseDownUpMoveEvent& event)
{
    int32_t buttons = modifiersOf(event.modifiers);
    for (const auto& [button, bit] :
         {std::pair{MouseButton::Left, kLButton}, std::pair{MouseButton::Middle, kMButton},
          std::pair{MouseButton::Right, kRButton}})
        if (event.buttonState.has(button))
            buttons |= bit;
    if (event.clickCount == 2)
        buttons |= kDoubleClick;
    return CButtonState(buttons);
}
} // namespace

// The frame always sits at the origin and keeps only the width and height; for example, CRect(100,
// 50, 500, 350) becomes (0, 0, 400, 300). Pointing parentView and parentFrame at itself is what
// makes the frame count as attached from the start.
CFrame::CFrame(const CRect& size) : CViewContainer(CRect(0, 0, size.getWidth(), size.getHeight()))
{
    parentView = this;
    parentFrame = this;
}

CFrame::~CFrame() noexcept
{
    // A running gesture is cancelled while its children still exist, and the modal pointer is
    // cleared before removeAll so that it never refers to a removed view.
    onMouseCancel();
    modalView = nullptr;
    removeAll();
    parentView = nullptr;
    parentFrame = nullptr;
}

// This does the same teardown as the destructor, but the frame object lives on until its last
// reference is released. forget drops the caller's reference, so the caller must not use the
// pointer afterwards.
void CFrame::close()
{
    onMouseCancel();
    modalView = nullptr;
    removeAll();
    forget();
}

// The rectangles in the list never overlap each other. An area that has grown by a merge can
// overlap rectangles it missed before, so the scan restarts after each merge; the restart also
// avoids the iterator that erase invalidates. For example, with (0,0,10,10) and (20,0,30,10)
// stored, a new (5,0,25,5) first merges into (0,0,25,10) and then into (0,0,30,10), leaving a
// single entry.
void CFrame::invalidRect(const CRect& rect)
{
    CRect area(rect);
    area.bound(getViewSize());
    if (area.isEmpty())
        return;
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (auto it = invalidRects.begin(); it != invalidRects.end(); ++it)
        {
            if (it->rectOverlap(area))
            {
                area.unite(*it);
                invalidRects.erase(it);
                merged = true;
                break;
            }
        }
    }
    invalidRects.push_back(area);
    // When the seventeenth separate area arrives, the whole list is replaced by one rectangle that
    // covers them all.
    if (invalidRects.size() > kMaxInvalidRects)
    {
        CRect all;
        for (const CRect& r : invalidRects)
            all.unite(r);
        invalidRects.assign(1, all);
    }
}

std::vector<CRect> CFrame::takeInvalidRects()
{
    // The list is left empty, so hasInvalidRects stays false until the next report.
    return std::exchange(invalidRects, {});
}

void CFrame::setViewSize(const CRect& rect, bool invalidate)
{
    // The offset is dropped so the frame stays at the origin; the whole frame is then invalidated
    // so the new area gets painted.
    CViewContainer::setViewSize(CRect(0, 0, rect.getWidth(), rect.getHeight()), invalidate);
    if (invalidate)
        invalid();
}

// A frame is its own parent: it is never attached to or removed from another view.
bool CFrame::attached(CView*)
{
    return false;
}
bool CFrame::removed(CView*)
{
    return false;
}

bool CFrame::setModalView(CView* view)
{
    // A second modal view is refused, and the first one stays.
    if (view && modalView)
        return false;
    if (!view)
    {
        // The pointer is cleared before removeView, so events that arrive during the removal take
        // the normal path.
        if (CView* shown = std::exchange(modalView, nullptr))
            removeView(shown);
        return true;
    }
    // Cancelling first stops the views beneath from tracking a press they will never see released;
    // addView makes the modal view the last child, so it is drawn on top.
    onMouseCancel();
    modalView = view;
    addView(view);
    return true;
}

// While a modal view is shown the views beneath it see no event: it sits at frame
// coordinates, so the points pass unchanged.
CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (modalView)
        return toModalView([&](CView& view) { return view.onMouseDown(where, buttons); });
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (modalView)
        return toModalView([&](CView& view) { return view.onMouseUp(where, buttons); });
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (modalView)
        return toModalView([&](CView& view) { return view.onMouseMoved(where, buttons); });
    return CViewContainer::onMouseMoved(where, buttons);
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons)
{
    if (modalView)
        return toModalView([&](CView& view)
                           { return view.onWheel(where, axis, distance, buttons); });
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

void CFrame::dispatchEvent(Event& event)
{
    // Key events go only to onKeyboardEvent and never through the container dispatch.
    if (event.type == EventType::KeyDown || event.type == EventType::KeyUp)
    {
        onKeyboardEvent(static_cast<KeyboardEvent&>(event));
        return;
    }
    if (event.type == EventType::MouseWheel)
    {
        auto& wheel = static_cast<MouseWheelEvent&>(event);
        const CButtonState modifiers(modifiersOf(wheel.modifiers));
        // The Y axis is tried first, then the X axis, and zero deltas are skipped. Wheel events
        // carry only modifier bits, never button bits, and the event counts as consumed if either
        // axis was handled.
        for (const auto& [axis, distance] : {std::pair{kMouseWheelAxisY, wheel.deltaY},
                                             std::pair{kMouseWheelAxisX, wheel.deltaX}})
            if (distance != 0. &&
                onWheel(wheel.mousePosition, axis, static_cast<float>(distance), modifiers))
                event.consumed = true;
        return;
    }
    // Any other event type is ignored and keeps its consumed flag.
    if (event.type != EventType::MouseDown && event.type != EventType::MouseMove &&
        event.type != EventType::MouseUp)
        return;
    auto& mouse = static_cast<MouseDownUpMoveEvent&>(event);
    CPoint where = mouse.mousePosition;
    const CButtonState buttons = buttonsOf(mouse);
    const CMouseEventResult result =
        event.type == EventType::MouseDown ? onMouseDown(where, buttons)
        : event.type == EventType::MouseUp ? onMouseUp(where, buttons)
                                           : onMouseMoved(where, buttons);
    // Every result except the two "not" results consumes the event, including
    // kMouseDownEventHandledButDontNeedMovedOrUpEvents.
    event.consumed = result != kMouseEventNotHandled && result != kMouseEventNotImplemented;
}

void CFrame::onKeyboardEvent(KeyboardEvent& event)
{
    // Without a modal view, keys are dropped and consumed is left as it was.
    if (modalView)
        toModalView([&](CView& view) { view.onKeyboardEvent(event); });
}

} // namespace VSTGUI
