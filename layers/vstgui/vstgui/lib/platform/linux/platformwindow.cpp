#include "platformwindow.h"
#include "base/source/fobject.h"
#include "x11window.h"
#include <cstdint>

namespace VSTGUI
{

namespace
{

// The editor's timer without a window: ticks come from the host's run loop, nothing is painted.
class WindowlessWindow : public PlatformWindow
{
public:
    static std::unique_ptr<PlatformWindow> open(Steinberg::Linux::IRunLoop* runLoop,
                                                std::function<void()> onTimer)
    {
        auto timer = Steinberg::owned(new Timer(std::move(onTimer)));
        // If registration fails, null is returned and the owned timer is released when it goes out
        // of scope.
        if (runLoop->registerTimer(timer, kTimerMilliseconds) != Steinberg::kResultTrue)
            return nullptr;
        return std::unique_ptr<PlatformWindow>(new WindowlessWindow(runLoop, timer));
    }
    ~WindowlessWindow() noexcept override
    {
        runLoop->unregisterTimer(timer);
        // The run loop may still hold a reference to the timer; detaching drops the callback, so
        // any later tick does nothing.
        timer->detach();
    }

    void setFrame(CFrame*) override {}
    void setSize(const CPoint&, double) override {}
    void paint() override {}

private:
    // 16 ms gives about sixty ticks a second.
    static constexpr Steinberg::Linux::TimerInterval kTimerMilliseconds = 16;

    class Timer : public Steinberg::FObject, public Steinberg::Linux::ITimerHandler
    {
    public:
        explicit Timer(std::function<void()> tick) : tick(std::move(tick)) {}
        void detach() { tick = nullptr; }
        void PLUGIN_API onTimer() override
        {
            if (tick)
                tick();
        }

        OBJ_METHODS(Timer, FObject)
        DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::Linux::ITimerHandler)
        END_DEFINE_INTERFACES(FObject)
        REFCOUNT_METHODS(FObject)

    private:
        std::function<void()> tick;
    };

    WindowlessWindow(Steinberg::Linux::IRunLoop* runLoop, Steinberg::IPtr<Timer> timer)
        : runLoop(runLoop), timer(std::move(timer))
    {
    }

    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
    Steinberg::IPtr<Timer> timer;
};

} // namespace

void* windowlessParent()
{
    // The static's address is unique within the process and the same on every call, which lets
    // openPlatformWindow recognise it.
    static char handle;
    return &handle;
}

std::unique_ptr<PlatformWindow> openPlatformWindow(void* parent, const CPoint& size,
                                                   double scaleFactor,
                                                   Steinberg::Linux::IRunLoop* runLoop,
                                                   std::function<void()> onTimer)
{
    if (!runLoop)
        return nullptr;
    if (parent == windowlessParent())
        return WindowlessWindow::open(runLoop, std::move(onTimer));
    // Any other parent is read as an X window id carried in the pointer's value, truncated to 32
    // bits.
    return X11Window::open(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parent)), size,
                           scaleFactor, runLoop, std::move(onTimer));
}

} // namespace VSTGUI
