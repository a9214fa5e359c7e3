/*
 * Wraps one XCB connection and one top-level window for hosting an editor. create() connects to
 * $DISPLAY, creates, names and maps a black window, and opts into WM_DELETE_WINDOW; the destructor
 * destroys the window and disconnects. The cached size and close state come from ConfigureNotify
 * and ClientMessage events, which processEvents drains and sync reaches after a round trip. Clicks
 * and drags are synthesized with xcb_send_event to each direct child window. capture reads pixels
 * only from a 32-bit little-endian XRGB visual, and encodePNG turns such a capture into PNG bytes
 * through cairo.
 */
#include "hostwindow.h"
#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace vst3host
{

namespace
{

// XCB replies are allocated with malloc and must be released with free; Reply owns them.
template <typename T> struct FreeDeleter
{
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter<T>>;

xcb_screen_t* defaultScreen(xcb_connection_t* connection, int screenNumber)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the requested screen, and returns null when the list ends before reaching it.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data : nullptr;
}

int bitsPerPixel(xcb_connection_t* connection, uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel;
    // 0 when the server lists no pixmap format for the depth, which hasXrgbLayout then rejects.
    return 0;
}

// Pixels are read as 32-bit 0x..RRGGBB words: other layouts are not converted.
bool hasXrgbLayout(xcb_connection_t* connection, xcb_window_t window, uint8_t depth)
{
    // Both 32 bits per pixel and least-significant-byte-first order are needed for the words to
    // read as 0x..RRGGBB on the host.
    if (bitsPerPixel(connection, depth) != 32 ||
        xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return false;
    // Searches every screen's depths for the window's visual, to check its colour masks.
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == attributes->visual)
                    return visuals.data->red_mask == 0xFF0000 &&
                           visuals.data->green_mask == 0xFF00 && visuals.data->blue_mask == 0xFF;
    return false;
}

uint32_t internAtom(xcb_connection_t* connection, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    // Returns 0 when the request fails; callers treat 0 as meaning the atom is not available.
    return reply ? reply->atom : 0;
}

} // namespace

std::vector<char> WindowCapture::encodePNG() const
{
    std::vector<char> bytes;
    if (isEmpty())
        return bytes;
    // The cairo stride may exceed width × 4, so rows are copied one by one at that stride.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // The surface is flushed before its memory is written directly and marked dirty afterwards, as
    // cairo requires.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (data)
    {
        // A capture word 0x00RRGGBB is how CAIRO_FORMAT_RGB24 stores a pixel in a native 32-bit
        // word, so rows copy unchanged.
        for (int y = 0; y < height; ++y)
            std::memcpy(data + y * stride, pixels.data() + static_cast<size_t>(y) * width,
                        static_cast<size_t>(width) * 4);
        cairo_surface_mark_dirty(surface);
    }
    // Appends each chunk that cairo writes to the vector passed as the closure.
    const auto append = [](void* closure, const unsigned char* chunk, unsigned int length)
    {
        auto* out = static_cast<std::vector<char>*>(closure);
        out->insert(out->end(), chunk, chunk + length);
        return CAIRO_STATUS_SUCCESS;
    };
    // A failed surface or stream leaves no partial PNG behind.
    if (!data || cairo_surface_write_to_png_stream(surface, append, &bytes) != CAIRO_STATUS_SUCCESS)
        bytes.clear();
    cairo_surface_destroy(surface);
    return bytes;
}

std::unique_ptr<HostWindow> HostWindow::create(int width, int height, const std::string& title)
{
    int screenNumber = 0;
    // A null display name means $DISPLAY; the call also reports that display's preferred screen.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    xcb_screen_t* screen =
        xcb_connection_has_error(connection) ? nullptr : defaultScreen(connection, screenNumber);
    // xcb_connect returns a connection object even on failure, and it must still be disconnected.
    if (!screen || width <= 0 || height <= 0)
    {
        xcb_disconnect(connection);
        return nullptr;
    }
    const uint32_t window = xcb_generate_id(connection);
    // The values follow the mask's bit order: the background pixel, then the event mask.
    // StructureNotify delivers the ConfigureNotify events that keep width and height current.
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
    std::unique_ptr<HostWindow> result(new HostWindow(connection, window, width, height));
    result->screenWidth = screen->width_in_pixels;
    result->screenHeight = screen->height_in_pixels;
    // Closing the window asks us first instead of breaking the connection.
    result->protocolsAtom = internAtom(connection, "WM_PROTOCOLS");
    result->deleteWindowAtom = internAtom(connection, "WM_DELETE_WINDOW");
    // The protocols property is set only when both atoms were obtained.
    if (result->protocolsAtom && result->deleteWindowAtom)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, result->protocolsAtom,
                            XCB_ATOM_ATOM, 32, 1, &result->deleteWindowAtom);
    xcb_map_window(connection, window);
    // Makes sure the server has the map and property requests; whether the window is viewable yet
    // is checked separately by isViewable.
    result->sync();
    return result;
}

HostWindow::HostWindow(xcb_connection_t* connection, uint32_t window, int width, int height)
    : connection(connection), window(window), width(width), height(height)
{
}

HostWindow::~HostWindow() noexcept
{
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    xcb_disconnect(connection);
}

