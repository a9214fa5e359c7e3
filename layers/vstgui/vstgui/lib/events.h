#pragma once

#include "cpoint.h"

#include <cstdint>

namespace VSTGUI
{

// The keys that are not characters, by the official library's names. Only the ones this
// library's views react to are listed.
enum class VirtualKey : uint32_t
{
    None = 0,
    Back,
    Tab,
    Clear,
    Return,
    Pause,
    Escape,
    Space,
    Next,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    PageUp,
    PageDown,
    Select,
    Print,
    Enter,
};

enum class EventType : uint32_t
{
    Unknown,
    MouseDown,
    MouseMove,
    MouseUp,
    MouseWheel,
    KeyUp,
    KeyDown,
};

// What every event has. A view that acts on one sets `consumed`. Plain value type.
struct Event
{
    EventType type{EventType::Unknown};
    bool consumed{false};
};

enum class ModifierKey : uint32_t
{
    Shift = 1 << 0,
    Alt = 1 << 1,
    Control = 1 << 2,
    Super = 1 << 3,
    None = 0
};

// The modifier keys held during an event. Plain value type.
struct Modifiers
{
    Modifiers() = default;
    explicit Modifiers(ModifierKey key) : data(uint32_t(key)) {}

    bool empty() const { return data == 0; }
    bool has(ModifierKey key) const { return (data & uint32_t(key)) != 0; }
    // Exactly this key and no other.
    bool is(ModifierKey key) const { return data == uint32_t(key); }
    void add(ModifierKey key) { data |= uint32_t(key); }
    void remove(ModifierKey key) { data &= ~uint32_t(key); }
    void clear() { data = 0; }

private:
    uint32_t data{0};
};

struct ModifierEvent : Event
{
    Modifiers modifiers{};
};

// A key pressed or released while the editor has the keyboard. Plain value type.
struct KeyboardEvent : ModifierEvent
{
    explicit KeyboardEvent(EventType t = EventType::KeyDown) { type = t; }

    VirtualKey virt{VirtualKey::None};
    char32_t character{0};
};

enum class MouseButton : uint32_t
{
    None = 0,
    Left = 1 << 1,
    Middle = 1 << 2,
    Right = 1 << 3,
};

// The buttons held during a mouse event. Plain value type.
struct MouseEventButtonState
{
    MouseEventButtonState() = default;
    MouseEventButtonState(MouseButton button) : data(button) {}

    bool has(MouseButton button) const { return (uint32_t(data) & uint32_t(button)) != 0; }

private:
    MouseButton data{MouseButton::None};
};

// A mouse event at a point of the view it is sent to. Plain value type.
struct MouseDownUpMoveEvent : ModifierEvent
{
    CPoint mousePosition;
    MouseEventButtonState buttonState;
    uint32_t clickCount{0};
};

struct MouseDownEvent : MouseDownUpMoveEvent
{
    MouseDownEvent() { type = EventType::MouseDown; }
    MouseDownEvent(const CPoint& pos, MouseEventButtonState buttons) : MouseDownEvent()
    {
        mousePosition = pos;
        buttonState = buttons;
    }
};

struct MouseUpEvent : MouseDownUpMoveEvent
{
    MouseUpEvent() { type = EventType::MouseUp; }
    MouseUpEvent(const CPoint& pos, MouseEventButtonState buttons) : MouseUpEvent()
    {
        mousePosition = pos;
        buttonState = buttons;
    }
};

struct MouseMoveEvent : MouseDownUpMoveEvent
{
    MouseMoveEvent() { type = EventType::MouseMove; }
    MouseMoveEvent(const CPoint& pos, MouseEventButtonState buttons = {}) : MouseMoveEvent()
    {
        mousePosition = pos;
        buttonState = buttons;
    }
};

// A turn of the wheel at a point of the view it is sent to: deltaY up, deltaX to the right, in
// notches. Plain value type.
struct MouseWheelEvent : ModifierEvent
{
    MouseWheelEvent() { type = EventType::MouseWheel; }

    CPoint mousePosition;
    CCoord deltaX{0.};
    CCoord deltaY{0.};
    uint32_t flags{0};
};

} // namespace VSTGUI
