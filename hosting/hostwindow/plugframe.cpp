/*
 * Implements the host's IPlugFrame. The window constructor wraps HostWindow::resize in a callback.
 * resizeView checks a request, records it, then resizes the window and the view. queryInterface
 * hands out the run loop with a reference added for the caller. The count starts at one, so the
 * creator holds the first reference and the last release deletes the frame.
 */
#include "plugframe.h"
#include "hostwindow.h"
#include "runloop.h"
#include <utility>

namespace vst3host
{

using namespace Steinberg;

// With a null window the callback stays empty, so resizeView reaches only the view.
PlugFrame::PlugFrame(RunLoop* runLoop, HostWindow* window)
    : PlugFrame(runLoop, window ? ResizeWindow([window](int width, int height)
                                               { window->resize(width, height); })
                                : ResizeWindow())
{
}

PlugFrame::PlugFrame(RunLoop* runLoop, ResizeWindow resizeWindow)
    : runLoop(runLoop), resizeWindow(std::move(resizeWindow))
{
}

PlugFrame::~PlugFrame() = default;

tresult PLUGIN_API PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (!view || !newSize || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
        return kInvalidArgument;
    // Counted and recorded before any resizing, so getResizeCount and getLastResize include a
    // request the view then refuses.
    ++resizeCount;
    lastResize = *newSize;
    if (resizeWindow)
        resizeWindow(newSize->getWidth(), newSize->getHeight());
    // The window is resized before the view's onSize; any answer but kResultTrue becomes
    // kResultFalse.
    return view->onSize(newSize) == kResultTrue ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API PlugFrame::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPlugFrame)
    QUERY_INTERFACE(iid, obj, IPlugFrame::iid, IPlugFrame)
    if (runLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
    {
        // The caller gets a reference of its own, while the frame's IPtr keeps its own.
        runLoop->addRef();
        *obj = static_cast<Linux::IRunLoop*>(runLoop.get());
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PlugFrame::addRef()
{
    return static_cast<uint32>(++refCount);
}

uint32 PLUGIN_API PlugFrame::release()
{
    if (--refCount == 0)
    {
        delete this;
        return 0;
    }
    return static_cast<uint32>(refCount);
}

} // namespace vst3host