void HostWindow::resize(int newWidth, int newHeight)
{
    // Non-positive sizes are ignored.
    if (newWidth <= 0 || newHeight <= 0)
        return;
    const uint32_t values[] = {static_cast<uint32_t>(newWidth), static_cast<uint32_t>(newHeight)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // The cached width and height change only once a ConfigureNotify arrives, which the window
    // manager may give with a different size.
    sync();
}

// ICCCM WM_NORMAL_HINTS: 18 words, of which the flags and the minimum and maximum sizes are set.
void HostWindow::setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    // The ICCCM flag bits PMinSize and PMaxSize; words 1 to 4 are the obsolete position and size
    // fields.
    constexpr uint32_t kMinSize = 16, kMaxSize = 32;
    uint32_t hints[18] = {};
    hints[0] = kMinSize | kMaxSize;
    hints[5] = static_cast<uint32_t>(minWidth);
    hints[6] = static_cast<uint32_t>(minHeight);
    hints[7] = static_cast<uint32_t>(maxWidth);
    hints[8] = static_cast<uint32_t>(maxHeight);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_flush(connection);
}

void HostWindow::processEvents()
{
    // Drains the queue without blocking; each event is allocated with malloc and freed after
    // handling.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        handleEvent(event);
        std::free(event);
    }
    // A broken connection counts as a close request, so the serving loops end.
    if (xcb_connection_has_error(connection))
        closeRequested = true;
}

void HostWindow::handleEvent(const void* genericEvent)
{
    auto event = static_cast<const xcb_generic_event_t*>(genericEvent);
    // The high bit marks events sent with SendEvent; masking it off handles those like real
    // events.
    switch (event->response_type & ~0x80)
    {
    case XCB_CONFIGURE_NOTIFY:
    {
        auto configure = static_cast<const xcb_configure_notify_event_t*>(genericEvent);
        // Only the host window's own configure events update the cached size.
        if (configure->window == window)
        {
            width = configure->width;
            height = configure->height;
        }
        break;
    }
    case XCB_CLIENT_MESSAGE:
    {
        auto message = static_cast<const xcb_client_message_event_t*>(genericEvent);
        if (message->window == window && message->format == 32 && message->type == protocolsAtom &&
            message->data.data32[0] == deleteWindowAtom)
            closeRequested = true;
        break;
    }
    default:
        break;
    }
}

bool HostWindow::isViewable() const
{
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void HostWindow::sync()
{
    // GetInputFocus serves as a cheap round trip: once its reply arrives, the server has processed
    // every earlier request and queued their events. The reply itself is discarded.
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    processEvents();
}

std::vector<uint32_t> HostWindow::getChildWindows() const
{
    // Only direct children are returned, which are the windows the embedded editor created.
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // An empty list on failure means pointer events reach no window.
    return std::vector<uint32_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

void HostWindow::clickChildren(int x, int y)
{
    sendPointerToChildren(XCB_BUTTON_PRESS, x, y);
    sendPointerToChildren(XCB_BUTTON_RELEASE, x, y);
}

void HostWindow::dragChildren(const std::vector<std::pair<int, int>>& path)
{
    if (path.empty())
        return;
    // Presses at the first point, sends a motion for each later point and releases at the last; a
    // one-point path gives just a press and a release.
    sendPointerToChildren(XCB_BUTTON_PRESS, path.front().first, path.front().second);
    for (size_t i = 1; i < path.size(); ++i)
        sendPointerToChildren(XCB_MOTION_NOTIFY, path[i].first, path[i].second);
    sendPointerToChildren(XCB_BUTTON_RELEASE, path.back().first, path.back().second);
}

void HostWindow::sendPointerToChildren(uint8_t type, int x, int y)
{
    // The event mask matches the event type, so only clients that selected that kind of event
    // receive it.
    const uint32_t mask = type == XCB_BUTTON_PRESS     ? XCB_EVENT_MASK_BUTTON_PRESS
                          : type == XCB_BUTTON_RELEASE ? XCB_EVENT_MASK_BUTTON_RELEASE
                                                       : XCB_EVENT_MASK_POINTER_MOTION;
    for (const uint32_t child : getChildWindows())
    {
        // A motion event has the same layout, its detail 0.
        xcb_button_press_event_t event{};
        event.response_type = type;
        // Detail 1 is button 1.
        event.detail = type == XCB_MOTION_NOTIFY ? 0 : 1; // the left button
        event.root = window;
        event.event = child;
        event.same_screen = 1;
        // The same (x, y) is given as both root and event coordinates, so each child reads it as a
        // position within itself.
        event.root_x = event.event_x = int16_t(x);
        event.root_y = event.event_y = int16_t(y);
        // A press has no button held yet; the release and each motion report button 1 as held.
        event.state = type == XCB_BUTTON_PRESS ? 0 : XCB_BUTTON_MASK_1;
        xcb_send_event(connection, 0, child, mask, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}

WindowCapture HostWindow::capture() const
{
    WindowCapture result;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // Returns an empty capture for a failed request or an unsupported layout, and captureWhenDrawn
    // then throws.
    if (!geometry || !hasXrgbLayout(connection, window, geometry->depth))
        return result;
    // Z_PIXMAP with every plane set gives packed 32-bit pixels.
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          geometry->width, geometry->height, ~0u),
                            nullptr));
    if (!image)
        return result;
    const size_t count = static_cast<size_t>(geometry->width) * geometry->height;
    // Rejects a reply shorter than width × height words; at 32 bits per pixel, each row takes
    // exactly width × 4 bytes.
    if (static_cast<size_t>(xcb_get_image_data_length(image.get())) < count * 4)
        return result;
    result.width = geometry->width;
    result.height = geometry->height;
    result.pixels.resize(count);
    std::memcpy(result.pixels.data(), xcb_get_image_data(image.get()), count * 4);
    // Clears the unused top byte, so that comparing two captures and encoding PNGs depend only on
    // the RGB values.
    for (uint32_t& pixel : result.pixels)
        pixel &= 0x00FFFFFF;
    return result;
}

} // namespace vst3host
