#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct xcb_connection_t xcb_connection_t;

namespace vst3host
{

// The pixels of a window, 0x00RRGGBB row by row.
struct WindowCapture
{
    int width{0};
    int height{0};
    std::vector<uint32_t> pixels;

    bool isEmpty() const { return pixels.empty(); }
    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool writePNG(const std::string& path) const;
};

// A top-level X11 window, on a connection of its own, into which a plug-in embeds its editor
// (pass getWindowID() to IPlugView::attached with kPlatformTypeX11EmbedWindowID).
// Threading: UI thread only.
class HostWindow
{
public:
    // Null when no X server can be reached ($DISPLAY).
    static std::unique_ptr<HostWindow> create(int width, int height, const std::string& title);
    ~HostWindow() noexcept;
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    uint32_t getWindowID() const { return window; }
    xcb_connection_t* getConnection() const { return connection; }
    void resize(int width, int height);
    // Waits until the server has carried out every request sent so far.
    void sync() const;
    // The windows embedded into this one.
    std::vector<uint32_t> getChildWindows() const;
    // What the window shows, embedded windows included; empty when it cannot be read.
    WindowCapture capture() const;

private:
    HostWindow(xcb_connection_t* connection, uint32_t window);

    xcb_connection_t* connection;
    uint32_t window;
};

} // namespace vst3host
