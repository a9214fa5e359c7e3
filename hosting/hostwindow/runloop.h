#pragma once

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace vst3host
{

// The host's Linux::IRunLoop: plug-ins register handlers for file descriptors and timers, which
// runFor and runUntil serve with poll(), and runWaiting once without blocking. Each round calls
// every event handler, whether its descriptor became readable or not, then the timers that are due.
// Handlers may register and unregister themselves and others from inside their callbacks.
// Threading: one thread only, the host's UI thread; runFor and runUntil block that thread.
class RunLoop : public Steinberg::Linux::IRunLoop
{
public:
    RunLoop() { FUNKNOWN_CTOR }
    virtual ~RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    Steinberg::tresult PLUGIN_API registerEventHandler(
        Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API
    unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API
    registerTimer(Steinberg::Linux::ITimerHandler* handler,
                  Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API
    unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // Serves handlers and timers for the given time.
    void runFor(int milliseconds);
    // Serves handlers and timers until predicate holds or the time is up; answers predicate().
    bool runUntil(const std::function<bool()>& predicate, int timeoutMilliseconds);
    // One round without waiting: every handler, then the timers that are due. For hosts whose
    // own loop calls in now and then (an LV2 UI's idle()).
    void runWaiting();

    size_t getEventHandlerCount() const { return eventHandlers.size(); }
    size_t getTimerCount() const { return timers.size(); }

    DECLARE_FUNKNOWN_METHODS

private:
    using Clock = std::chrono::steady_clock;

    struct EventHandlerEntry
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        Steinberg::Linux::FileDescriptor fd;
        uint64_t id;
    };
    struct TimerEntry
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
        uint64_t id;
    };

    // Waits at most until the deadline for one round of descriptors and due timers.
    void runOnce(Clock::time_point deadline);
    void serveDescriptors(Clock::time_point deadline);
    void serveTimers();

    std::vector<EventHandlerEntry> eventHandlers;
    std::vector<TimerEntry> timers;
    uint64_t nextId{1};
};

} // namespace vst3host
