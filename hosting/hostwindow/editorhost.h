#pragma once

#include "hostwindow.h"
#include "plugframe.h"
#include "runloop.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <csignal>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace vst3host
{

// The view answered IPlugView::attached with anything but kResultTrue, or attached asking for
// no usable size: what editors do, depending on their UI library, when their UI description
// is broken.
class EditorRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A plug-in's editor shown the way a DAW shows it on Linux: in a top-level X11 window of the
// host, attached with kPlatformTypeX11EmbedWindowID, its events and timers served by the
// host's run loop, which its IPlugFrame offers. Destruction removes the view, releases it and
// only then closes the window. Failures throw std::runtime_error with a one-line reason.
// Threading: UI thread only; the run loop runs only inside the calls that say so.
class EditorHost
{
public:
    // Takes over the one reference of a view that createView handed out.
    explicit EditorHost(Steinberg::IPlugView* view);
    ~EditorHost() noexcept;
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // The view's size in pixels; after open(), with its content scale applied.
    Steinberg::ViewRect getViewSize() const;
    // The size the view will take at the given content scale, as far as the host can tell
    // before asking it: for sizing a screen.
    Steinberg::ViewRect getScaledSize(double scale) const;

    // Opens a window on $DISPLAY, attaches the view, then hands it the content scale factor
    // (1 hands it nothing) and follows the size that the view then asks for.
    void open(const std::string& title, double scale);
    // Lets the editor draw (events, its timers and repaints) and returns the window's pixels.
    WindowCapture captureWhenDrawn();
    // Once the window shows, clicks at (x, y) of the editor, in pixels, and lets it react.
    void click(int x, int y);
    // Serves the editor's events and timers until `done` holds or the timeout passes; true if
    // `done` held.
    bool serveUntil(const std::function<bool()>& done, int timeoutMilliseconds);
    // Serves the editor until the user closes the window or `interrupted` becomes non-zero,
    // resizing the view as the user resizes the window.
    void runUntilClosed(const volatile std::sig_atomic_t& interrupted);

private:
    void applyScale(double scale);
    void limitWindowSize();
    void followWindowSize();

    Steinberg::IPtr<Steinberg::IPlugView> view;
    Steinberg::IPtr<RunLoop> runLoop;
    std::unique_ptr<HostWindow> window;
    Steinberg::IPtr<PlugFrame> plugFrame;
    bool attached{false};
};

} // namespace vst3host
