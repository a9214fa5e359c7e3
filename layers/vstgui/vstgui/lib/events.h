#pragma once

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
    KeyUp,
    KeyDown,
};

// What every event has. A view that acts on one sets `consumed`. Plain value type.
struct Event
{
    EventType type{EventType::Unknown};
    bool consumed{false};
};

// A key pressed or released while the editor has the keyboard. Plain value type.
struct KeyboardEvent : Event
{
    explicit KeyboardEvent(EventType t = EventType::KeyDown) { type = t; }

    VirtualKey virt{VirtualKey::None};
    char32_t character{0};
};

} // namespace VSTGUI
