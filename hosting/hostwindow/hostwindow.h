#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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
    // The pixels as a PNG file's bytes; empty when there are none or encoding fails.
    std::vector<char> encodePNG() const;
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
    int getScreenWidth() const { return screenWidth; }
    int getScreenHeight() const { return screenHeight; }
    // The size the window has as far as its events tell (resize() and the window manager).
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    void resize(int width, int height);
    // What the window manager lets the user resize the window to.
    void setSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
    // Reads the window's pending events: size changes and the window manager's close request.
    void processEvents();
    // The user closed the window (WM_DELETE_WINDOW), or the X server went away.
    bool isCloseRequested() const { return closeRequested; }
    // Mapped, with every ancestor mapped: only then can its pixels be read.
    bool isViewable() const;
    // Waits until the server has carried out every request sent so far, reading the events
    // that came meanwhile.
    void sync();
    // The windows embedded into this one.
    std::vector<uint32_t> getChildWindows() const;
    // A left click at (x, y) of the window, in pixels, sent to its child windows as the X
    // server sends a click to the window under the pointer.
    void clickChildren(int x, int y);
    // A drag with the left button along `path` (pixels of the window): pressed at its first
    // point, moved through the others, released at its last; sent to the child windows so too.
    void dragChildren(const std::vector<std::pair<int, int>>& path);
    // What the window shows, embedded windows included; empty when it cannot be read.
    WindowCapture capture() const;

private:
    HostWindow(xcb_connection_t* connection, uint32_t window, int width, int height);
    void handleEvent(const void* event);
    // One event of the left button (pressed, moved or released) at (x, y) to every child.
    void sendPointerToChildren(uint8_t type, int x, int y);

    xcb_connection_t* connection;
    uint32_t window;
    uint32_t protocolsAtom{0};
    uint32_t deleteWindowAtom{0};
    int screenWidth{0};
    int screenHeight{0};
    int width;
    int height;
    bool closeRequested{false};
};

} // namespace vst3host
