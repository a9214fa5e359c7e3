/*
 * Defines bit flags for mouse buttons, keyboard modifiers and click details, and CButtonState, an
 * int32 wrapper that splits them into a button part and a modifier part. Also defines the results
 * a view returns from mouse handlers and the mouse wheel axes.
 */
#pragma once

#include <cstdint>

namespace VSTGUI
{

enum CButton : int32_t
{
    // Bit 0 is unused; the flags start at 1 << 1.
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
    kMouseWheelInverted = 1 << 11,
};

// Mouse buttons and keyboard modifiers of one pointer event. Plain value type.
struct CButtonState
{
    constexpr CButtonState(int32_t state = 0) : state(state) {}

    constexpr int32_t getButtonState() const
    {
        // The double-click and wheel-inversion bits belong to neither part.
        return state & (kLButton | kMButton | kRButton | kButton4 | kButton5);
    }
    constexpr int32_t getModifierState() const
    {
        return state & (kShift | kControl | kAlt | kApple);
    }
    // True only when left is the sole button pressed, whatever the modifiers: kLButton|kShift is
    // true, kLButton|kRButton is false.
    constexpr bool isLeftButton() const { return getButtonState() == kLButton; }
    constexpr bool isRightButton() const { return getButtonState() == kRButton; }
    constexpr bool isDoubleClick() const { return (state & kDoubleClick) != 0; }

    constexpr int32_t operator()() const { return state; }
    constexpr CButtonState& operator=(int32_t s)
    {
        state = s;
        return *this;
    }
    // True when any bit of mask is set, not only when all are.
    constexpr bool operator&(int32_t mask) const { return (state & mask) != 0; }
    constexpr bool operator==(const CButtonState& other) const { return state == other.state; }
    constexpr bool operator!=(const CButtonState& other) const { return state != other.state; }

private:
    int32_t state;
};

enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMouseWheelAxis
{
    kMouseWheelAxisX = 0,
    kMouseWheelAxisY,
};

} // namespace VSTGUI
