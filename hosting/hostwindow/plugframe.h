#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include <functional>

namespace vst3host
{

class HostWindow;
class RunLoop;

// The host's IPlugFrame for one editor: it answers Linux::IRunLoop through queryInterface (when
// it has a run loop) and carries out resize requests on the host's window and the view.
// Threading: UI thread only.
class PlugFrame : public Steinberg::IPlugFrame
{
public:
    // Resizes the host's window to the view's new size in pixels.
    using ResizeWindow = std::function<void(int width, int height)>;

    // Either may be null (empty): without a run loop the frame offers none, without a window a
    // resize only reaches the view.
    PlugFrame(RunLoop* runLoop, HostWindow* window);
    PlugFrame(RunLoop* runLoop, ResizeWindow resizeWindow);
    virtual ~PlugFrame();
    PlugFrame(const PlugFrame&) = delete;
    PlugFrame& operator=(const PlugFrame&) = delete;

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;

    int getResizeCount() const { return resizeCount; }
    const Steinberg::ViewRect& getLastResize() const { return lastResize; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    Steinberg::IPtr<RunLoop> runLoop;
    ResizeWindow resizeWindow;
    Steinberg::ViewRect lastResize;
    int resizeCount{0};
    Steinberg::int32 refCount{1};
};

} // namespace vst3host
