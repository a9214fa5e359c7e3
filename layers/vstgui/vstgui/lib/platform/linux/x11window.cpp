/*
 * Hosts an editor's frame in an X11 child window over its own xcb connection, drawing with cairo.
 * open connects to the server, finds the parent's visual, creates and maps the child window with
 * the events it needs, then registers a descriptor handler and a timer with the host's run loop.
 * Both callbacks drain pending X events into the frame as expose, mouse, wheel and key calls, then
 * paint: invalid rects are drawn into an image back buffer and copied to the window surface. The
 * handlers hold raw back pointers, so the destructor unregisters and detaches them before the
 * cairo device and the connection are torn down.
 */
#include "x11window.h"
#include "../../cframe.h"
#include "cairodrawcontext.h"
#include <cairo-xcb.h>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

namespace VSTGUI
{

namespace
{

constexpr Steinberg::Linux::TimerInterval kTimerMilliseconds = 16;
// A double click needs a second left press within 400 ms and within 4 units of the first press.
constexpr uint32_t kDoubleClickMilliseconds = 400;
constexpr CCoord kDoubleClickDistance = 4.;

// Searches every depth of every screen for the id, because the window surface must be created with
// the parent's visual.
xcb_visualtype_t* findVisual(xcb_connection_t* connection, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
    return nullptr;
}

int32_t modifiersOf(uint16_t state)
{
    int32_t buttons = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        buttons |= kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        buttons |= kControl;
    // Mod1 is reported as Alt.
    if (state & XCB_MOD_MASK_1)
        buttons |= kAlt;
    return buttons;
}

int32_t buttonsOf(uint16_t state)
{
    int32_t buttons = modifiersOf(state);
    if (state & XCB_BUTTON_MASK_1)
        buttons |= kLButton;
    if (state & XCB_BUTTON_MASK_2)
        buttons |= kMButton;
    if (state & XCB_BUTTON_MASK_3)
        buttons |= kRButton;
    return buttons;
}

// X buttons 1 to 3 are left, middle and right. Any other button gives 0, which callers ignore.
int32_t buttonOfDetail(uint8_t detail)
{
    switch (detail)
    {
    case 1:
        return kLButton;
    case 2:
        return kMButton;
    case 3:
        return kRButton;
    default:
        return 0;
    }
}

// Rounds up and clamps into X's size range, so a zero size still gives a 1-pixel window. For
// example, 100.5 units at scale 1.5 is 150.75, which becomes 151.
uint16_t toPixels(CCoord coordinate, double scale)
{
    const double pixels = std::ceil(coordinate * scale);
    return static_cast<uint16_t>(std::clamp(pixels, 1., 32767.));
}

} // namespace

// A reference-counted run-loop callback that forwards readiness of the connection's descriptor to
// its window while still attached.
class X11Window::EventHandler : public Steinberg::FObject, public Steinberg::Linux::IEventHandler
{
public:
    explicit EventHandler(X11Window* owner) : owner(owner) {}
    void detach() { owner = nullptr; }
    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor) override
    {
        if (owner)
            owner->onFileDescriptor();
    }
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Linux::IEventHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    X11Window* owner;
};

// The matching timer callback, forwarded to onTimerTick until detached.
class X11Window::TimerHandler : public Steinberg::FObject, public Steinberg::Linux::ITimerHandler
{
public:
    explicit TimerHandler(X11Window* owner) : owner(owner) {}
    void detach() { owner = nullptr; }
    void PLUGIN_API onTimer() override
    {
        if (owner)
            owner->onTimerTick();
    }
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Linux::ITimerHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    X11Window* owner;
};

