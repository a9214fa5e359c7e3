/*
 * Shows a plug-in's IPlugView in an X11 window that the host owns, and drives it. open() first
 * checks that the view supports X11 embedding. It then creates the window at the view's size and
 * gives the view a PlugFrame tied to the shared RunLoop. After attaching, it resizes the window to
 * the attached size, applies the content scale and sets the window's size limits. After that,
 * captureWhenDrawn, click, serveUntil and runUntilClosed each run the loop only while they
 * execute. The destructor undoes open() in reverse order.
 */
#include "editorhost.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vst3host
{

using namespace Steinberg;

namespace
{

// How long to wait for the window to become viewable on the screen before giving up.
constexpr int kAppearTimeoutMilliseconds = 10000;
// Long enough for the first expose, several ticks of an editor's update timer and the
// repaints they cause.
constexpr int kSettleMilliseconds = 200;
// A capture is taken once two in a row, this far apart, agree.
constexpr int kRecaptureMilliseconds = 50;
// At 50 ms apart, 40 rounds bound the wait after settling to about two seconds plus the time the
// captures take.
constexpr int kMaxCaptures = 40;
// The largest signed 16-bit value, used as the upper bound for window sizes.
constexpr int kLargestWindow = 32767;

std::string sizeText(int width, int height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

bool sameSize(const ViewRect& a, const ViewRect& b)
{
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
}

} // namespace

// owned() adopts the single reference from createView without adding one.
EditorHost::EditorHost(IPlugView* view) : view(owned(view)), runLoop(owned(new RunLoop)) {}

EditorHost::~EditorHost() noexcept
{
    // removed() is called only if attached() succeeded, and setFrame(nullptr) only if a frame was
    // given, so an open() that threw halfway still tears down correctly.
    if (attached)
        view->removed();
    if (plugFrame)
        view->setFrame(nullptr);
    // Release order is explicit because members die in reverse declaration order, which would
    // release the view after the window closes.
    view = nullptr;
    plugFrame = nullptr;
    window.reset();
}

ViewRect EditorHost::getViewSize() const
{
    ViewRect size;
    view->getSize(&size);
    return size;
}

ViewRect EditorHost::getScaledSize(double scale) const
{
    const ViewRect size = getViewSize();
    // Fractional sizes round up: 301×200 at scale 1.5 gives 452×300.
    return ViewRect(0, 0, static_cast<int32>(std::ceil(size.getWidth() * scale)),
                    static_cast<int32>(std::ceil(size.getHeight() * scale)));
}

void EditorHost::open(const std::string& title, double scale)
{
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw std::runtime_error("the editor cannot be embedded into an X11 window");
    // Some views know their size only once attached; the window follows it then.
    const ViewRect size = getViewSize();
    // Clamping means a view that reports 0×0 before it is attached still gets a 1×1 window.
    window = HostWindow::create(std::clamp(size.getWidth(), 1, kLargestWindow),
                                std::clamp(size.getHeight(), 1, kLargestWindow), title);
    if (!window)
    {
        const char* display = std::getenv("DISPLAY");
        throw std::runtime_error(display && *display ? std::string("cannot reach the X server at "
                                                                   "DISPLAY '") +
                                                           display + "'"
                                                     : "no X display is set (DISPLAY)");
    }
    plugFrame = owned(new PlugFrame(runLoop, window.get()));
    view->setFrame(plugFrame);
    // The X11 window ID is passed as the parent pointer's value, which is what this platform type
    // expects.
    if (view->attached(reinterpret_cast<void*>(uintptr_t{window->getWindowID()}),
                       kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw EditorRefused("the editor refused to attach to the host's window");
    attached = true;
    const ViewRect attachedSize = getViewSize();
    // The size is checked again after attaching, since attaching may have changed it.
    if (attachedSize.getWidth() <= 0 || attachedSize.getHeight() <= 0 ||
        attachedSize.getWidth() > kLargestWindow || attachedSize.getHeight() > kLargestWindow)
        throw EditorRefused("the editor asks for an unusable size (" +
                            sizeText(attachedSize.getWidth(), attachedSize.getHeight()) + ")");
    if (!sameSize(attachedSize, size))
        window->resize(attachedSize.getWidth(), attachedSize.getHeight());
    applyScale(scale);
    limitWindowSize();
}

// Scaled editors ask for their new size through IPlugFrame::resizeView; one that only changes
// its size is followed too.
void EditorHost::applyScale(double scale)
{
    // Scale 1 skips the interface query entirely, so views without content scale support still
    // open.
    if (scale == 1.)
        return;
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
    if (!scaling)
        throw std::runtime_error("the editor cannot scale its content");
    if (scaling->setContentScaleFactor(static_cast<float>(scale)) != kResultTrue)
        throw std::runtime_error("the editor refused the content scale factor " +
                                 std::to_string(scale));
    ViewRect size = getViewSize();
    // The view's own resizeView request may already have resized the window through the PlugFrame;
    // the host resizes the window and calls onSize itself only when it did not.
    if (size.getWidth() != window->getWidth() || size.getHeight() != window->getHeight())
    {
        window->resize(size.getWidth(), size.getHeight());
        view->onSize(&size);
    }
}

void EditorHost::limitWindowSize()
{
    // A view that cannot resize gets a fixed window, with its minimum equal to its maximum.
    if (view->canResize() != kResultTrue)
    {
        const ViewRect size = getViewSize();
        window->setSizeLimits(size.getWidth(), size.getHeight(), size.getWidth(), size.getHeight());
        return;
    }
    // Letting the view constrain the extremes 1×1 and 32767×32767 gives the smallest and largest
    // sizes it accepts.
    ViewRect smallest(0, 0, 1, 1), largest(0, 0, kLargestWindow, kLargestWindow);
    view->checkSizeConstraint(&smallest);
    view->checkSizeConstraint(&largest);
    window->setSizeLimits(smallest.getWidth(), smallest.getHeight(), largest.getWidth(),
                          largest.getHeight());
}

WindowCapture EditorHost::captureWhenDrawn()
{
    const ViewRect size = getViewSize();
    // Fails early with both sizes shown, rather than with an unreadable capture later.
    if (size.getWidth() > window->getScreenWidth() || size.getHeight() > window->getScreenHeight())
        throw std::runtime_error("the editor (" + sizeText(size.getWidth(), size.getHeight()) +
                                 ") does not fit on the X screen (" +
                                 sizeText(window->getScreenWidth(), window->getScreenHeight()) +
                                 ")");
    if (!runLoop->runUntil([this] { return window->isViewable(); }, kAppearTimeoutMilliseconds))
        throw std::runtime_error("the host's window never appeared on the X screen");
    runLoop->runFor(kSettleMilliseconds);
    WindowCapture previous;
    for (int round = 0; round < kMaxCaptures; ++round)
    {
        // sync() processes pending events, such as size changes, before the pixels are read.
        window->sync();
        WindowCapture current = window->capture();
        if (current.isEmpty())
            throw std::runtime_error("the X server did not give the window's pixels");
        // In the first round, previous is empty (0×0) and never matches, so at least two captures
        // are always taken.
        if (current.width == previous.width && current.height == previous.height &&
            current.pixels == previous.pixels)
            return current;
        previous = std::move(current);
        runLoop->runFor(kRecaptureMilliseconds);
    }
    // An editor that never stops changing: its latest picture.
    return previous;
}

void EditorHost::click(int x, int y)
{
    if (!runLoop->runUntil([this] { return window->isViewable(); }, kAppearTimeoutMilliseconds))
        throw std::runtime_error("the host's window never appeared on the X screen");
    runLoop->runFor(kSettleMilliseconds);
    // The settle before the click lets the editor draw first, and the settle after it lets the
    // editor react.
    window->clickChildren(x, y);
    runLoop->runFor(kSettleMilliseconds);
}

bool EditorHost::serveUntil(const std::function<bool()>& done, int timeoutMilliseconds)
{
    return runLoop->runUntil(done, timeoutMilliseconds);
}

void EditorHost::runUntilClosed(const volatile std::sig_atomic_t& interrupted)
{
    // From the view's size, not the window's: a resize the window took while the editor was
    // opening (its events are read then too) still reaches the view.
    ViewRect handled = getViewSize();
    // Compares against the last size handled, so only a new window size triggers following.
    const auto windowChanged = [&] {
        return window->getWidth() != handled.getWidth() ||
               window->getHeight() != handled.getHeight();
    };
    while (!interrupted && !window->isCloseRequested())
    {
        // Each pass polls X events for up to one second, returning early on an interrupt, a close
        // request or a size change; the outer loop then checks again.
        runLoop->runUntil(
            [&]
            {
                window->processEvents();
                return interrupted || window->isCloseRequested() || windowChanged();
            },
            1000);
        if (windowChanged())
        {
            // If followWindowSize corrects the window, the next pass sees that corrected size as a
            // change and follows it once more, which leaves it as it is.
            handled = ViewRect(0, 0, window->getWidth(), window->getHeight());
            followWindowSize();
        }
    }
}

// As DAWs do: the view may correct the size the user dragged the window to.
void EditorHost::followWindowSize()
{
    // Starts from the size the window now has; a view that cannot resize gets its own size back
    // instead.
    ViewRect wanted(0, 0, window->getWidth(), window->getHeight());
    if (view->canResize() != kResultTrue)
        wanted = getViewSize();
    else
        view->checkSizeConstraint(&wanted);
    if (wanted.getWidth() != window->getWidth() || wanted.getHeight() != window->getHeight())
        window->resize(wanted.getWidth(), wanted.getHeight());
    // onSize is called only when the view's size actually differs, which avoids a redundant
    // relayout.
    if (!sameSize(wanted, getViewSize()))
        view->onSize(&wanted);
}

} // namespace vst3host
