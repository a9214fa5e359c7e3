/*
 * Drives VST3Editor through its life against TestController, whose delegate calls and
 * sub-controller destructions all land in one ordered events list that each test compares with an
 * expected sequence. Every test builds its editor from kEditorDescription, which SetUp writes to a
 * fresh temporary file. Most tests open the editor through EditorCapture and call removed() before
 * it goes, so that willClose and the sub-controller's destruction are recorded. The cases cover
 * the order of open, exchange and close, descriptions that fail to load, hosts that cannot embed
 * the editor, sizing within the template's limits, content scaling, resource-directory lookup and
 * the controller's reference count.
 */
#include "editorcapture.h"
#include "layerimage.h"
#include "plugframe.h"
#include "runloop.h"
#include "support/editorsupport.h"
#include "support/tempdirectory.h"
#include "support/testcontroller.h"
#include "vstgui/lib/offscreenimage.h"
#include "vstgui/lib/resourcedirectory.h"
#include <cmath>
#include <gtest/gtest.h>

namespace VSTGUI::Test
{
namespace
{

using namespace Steinberg;

// Each test gets a new controller, released in TearDown; the editors are locals of the test
// bodies, so they are gone before TearDown runs.
class EditorLifecycleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        controller = new TestController;
        // Sub-controllers write into the same list as the delegate calls, so one vector shows how
        // the two interleave, for example "destroy Display" after "willClose".
        controller->subControllerFactory = [this](const std::string& name)
        { return new RecordingSubController(name, controller->events); };
        // The default description file for every test; it lives in directory and is removed with
        // it.
        path = directory.write("plug.uidesc", kEditorDescription);
    }
    // Balances the reference that new gave the controller in SetUp.
    void TearDown() override { controller->release(); }

    IPtr<VST3Editor> makeEditor(const std::string& file, const char* templateName = "view")
    {
        // owned() adopts the reference from new instead of adding one, so the IPtr is the editor's
        // only holder and dropping it destroys the editor.
        return Steinberg::owned(new VST3Editor(controller, templateName, file.c_str()));
    }

    TempDirectory directory;
    std::string path;
    TestController* controller{nullptr};
};

TEST_F(EditorLifecycleTest, DelegateHearsOfSubControllersThenOpeningThenClosingBeforeRelease)
{
    auto editor = makeEditor(path);
    // Views and sub-controllers are made only when the editor opens, not when it is constructed.
    EXPECT_TRUE(controller->events.empty()) << "construction builds no views";
    ASSERT_TRUE(EditorCapture::open(*editor));
    EXPECT_EQ(controller->events,
              (std::vector<std::string>{"createSubController Display", "didOpen"}));
    // Closing calls willClose before the sub-controller is destroyed with the view tree, and it
    // leaves the editor without a frame.
    EXPECT_EQ(editor->removed(), kResultOk);
    EXPECT_EQ(controller->events,
              (std::vector<std::string>{"createSubController Display", "didOpen", "willClose",
                                        "destroy Display"}));
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST_F(EditorLifecycleTest, ExchangingTheViewReleasesTheOldSubControllerAndAsksForANewOne)
{
    auto editor = makeEditor(path);
    ASSERT_TRUE(EditorCapture::open(*editor));
    // Clearing after open leaves only the events caused by the exchange.
    controller->events.clear();
    // Rebuilding even the same template tears down the old scope before the new one is created, so
    // two Display sub-controllers never exist at once.
    ASSERT_TRUE(editor->exchangeView("view"));
    EXPECT_EQ(controller->events,
              (std::vector<std::string>{"destroy Display", "createSubController Display"}));
    editor->removed();
}

TEST_F(EditorLifecycleTest, DescriptionsThatCannotBeLoadedMakeTheEditorRefuseToOpen)
{
    struct Case
    {
        const char* name;
        std::string file;
        const char* templateName;
    };
    // Each case fails at a different stage: finding the file, parsing it, finding the template, or
    // having a file name at all.
    const Case cases[] = {
        {"missing file", (directory.path() / "absent.uidesc").string(), "view"},
        {"not well-formed", directory.write("broken.uidesc", "<vstgui-ui-description><template"),
         "view"},
        {"no such template", path, "editor"},
        {"no file name", "", "view"},
    };
    // All cases share one run loop, so the final count shows that no failed attach left an event
    // handler registered.
    auto runLoop = Steinberg::owned(new vst3host::RunLoop);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto editor = makeEditor(c.file, c.templateName);
        auto plugFrame = Steinberg::owned(new vst3host::PlugFrame(runLoop, nullptr));
        editor->setFrame(plugFrame);
        // The parent is a placeholder non-null handle; only the result of attaching is checked.
        EXPECT_EQ(
            editor->attached(reinterpret_cast<void*>(uintptr_t{1}), kPlatformTypeX11EmbedWindowID),
            kResultFalse);
        EXPECT_FALSE(EditorCapture::open(*editor));
        EXPECT_EQ(editor->removed(), kResultFalse);
        // Clears the frame before the plug frame is released at the end of the iteration.
        editor->setFrame(nullptr);
    }
    // No case got as far as creating a sub-controller or calling didOpen.
    EXPECT_TRUE(controller->events.empty());
    EXPECT_EQ(runLoop->getEventHandlerCount(), 0u);
}