std::unique_ptr<X11Window> X11Window::open(uint32_t parentWindow, const CPoint& size,
                                           double scaleFactor, Steinberg::Linux::IRunLoop* runLoop,
                                           std::function<void()> onTimer)
{
    // A zero parent id or a missing run loop fails before any connection is made.
    if (!runLoop || parentWindow == 0)
        return nullptr;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, and that object must still be
    // disconnected.
    if (xcb_connection_has_error(connection))
    {
        xcb_disconnect(connection);
        return nullptr;
    }
    // The reply is null when the parent does not exist, and the visual lookup is then skipped.
    auto attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, parentWindow), nullptr);
    xcb_visualtype_t* visual = attributes ? findVisual(connection, attributes->visual) : nullptr;
    std::free(attributes);
    if (!visual)
    {
        xcb_disconnect(connection);
        return nullptr;
    }

    const uint32_t window = xcb_generate_id(connection);
    const uint32_t eventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                               XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                               XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS;
    // A checked request reports a failure now, such as a parent id that no longer names a window.
    auto cookie = xcb_create_window_checked(
        connection, XCB_COPY_FROM_PARENT, window, parentWindow, 0, 0, toPixels(size.x, scaleFactor),
        toPixels(size.y, scaleFactor), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual->visual_id,
        XCB_CW_EVENT_MASK, &eventMask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie))
    {
        std::free(error);
        xcb_disconnect(connection);
        return nullptr;
    }
    // Mapping is flushed so the window appears without waiting for the next request.
    xcb_map_window(connection, window);
    xcb_flush(connection);

    std::unique_ptr<X11Window> result(
        new X11Window(connection, window, visual, size, scaleFactor, runLoop, std::move(onTimer)));
    // On failure, result is destroyed here, which tears down the window and the connection it
    // owns.
    if (!result->registerHandlers())
        return nullptr;
    return result;
}

X11Window::X11Window(xcb_connection_t* connection, uint32_t window, xcb_visualtype_t* visual,
                     const CPoint& size, double scaleFactor, Steinberg::Linux::IRunLoop* runLoop,
                     std::function<void()> onTimer)
    : connection(connection), window(window), size(size), scaleFactor(scaleFactor),
      runLoop(runLoop), onTimer(std::move(onTimer))
{
    // The surface is sized in device pixels through the same toPixels as the window, so the two
    // always agree.
    windowSurface = cairo_xcb_surface_create(
        connection, window, visual, toPixels(size.x, scaleFactor), toPixels(size.y, scaleFactor));
}

bool X11Window::registerHandlers()
{
    eventHandler = Steinberg::owned(new EventHandler(this));
    timerHandler = Steinberg::owned(new TimerHandler(this));
    // Events are read whenever the host sees the connection's descriptor become readable.
    if (runLoop->registerEventHandler(eventHandler, xcb_get_file_descriptor(connection)) !=
        Steinberg::kResultTrue)
    {
        eventHandler = nullptr;
        return false;
    }
    if (runLoop->registerTimer(timerHandler, kTimerMilliseconds) != Steinberg::kResultTrue)
    {
        timerHandler = nullptr;
        return false;
    }
    return true;
}

X11Window::~X11Window() noexcept
{
    // Handlers go first so that no callback can reach a window that is half torn down.
    if (timerHandler)
    {
        runLoop->unregisterTimer(timerHandler);
        timerHandler->detach();
    }
    if (eventHandler)
    {
        runLoop->unregisterEventHandler(eventHandler);
        eventHandler->detach();
    }
    if (backBuffer)
        cairo_surface_destroy(backBuffer);
    // Cairo keeps a per-connection device; it must be finished before the connection goes.
    cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(windowSurface));
    cairo_surface_destroy(windowSurface);
    if (device)
    {
        cairo_device_finish(device);
        cairo_device_destroy(device);
    }
    // Waiting for the server keeps the host from seeing our window after removed() returned.
    std::free(xcb_request_check(connection, xcb_destroy_window_checked(connection, window)));
    xcb_disconnect(connection);
}

void X11Window::setFrame(CFrame* newFrame)
{
    // Attaching a frame invalidates all of it, so the next paint draws everything.
    frame = newFrame;
    if (frame)
        frame->invalid();
}

void X11Window::setSize(const CPoint& newSize, double newScaleFactor)
{
    size = newSize;
    scaleFactor = newScaleFactor;
    // The window and its surface get the same pixel size. The back buffer catches up on the next
    // paint through ensureBackBuffer.
    const uint32_t values[] = {toPixels(size.x, scaleFactor), toPixels(size.y, scaleFactor)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    cairo_xcb_surface_set_size(windowSurface, static_cast<int>(values[0]),
                               static_cast<int>(values[1]));
    xcb_flush(connection);
    if (frame)
        frame->invalid();
}

void X11Window::onFileDescriptor()
{
    // Painting right after the events makes exposes and input handled just now visible at once.
    processEvents();
    paint();
}

void X11Window::onTimerTick()
{
    // The timer callback runs first, so whatever it changes is painted in the same tick.
    if (onTimer)
        onTimer();
    processEvents();
    paint();
}

void X11Window::processEvents()
{
    if (connectionBroken)
        return;
    // Polling never blocks; the loop drains every event already queued.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        handleEvent(event);
        std::free(event);
    }
    if (xcb_connection_has_error(connection))
    {
        // The server is gone: stop listening to a descriptor that would stay readable.
        connectionBroken = true;
        runLoop->unregisterEventHandler(eventHandler);
    }
}

