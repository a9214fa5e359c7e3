/*
 * Checks that vst3host::RunLoop serves a registered event handler in two cases: when its
 * descriptor turns readable, and when a timer's work leaves events queued while the descriptor
 * stays quiet. A pipe supplies the descriptor. The handler counts what it serves, and the timer
 * does nothing but add to the handler's queue.
 */
#include "runloop.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

using namespace Steinberg;

// An X connection's library in miniature: the events it read while it waited for a reply wait in
// a queue of its own, and its descriptor stays quiet.
class QueueingHandler : public Linux::IEventHandler
{
public:
    QueueingHandler() { FUNKNOWN_CTOR }
    virtual ~QueueingHandler() { FUNKNOWN_DTOR }
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor fd) override
    {
        char byte;
        // Reads one byte only when readable is set; otherwise the pipe is empty and the call just
        // drains the queue.
        if (readable && read(fd, &byte, 1) == 1)
            ++served;
        // Every queued event counts as served, and the queue empties.
        served += queued;
        queued = 0;
    }
    int queued{0};
    int served{0};
    bool readable{false};
    DECLARE_FUNKNOWN_METHODS
};
IMPLEMENT_FUNKNOWN_METHODS(QueueingHandler, Linux::IEventHandler, Linux::IEventHandler::iid)

// A timer whose work makes the library read an event into its queue.
class QueueingTimer : public Linux::ITimerHandler
{
public:
    explicit QueueingTimer(QueueingHandler& handler) : handler(handler) { FUNKNOWN_CTOR }
    virtual ~QueueingTimer() { FUNKNOWN_DTOR }
    // Queues one event per tick without writing to the pipe, so these events are served only if
    // the loop calls onFDIsSet while the descriptor is not readable.
    void PLUGIN_API onTimer() override { ++handler.queued; }
    QueueingHandler& handler;
    DECLARE_FUNKNOWN_METHODS
};
IMPLEMENT_FUNKNOWN_METHODS(QueueingTimer, Linux::ITimerHandler, Linux::ITimerHandler::iid)

class RunLoopTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(pipe(fds), 0); }
    void TearDown() override
    {
        close(fds[0]);
        close(fds[1]);
    }
    int fds[2]{-1, -1};
    // owned() adopts the new object's initial reference, so the IPtr releases it at the end of the
    // test.
    IPtr<vst3host::RunLoop> loop = owned(new vst3host::RunLoop);
    IPtr<QueueingHandler> handler = owned(new QueueingHandler);
};

TEST_F(RunLoopTest, EventsQueuedWhileTheDescriptorIsQuietAreServed)
{
    auto timer = owned(new QueueingTimer(*handler));
    ASSERT_EQ(loop->registerEventHandler(handler, fds[0]), kResultTrue);
    ASSERT_EQ(loop->registerTimer(timer, 10), kResultTrue);
    // Reaching three served events takes at least three ticks of the 10 ms timer, with the handler
    // called between them; the loop gives up after 2000 ms.
    EXPECT_TRUE(loop->runUntil([&] { return handler->served >= 3; }, 2000));
    loop->unregisterTimer(timer);
    loop->unregisterEventHandler(handler);
}

TEST_F(RunLoopTest, AReadableDescriptorIsServed)
{
    handler->readable = true;
    ASSERT_EQ(loop->registerEventHandler(handler, fds[0]), kResultTrue);
    // Writing one byte makes fds[0] readable, and that one byte counts as the single served event.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(loop->runUntil([&] { return handler->served == 1; }, 2000));
    loop->unregisterEventHandler(handler);
}

} // namespace
