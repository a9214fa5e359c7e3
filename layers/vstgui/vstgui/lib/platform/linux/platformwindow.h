#pragma once

#include "../../cpoint.h"
#include "pluginterfaces/gui/iplugview.h"
#include <functional>
#include <memory>

namespace VSTGUI
{

class CFrame;

// Where an editor's frame lives once the host attached it: an X11 child window of the host's
// parent window, or no window at all when the parent is windowlessParent(). Both serve the
// editor's timer through the host's run loop.
// Threading: UI thread only.
class PlatformWindow
{
public:
    virtual ~PlatformWindow() noexcept = default;

    // The frame that receives input and is painted; null detaches it.
    virtual void setFrame(CFrame* frame) = 0;
    virtual void setSize(const CPoint& size, double scaleFactor) = 0;
    // Paints what the frame reports as invalid, now.
    virtual void paint() = 0;
};

// A parent handle that stands for no screen: an editor attached to it builds its frame and runs
// its timer on the host's run loop, and draws only when its frame is drawn into an image
// (OffscreenImage), as tests and tools capture an editor.
void* windowlessParent();

// The window for a host's parent: null when it cannot be opened (no X server, no such parent
// window) or the run loop refuses its handlers. onTimer runs on every timer tick.
std::unique_ptr<PlatformWindow> openPlatformWindow(void* parent, const CPoint& size,
                                                   double scaleFactor,
                                                   Steinberg::Linux::IRunLoop* runLoop,
                                                   std::function<void()> onTimer);

} // namespace VSTGUI
