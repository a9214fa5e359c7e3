#pragma once

#include "../../crect.h"
#include "../../events.h"
#include "base/source/fobject.h"
#include "platformwindow.h"
#include "pluginterfaces/gui/iplugview.h"
#include <functional>
#include <memory>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct xcb_visualtype_t xcb_visualtype_t;
typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI
{

// An editor's child window on the X server, with a connection of its own. Its events and a
// repaint timer are served by the host's run loop: input goes to the frame, and the frame's
// invalid areas are painted through a back buffer. Sizes are in VSTGUI coordinates, drawn
// scaleFactor pixels per coordinate.
// Threading: UI thread only; it starts no thread and blocks only on X round trips while opening.
class X11Window : public PlatformWindow
{
public:
    // Null when the X server cannot be reached, the parent window does not exist or the run
    // loop refuses the handlers. onTimer runs on every timer tick before painting.
    static std::unique_ptr<X11Window> open(uint32_t parentWindow, const CPoint& size,
                                           double scaleFactor, Steinberg::Linux::IRunLoop* runLoop,
                                           std::function<void()> onTimer);
    ~X11Window() noexcept override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    void setFrame(CFrame* frame) override;
    void setSize(const CPoint& size, double scaleFactor) override;
    void paint() override;
    uint32_t getWindowID() const { return window; }

private:
    class EventHandler;
    class TimerHandler;

    X11Window(xcb_connection_t* connection, uint32_t window, xcb_visualtype_t* visual,
              const CPoint& size, double scaleFactor, Steinberg::Linux::IRunLoop* runLoop,
              std::function<void()> onTimer);
    bool registerHandlers();
    void onFileDescriptor();
    void onTimerTick();
    void processEvents();
    void handleEvent(const void* event);
    void handleButtonPress(const void* event);
    VirtualKey virtualKeyOf(uint8_t keycode);
    CPoint toFrame(int x, int y) const;
    void ensureBackBuffer();

    xcb_connection_t* connection;
    uint32_t window;
    CPoint size;
    double scaleFactor;
    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
    std::function<void()> onTimer;
    Steinberg::IPtr<EventHandler> eventHandler;
    Steinberg::IPtr<TimerHandler> timerHandler;
    cairo_surface_t* windowSurface{nullptr};
    cairo_surface_t* backBuffer{nullptr};
    CFrame* frame{nullptr};
    uint32_t lastClickTime{0};
    CPoint lastClickPosition;
    bool lastClickWasDouble{false};
    bool connectionBroken{false};
    std::vector<uint32_t> keysyms; // the keyboard's mapping, asked for on the first key
    uint8_t firstKeycode{0};
    uint8_t keysymsPerKeycode{0};
};

} // namespace VSTGUI