CPoint X11Window::toFrame(int x, int y) const
{
    // Converts device pixels to frame units: x 30 at scale 1.5 is 20.
    return CPoint(x / scaleFactor, y / scaleFactor);
}

void X11Window::handleEvent(const void* genericEvent)
{
    auto event = static_cast<const xcb_generic_event_t*>(genericEvent);
    // Without a frame, events are still read from the connection but dropped.
    if (!frame)
        return;
    // The high bit marks events sent by another client; masking it off handles those the same way.
    switch (event->response_type & ~0x80)
    {
    case XCB_EXPOSE:
    {
        auto expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        const CPoint topLeft = toFrame(expose->x, expose->y);
        const CPoint bottomRight = toFrame(expose->x + expose->width, expose->y + expose->height);
        // The exposed pixels are widened to whole units so that no partly covered unit is missed.
        // Pixels 1 to 4 at scale 2 become units 0.5 to 2, which are invalidated as 0 to 2.
        frame->invalidRect(CRect(std::floor(topLeft.x), std::floor(topLeft.y),
                                 std::ceil(bottomRight.x), std::ceil(bottomRight.y)));
        break;
    }
    case XCB_BUTTON_PRESS:
        handleButtonPress(event);
        break;
    case XCB_BUTTON_RELEASE:
    {
        auto release = reinterpret_cast<const xcb_button_release_event_t*>(event);
        const int32_t button = buttonOfDetail(release->detail);
        // Wheel releases (buttons 4 to 7) and unknown buttons produce no mouse-up.
        if (button == 0)
            break;
        CPoint where = toFrame(release->event_x, release->event_y);
        frame->onMouseUp(where, CButtonState(modifiersOf(release->state) | button));
        break;
    }
    case XCB_MOTION_NOTIFY:
    {
        auto motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        CPoint where = toFrame(motion->event_x, motion->event_y);
        // Motion reports the held mouse buttons as well as the modifiers.
        frame->onMouseMoved(where, CButtonState(buttonsOf(motion->state)));
        break;
    }
    case XCB_KEY_PRESS:
    {
        auto press = reinterpret_cast<const xcb_key_press_event_t*>(event);
        KeyboardEvent key(EventType::KeyDown);
        // Only keys that virtualKeyOf maps reach the frame; character keys are not dispatched.
        key.virt = virtualKeyOf(press->detail);
        if (key.virt != VirtualKey::None)
            frame->dispatchEvent(key);
        break;
    }
    default:
        break;
    }
}

// The keys the views react to, by their X keysyms; the keyboard's mapping is asked once.
VirtualKey X11Window::virtualKeyOf(uint8_t keycode)
{
    // A keysymsPerKeycode of zero means the table has not been read yet. A failed request leaves
    // it at zero, so the next key press asks again.
    if (keysymsPerKeycode == 0)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        firstKeycode = setup->min_keycode;
        const uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
        auto reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, firstKeycode, count), nullptr);
        if (!reply)
            return VirtualKey::None;
        keysymsPerKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
    }
    // The table holds keysymsPerKeycode entries per keycode, and at indexes this key's first,
    // unshifted keysym. With first keycode 8 and 7 entries per key, keycode 111 gives (111 - 8) *
    // 7 = 721.
    const size_t at = size_t(keycode - firstKeycode) * keysymsPerKeycode;
    if (keycode < firstKeycode || keysymsPerKeycode == 0 || at >= keysyms.size())
        return VirtualKey::None;
    switch (keysyms[at])
    {
    case 0xff52: // XK_Up
    case 0xff97: // XK_KP_Up
        return VirtualKey::Up;
    case 0xff54: // XK_Down
    case 0xff99: // XK_KP_Down
        return VirtualKey::Down;
    case 0xff51: // XK_Left
        return VirtualKey::Left;
    case 0xff53: // XK_Right
        return VirtualKey::Right;
    case 0xff50: // XK_Home
        return VirtualKey::Home;
    case 0xff57: // XK_End
        return VirtualKey::End;
    case 0xff0d: // XK_Return
        return VirtualKey::Return;
    case 0xff8d: // XK_KP_Enter
        return VirtualKey::Enter;
    case 0xff1b: // XK_Escape
        return VirtualKey::Escape;
    case 0x0020: // XK_space
        return VirtualKey::Space;
    default:
        return VirtualKey::None;
    }
}

