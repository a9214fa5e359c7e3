/*
 * Implements the run loop. Registrations go into two vectors, and each entry is tagged with an id
 * from one shared counter. Each round polls every event descriptor until the earlier of the
 * caller's deadline and the next timer. It then calls every handler and fires the timers that are
 * due. Ids rather than iterators identify entries during a round, because callbacks may register
 * or unregister entries and so grow or shrink the vectors.
 */
#include "runloop.h"
#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace vst3host
{

using namespace Steinberg;

IMPLEMENT_FUNKNOWN_METHODS(RunLoop, Linux::IRunLoop, Linux::IRunLoop::iid)

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler,
                                                 Linux::FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    // Registering one handler twice adds two entries; unregisterEventHandler removes them all at
    // once.
    eventHandlers.push_back({handler, fd, nextId++});
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto removed = std::erase_if(eventHandlers, [handler](const EventHandlerEntry& entry)
                                       { return entry.handler.get() == handler; });
    return removed > 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* handler,
                                          Linux::TimerInterval milliseconds)
{
    if (!handler || milliseconds == 0)
        return kInvalidArgument;
    // The first firing is one interval from now.
    const std::chrono::milliseconds interval(milliseconds);
    timers.push_back({handler, interval, Clock::now() + interval, nextId++});
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto removed = std::erase_if(timers, [handler](const TimerEntry& entry)
                                       { return entry.handler.get() == handler; });
    return removed > 0 ? kResultTrue : kResultFalse;
}

void RunLoop::runFor(int milliseconds)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    // Each round waits at most until the deadline, so zero or negative milliseconds serve nothing.
    while (Clock::now() < deadline)
        runOnce(deadline);
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, int timeoutMilliseconds)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!predicate())
    {
        // Answers the predicate as it stands once the time is up.
        if (Clock::now() >= deadline)
            return predicate();
        // Rounds last at most 10 ms, so the predicate is checked often even when nothing happens;
        // a 25 ms timeout gives rounds of about 10, 10 and 5 ms.
        runOnce(std::min(deadline, Clock::now() + std::chrono::milliseconds(10)));
    }
    return true;
}

void RunLoop::runWaiting()
{
    // A deadline of now gives poll a zero timeout, so the round returns at once.
    runOnce(Clock::now());
}

void RunLoop::runOnce(Clock::time_point deadline)
{
    // The wait ends early at the next timer's due time, so due timers are not kept waiting.
    for (const TimerEntry& timer : timers)
        deadline = std::min(deadline, timer.due);
    serveDescriptors(deadline);
    serveTimers();
}

void RunLoop::serveDescriptors(Clock::time_point deadline)
{
    std::vector<pollfd> descriptors;
    std::vector<uint64_t> ids;
    for (const EventHandlerEntry& entry : eventHandlers)
    {
        descriptors.push_back({entry.fd, POLLIN, 0});
        ids.push_back(entry.id);
    }
    // Rounded up, so 0.3 ms left waits 1 ms instead of spinning with a zero timeout; a deadline
    // already past gives 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const int timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
    // poll's result is not looked at, since every handler is called below anyway.
    poll(descriptors.data(), descriptors.size(), timeout);
    // Every handler is called each round, its descriptor readable or not: an X connection's
    // library reads the events that arrive while it waits for a reply into a queue of its own,
    // and then its descriptor stays quiet while those events (the first expose among them)
    // wait. DAWs serve handlers so too; a handler reads without blocking.
    for (size_t i = 0; i < descriptors.size(); ++i)
    {
        // A handler unregistered by an earlier callback of this round is not called.
        auto entry = std::find_if(eventHandlers.begin(), eventHandlers.end(),
                                  [&](const EventHandlerEntry& e) { return e.id == ids[i]; });
        if (entry == eventHandlers.end())
            continue;
        // A local reference keeps the handler alive while its callback runs, even if it
        // unregisters itself.
        IPtr<Linux::IEventHandler> handler = entry->handler;
        handler->onFDIsSet(descriptors[i].fd);
    }
}

void RunLoop::serveTimers()
{
    const auto now = Clock::now();
    // Due timers are collected by id first, since a callback may change the timer vector.
    std::vector<uint64_t> due;
    for (const TimerEntry& timer : timers)
        if (timer.due <= now)
            due.push_back(timer.id);
    for (uint64_t id : due)
    {
        auto entry = std::find_if(timers.begin(), timers.end(),
                                  [id](const TimerEntry& t) { return t.id == id; });
        if (entry == timers.end())
            continue;
        // The next due time counts from this round's now, not from the old due time, so a late
        // round gives no burst of catch-up firings.
        entry->due = now + entry->interval;
        IPtr<Linux::ITimerHandler> handler = entry->handler;
        handler->onTimer();
    }
}

} // namespace vst3host
