/*
 * Runs a VST3Editor over TestController embedded in a real X11 host window and checks the results
 * by capturing the window's pixels. SetUp builds the host window, run loop, plug frame and editor;
 * attach() embeds the editor and waits for its first paint. waitFor pumps the run loop, syncs with
 * the server and captures again until a condition holds or kTimeout runs out. The tests cover
 * repainting after an expose, knob drags reported as begin, perform and end edits, automation
 * redrawing without host calls, content scaling, and removal unregistering from the run loop.
 */
#include "hostwindow.h"
#include "plugframe.h"
#include "runloop.h"
#include "support/editorsupport.h"
#include "support/tempdirectory.h"
#include "support/testcontroller.h"
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace VSTGUI::Test
{
namespace
{

using namespace Steinberg;

// The editor's background as 0xRRGGBB; finding it at a corner pixel shows that the editor has
// painted.
constexpr uint32_t kBackground = 0x202020;
// The limit passed to every runUntil wait.
constexpr int kTimeout = 10000;

// A host window with a run loop and an editor over TestController, on the X server of $DISPLAY.
class X11EditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host = vst3host::HostWindow::create(400, 300, "vstgui-layer test");
        ASSERT_TRUE(host) << "no X server at $DISPLAY";
        runLoop = Steinberg::owned(new vst3host::RunLoop);
        plugFrame = Steinberg::owned(new vst3host::PlugFrame(runLoop, host.get()));
        controller = new TestController;
        // Each sub-controller the description asks for records its lifecycle into
        // controller->events, which the tests compare against.
        controller->subControllerFactory = [this](const std::string& name)
        { return new RecordingSubController(name, controller->events); };
        // The description file lives in the temporary directory, which must outlive the editor.
        editor = new VST3Editor(controller, "view",
                                directory.write("plug.uidesc", kEditorDescription).c_str());
        // Size requests from the editor then reach plugFrame, which counts them for the
        // content-scale test.
        editor->setFrame(plugFrame);
    }

    void TearDown() override
    {
        if (editor)
        {
            // Closes whatever is still attached, then drops the frame and the creation references
            // of the editor and then the controller.
            editor->removed();
            editor->setFrame(nullptr);
            editor->release();
        }
        if (controller)
            controller->release();
    }

    void attach()
    {
        // The host window's X id travels as the parent pointer, together with the X11 embed
        // platform type.
        ASSERT_EQ(editor->attached(reinterpret_cast<void*>(uintptr_t{host->getWindowID()}),
                                   kPlatformTypeX11EmbedWindowID),
                  kResultTrue);
        ASSERT_TRUE(waitForPixel(5, 5, kBackground)) << "the editor never painted";
    }

    xcb_window_t editorWindow() const
    {
        // The editor's window is taken to be the host's first child window; 0 means there is none.
        const auto children = host->getChildWindows();
        return children.empty() ? 0 : children.front();
    }

    bool waitFor(const std::function<bool(const vst3host::WindowCapture&)>& condition)
    {
        return runLoop->runUntil(
            [&]
            {
                host->sync();
                const auto capture = host->capture();
                // An empty capture counts as not yet, so the condition only ever sees a readable
                // window.
                return !capture.isEmpty() && condition(capture);
            },
            kTimeout);
    }

    bool waitForPixel(int x, int y, uint32_t rgb)
    {
        return waitFor([&](const auto& capture) { return capture.pixel(x, y) == rgb; });
    }

    static std::vector<uint32_t> area(const vst3host::WindowCapture& capture, int left, int top,
                                      int right, int bottom)
    {
        // Row by row from top to bottom and left to right; right and bottom are exclusive.
        std::vector<uint32_t> pixels;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels.push_back(capture.pixel(x, y));
        return pixels;
    }

    template <typename Event> void send(Event event)
    {
        // Sent to the editor's own window rather than the host's; the flush pushes it out before
        // the test waits.
        xcb_send_event(host->getConnection(), 0, editorWindow(), XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(host->getConnection());
    }

    TempDirectory directory;
    std::unique_ptr<vst3host::HostWindow> host;
    IPtr<vst3host::RunLoop> runLoop;
    IPtr<vst3host::PlugFrame> plugFrame;
    TestController* controller{nullptr};
    VST3Editor* editor{nullptr};
};

TEST_F(X11EditorTest, PaintsIntoTheHostWindowAndRepaintsWhatAnExposeUncovers)
{
    attach();
    EXPECT_EQ(controller->events,
              (std::vector<std::string>{"createSubController Display", "didOpen"}));
    ASSERT_NE(editorWindow(), 0u);
    EXPECT_GT(runLoop->getEventHandlerCount(), 0u);
    EXPECT_GT(runLoop->getTimerCount(), 0u);

    // Scribble over the editor's window from another client, as an overlapping window would.
    xcb_connection_t* connection = host->getConnection();
    // Fills the editor's window in magenta from the host's connection, so the expose below has
    // something to repaint.
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    const uint32_t magenta = 0xFF00FF;
    xcb_create_gc(connection, gc, editorWindow(), XCB_GC_FOREGROUND, &magenta);
    const xcb_rectangle_t all{0, 0, 400, 300};
    xcb_poly_fill_rectangle(connection, editorWindow(), gc, 1, &all);
    xcb_free_gc(connection, gc);
    host->sync();
    ASSERT_EQ(host->capture().pixel(5, 5), magenta);

    xcb_expose_event_t expose{};
    expose.response_type = XCB_EXPOSE;
    expose.window = editorWindow();
    expose.width = 400;
    expose.height = 300;
    send(expose);
    // Both corners must come back, so the whole 400 x 300 exposed area was redrawn.
    EXPECT_TRUE(waitForPixel(5, 5, kBackground));
    EXPECT_TRUE(waitForPixel(395, 295, kBackground));
}

TEST_F(X11EditorTest, AMouseDragOnAKnobEditsItsParameterAndRedrawsIt)
{
    attach();
    host->sync();
    const auto before = area(host->capture(), 20, 20, 80, 80);

    // Above the knob's centre, then left of it, then above again: the knob points there.
    host->dragChildren({{50, 30}, {30, 50}, {50, 30}});
    ASSERT_TRUE(runLoop->runUntil(
        [&]
        {
            return !controller->handler.calls.empty() &&
                   controller->handler.calls.back().kind == HostCall::kEnd;
        },
        kTimeout));

    const auto& calls = controller->handler.calls;
    // One begin, two performs and one end: the drag's two moves give 1/6 and then 0.5.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], (HostCall{HostCall::kBegin, TestController::kLow, 0.}));
    EXPECT_EQ(calls[1].kind, HostCall::kPerform);
    EXPECT_NEAR(calls[1].value, 1.0 / 6.0, 1e-6);
    EXPECT_NEAR(calls[2].value, 0.5, 1e-6);
    EXPECT_EQ(calls[3], (HostCall{HostCall::kEnd, TestController::kLow, 0.}));
    // The knob's pixels must differ from those captured before the drag.
    EXPECT_TRUE(
        waitFor([&](const auto& capture) { return area(capture, 20, 20, 80, 80) != before; }));
}

TEST_F(X11EditorTest, HostAutomationMovesTheKnobOnScreen)
{
    attach();
    host->sync();
    const auto before = area(host->capture(), 20, 20, 80, 80);
    controller->setParamNormalized(TestController::kLow, 1.0);
    EXPECT_TRUE(
        waitFor([&](const auto& capture) { return area(capture, 20, 20, 80, 80) != before; }));
    // A value pushed from the controller side moves the knob without any begin, perform or end
    // going back to the host.
    EXPECT_TRUE(controller->handler.calls.empty());
}

TEST_F(X11EditorTest, ContentScaleAsksTheHostForTheLargerWindowAndDrawsScaled)
{
    attach();
    ASSERT_EQ(editor->setContentScaleFactor(2.f), kResultTrue);
    // Exactly one resize request, to twice the 400 x 300 size.
    EXPECT_EQ(plugFrame->getResizeCount(), 1);
    EXPECT_EQ(plugFrame->getLastResize().getWidth(), 800);
    EXPECT_EQ(plugFrame->getLastResize().getHeight(), 600);
    EXPECT_TRUE(waitFor(
        [&](const auto& capture)
        {
            // The far corner of the doubled window shows background, and (100, 100) now lies on
            // the knob.
            return capture.width == 800 && capture.pixel(795, 595) == kBackground &&
                   capture.pixel(100, 100) != capture.pixel(5, 5);
        }))
        << "the Low knob now covers (40..160, 40..160)";
}

TEST_F(X11EditorTest, RemovingTheEditorClosesItsWindowAndUnregistersFromTheRunLoop)
{
    attach();
    EXPECT_EQ(editor->removed(), kResultOk);
    host->sync();
    // Removal leaves no child window and no handlers or timers in the run loop.
    EXPECT_TRUE(host->getChildWindows().empty());
    EXPECT_EQ(runLoop->getEventHandlerCount(), 0u);
    EXPECT_EQ(runLoop->getTimerCount(), 0u);
    EXPECT_EQ(controller->events,
              (std::vector<std::string>{"createSubController Display", "didOpen", "willClose",
                                        "destroy Display"}));
    // Attaching again builds a new editor content.
    attach();
    EXPECT_EQ(controller->events.back(), "didOpen");
}

} // namespace
} // namespace VSTGUI::Test