void X11Window::handleButtonPress(const void* genericEvent)
{
    auto press = static_cast<const xcb_button_press_event_t*>(genericEvent);
    const CPoint where = toFrame(press->event_x, press->event_y);
    const int32_t modifiers = modifiersOf(press->state);
    // Buttons 4 to 7 are the wheel: up, down, left, right.
    if (press->detail >= 4 && press->detail <= 7)
    {
        // Buttons 4 and 5 are vertical and 6 and 7 horizontal. Buttons 4 and 6 count +1, while 5
        // and 7 count -1.
        const bool vertical = press->detail <= 5;
        const float distance = (press->detail == 4 || press->detail == 6) ? 1.f : -1.f;
        frame->onWheel(where, vertical ? kMouseWheelAxisY : kMouseWheelAxisX, distance,
                       CButtonState(modifiers));
        return;
    }
    const int32_t button = buttonOfDetail(press->detail);
    if (button == 0)
        return;
    int32_t state = modifiers | button;
    const CPoint moved = where - lastClickPosition;
    // Only left presses can double. A press that completed a double click cannot start another, so
    // a triple click gives one double click followed by a single click.
    const bool isDouble = button == kLButton && !lastClickWasDouble && lastClickTime != 0 &&
                          press->time - lastClickTime <= kDoubleClickMilliseconds &&
                          std::hypot(moved.x, moved.y) <= kDoubleClickDistance;
    if (isDouble)
        state |= kDoubleClick;
    lastClickWasDouble = isDouble;
    // A press of any other button clears the time, so the next left click after it cannot be a
    // double.
    lastClickTime = button == kLButton ? press->time : 0;
    lastClickPosition = where;
    CPoint position(where);
    frame->onMouseDown(position, CButtonState(state));
}

void X11Window::ensureBackBuffer()
{
    const int width = toPixels(size.x, scaleFactor);
    const int height = toPixels(size.y, scaleFactor);
    // The buffer is rebuilt only when its pixel size changes. A new buffer starts empty, so the
    // whole frame is invalidated.
    if (backBuffer && cairo_image_surface_get_width(backBuffer) == width &&
        cairo_image_surface_get_height(backBuffer) == height)
        return;
    if (backBuffer)
        cairo_surface_destroy(backBuffer);
    backBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (frame)
        frame->invalid();
}

void X11Window::paint()
{
    if (!frame || connectionBroken)
        return;
    ensureBackBuffer();
    // There is nothing to do when no rect is invalid or the buffer could not be created.
    if (!frame->hasInvalidRects() || cairo_surface_status(backBuffer) != CAIRO_STATUS_SUCCESS)
        return;
    // The same list of rects drives both the drawing and the copy to the window.
    const std::vector<CRect> areas = frame->takeInvalidRects();
    {
        // The context lives only in this block, so cr is released and the buffer flushed before
        // the buffer is read as a source.
        CairoDrawContext context(backBuffer, CRect(0, 0, size.x, size.y), scaleFactor);
        context.beginDraw();
        for (const CRect& area : areas)
        {
            // Each area is drawn under its own clip, which is restored afterwards so clips do not
            // accumulate from one area to the next.
            context.saveGlobalState();
            context.setClipRect(area);
            frame->drawRect(&context, area);
            context.restoreGlobalState();
        }
        context.endDraw();
    }
    cairo_t* cr = cairo_create(windowSurface);
    for (const CRect& area : areas)
    {
        // Areas are widened to whole pixels: 0.5 to 10.2 at scale 1 copies pixels 0 to 11.
        const double left = std::floor(area.left * scaleFactor);
        const double top = std::floor(area.top * scaleFactor);
        cairo_rectangle(cr, left, top, std::ceil(area.right * scaleFactor) - left,
                        std::ceil(area.bottom * scaleFactor) - top);
    }
    // A single clip covers the union of all the rectangles.
    cairo_clip(cr);
    cairo_set_source_surface(cr, backBuffer, 0, 0);
    // SOURCE replaces the window's pixels instead of blending onto them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Flushing cairo and then the connection sends the drawing to the server now, rather than with
    // some later request.
    cairo_surface_flush(windowSurface);
    xcb_flush(connection);
}

} // namespace VSTGUI