TEST_F(EditorLifecycleTest, AHostWithoutRunLoopOrOfAnotherPlatformIsRefused)
{
    auto editor = makeEditor(path);
    void* parent = reinterpret_cast<void*>(uintptr_t{1});
    // Checked in order: no frame at all, then a frame without a run loop, then a supported frame
    // with the wrong platform type.
    EXPECT_EQ(editor->attached(parent, kPlatformTypeX11EmbedWindowID), kResultFalse) << "no frame";
    auto plugFrame = Steinberg::owned(new vst3host::PlugFrame(nullptr, nullptr));
    editor->setFrame(plugFrame);
    EXPECT_EQ(editor->attached(parent, kPlatformTypeX11EmbedWindowID), kResultFalse)
        << "no run loop";
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(editor->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(editor->attached(parent, kPlatformTypeHWND), kResultFalse);
    EXPECT_TRUE(controller->events.empty()) << "no view was built";
    editor->setFrame(nullptr);
}

TEST_F(EditorLifecycleTest, SizeComesFromTheTemplateAndStaysWithinItsLimits)
{
    auto editor = makeEditor(path);
    ViewRect size;
    ASSERT_EQ(editor->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 400);
    EXPECT_EQ(size.getHeight(), 300);
    EXPECT_EQ(editor->canResize(), kResultTrue);
    // The template is 400×300 with limits of 200×150 and 800×600, so a proposed 1000×100 is
    // clamped to 800×150 on each axis separately.
    ViewRect proposed(0, 0, 1000, 100);
    EXPECT_EQ(editor->checkSizeConstraint(&proposed), kResultTrue);
    EXPECT_EQ(proposed.getWidth(), 800);
    EXPECT_EQ(proposed.getHeight(), 150);

    ASSERT_TRUE(EditorCapture::open(*editor));
    // A request of 1000×500 becomes 800×500, and both the frame and its top view take that size.
    EXPECT_TRUE(editor->requestResize(CPoint(1000, 500)));
    editor->getSize(&size);
    EXPECT_EQ(size.getWidth(), 800);
    EXPECT_EQ(size.getHeight(), 500);
    EXPECT_EQ(editor->getFrame()->getViewSize(), CRect(0, 0, 800, 500));
    EXPECT_EQ(editor->getFrame()->getView(0)->getViewSize(), CRect(0, 0, 800, 500));
    editor->removed();

    // The fixed template declares no minSize or maxSize, and an editor built from it reports that
    // it cannot resize.
    auto fixed = makeEditor(path, "fixed");
    EXPECT_EQ(fixed->canResize(), kResultFalse);
}

TEST_F(EditorLifecycleTest, ContentScaleMultipliesTheSizeAndTheDrawing)
{
    auto editor = makeEditor(path);
    // Zero, NaN and a factor whose scaled size would pass X11's window limits are refused; only
    // the accepted 2 shows in the size, 400×300 times 2 giving 800×600.
    EXPECT_EQ(editor->setContentScaleFactor(0.f), kResultFalse);
    EXPECT_EQ(editor->setContentScaleFactor(std::nanf("")), kResultFalse);
    EXPECT_EQ(editor->setContentScaleFactor(1000.f), kResultFalse) << "beyond X11's window size";
    ASSERT_EQ(editor->setContentScaleFactor(2.f), kResultTrue);
    ViewRect size;
    editor->getSize(&size);
    EXPECT_EQ(size.getWidth(), 800);
    EXPECT_EQ(size.getHeight(), 600);

    ASSERT_TRUE(EditorCapture::open(*editor));
    // At scale 2 a 400×300 image is 800 pixels across; pixel (10, 10) is point (5, 5), which lies
    // in the template's #202020 background.
    OffscreenImage single(400, 300, 1.), doubled(400, 300, 2.);
    ASSERT_TRUE(EditorCapture::draw(*editor, doubled));
    EXPECT_EQ(doubled.getPixelWidth(), 800);
    EXPECT_EQ(doubled.getPixel(10, 10), CColor(0x20, 0x20, 0x20));
    const auto file = (directory.path() / "editor.png").string();
    EXPECT_TRUE(EditorCapture::writePNG(*editor, file));
    EXPECT_TRUE(std::filesystem::exists(file));
    editor->removed();
}

TEST_F(EditorLifecycleTest, RelativeFileNamesAreReadFromTheResourceDirectory)
{
    // A relative file name is resolved against this directory; it is reset afterwards so that
    // later tests see the default.
    setResourceDirectory(directory.path().string());
    auto editor = makeEditor("plug.uidesc");
    EXPECT_TRUE(EditorCapture::open(*editor));
    editor->removed();
    setResourceDirectory("");

    // With no directory set, the default is a folder named Resources inside the parent of the
    // directory that holds the test executable.
    const auto defaultDirectory = std::filesystem::path(getResourceDirectory());
    EXPECT_EQ(defaultDirectory.filename(), "Resources");
    const auto program = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(std::filesystem::weakly_canonical(defaultDirectory.parent_path()),
              program.parent_path().parent_path());
}

TEST_F(EditorLifecycleTest, ReleasingTheEditorGivesBackItsControllerReference)
{
    // addRef returns the new count, so subtracting one gives the count before the call, and the
    // release below undoes it.
    const uint32 before = controller->addRef() - 1;
    controller->release();
    {
        auto editor = makeEditor(path);
        ASSERT_TRUE(EditorCapture::open(*editor));
        // The host releases without calling removed(): the editor still closes cleanly.
    }
    // Dropping the last IPtr closes the editor itself, so the sub-controller is destroyed just as
    // it is after removed().
    EXPECT_EQ(controller->events.back(), "destroy Display");
    EXPECT_EQ(controller->addRef() - 1, before);
    controller->release();
}

} // namespace
} // namespace VSTGUI::Test
