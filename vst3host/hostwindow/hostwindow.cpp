/*
 * Creates a top-level X11 window over XCB on its own connection, resizes it and reads back its
 * pixels as 0x00RRGGBB words that WindowCapture can save as PNG. XCB requests are asynchronous, so
 * create and resize end with sync. sync is a round trip that returns only once the server has
 * handled all earlier requests. capture reads the window's geometry, refuses any pixel layout
 * other than 32-bit LSB-first XRGB, then copies the image in one piece.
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

template <typename T> struct FreeDeleter
{
    // XCB replies are allocated with malloc and must be released with free, which Reply does when
    // it goes out of scope.
    void operator()(T* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter<T>>;

xcb_screen_t* defaultScreen(xcb_connection_t* connection, int screenNumber)
{
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the requested screen; returns null when the server has fewer than screenNumber + 1
    // screens.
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
    // Returns 0 when the server lists no pixmap format of that depth, which hasXrgbLayout then
    // rejects.
    return 0;
}

// Pixels are read as 32-bit 0x..RRGGBB words: other layouts are not converted.
bool hasXrgbLayout(xcb_connection_t* connection, xcb_window_t window, uint8_t depth)
{
    if (bitsPerPixel(connection, depth) != 32 ||
        xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes)
        return false;
    // The window's visual may belong to any screen, so every screen's allowed depths and visuals
    // are searched for its id.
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

} // namespace

bool WindowCapture::writePNG(const std::string& path) const
{
    if (isEmpty())
        return false;
    // Cairo rows can be padded beyond width * 4 bytes, so each row is copied separately at the
    // surface's stride. RGB24 keeps one 32-bit word per pixel with the top byte unused, matching
    // the layout of pixels.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo requires a flush before its data is written directly, and mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y)
        std::memcpy(data + y * stride, pixels.data() + static_cast<size_t>(y) * width,
                    static_cast<size_t>(width) * 4);
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

std::unique_ptr<HostWindow> HostWindow::create(int width, int height, const std::string& title)
{
    int screenNumber = 0;
    // xcb_connect returns a connection object even when it fails, so it is checked with
    // xcb_connection_has_error and disconnected on every failure path.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    xcb_screen_t* screen =
        xcb_connection_has_error(connection) ? nullptr : defaultScreen(connection, screenNumber);
    if (!screen || width <= 0 || height <= 0)
    {
        xcb_disconnect(connection);
        return nullptr;
    }
    const uint32_t window = xcb_generate_id(connection);
    // Values are listed in the order of their mask bits: back pixel first, then event mask.
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(title.size()), title.data());
    xcb_map_window(connection, window);
    std::unique_ptr<HostWindow> result(new HostWindow(connection, window));
    // Waits until the server has handled the create and map requests before the window is handed
    // out.
    result->sync();
    return result;
}

HostWindow::HostWindow(xcb_connection_t* connection, uint32_t window)
    : connection(connection), window(window)
{
}

HostWindow::~HostWindow() noexcept
{
    xcb_destroy_window(connection, window);
    // Sends the destroy request before the connection closes.
    xcb_flush(connection);
    xcb_disconnect(connection);
}

void HostWindow::resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    sync();
}

void HostWindow::sync() const
{
    // Our own events are of no interest; dropping them keeps the queue short.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);
    // The reply is unused; waiting for it makes the round trip, because the server answers only
    // after handling all earlier requests.
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

std::vector<uint32_t> HostWindow::getChildWindows() const
{
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<uint32_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

WindowCapture HostWindow::capture() const
{
    WindowCapture result;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry || !hasXrgbLayout(connection, window, geometry->depth))
        return result;
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          geometry->width, geometry->height, ~0u),
                            nullptr));
    if (!image)
        return result;
    const size_t count = static_cast<size_t>(geometry->width) * geometry->height;
    // A reply shorter than width * height 32-bit words would overrun the copy, so it yields an
    // empty capture instead.
    if (static_cast<size_t>(xcb_get_image_data_length(image.get())) < count * 4)
        return result;
    result.width = geometry->width;
    result.height = geometry->height;
    result.pixels.resize(count);
    std::memcpy(result.pixels.data(), xcb_get_image_data(image.get()), count * 4);
    for (uint32_t& pixel : result.pixels)
        pixel &= 0x00FFFFFF;
    return result;
}

} // namespace vst3host
