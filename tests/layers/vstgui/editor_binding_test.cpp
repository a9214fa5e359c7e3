/*
 * Tests how an editor built from a UI description binds its controls to TestController's
 * parameters and reports edits to the host. SetUp creates the controller, installs a factory that
 * makes recording sub-controllers, writes the description to a temporary file and opens the editor
 * offscreen. Tests then press, drag or click at fixed points through helper functions and inspect
 * the calls recorded by the controller's handler. TearDown calls removed on the editor, then
 * releases the editor and then the controller.
 */
#include "base/source/fstring.h"
#include "editorcapture.h"
#include "layerimage.h"
#include "support/editorsupport.h"
#include "support/tempdirectory.h"
#include "support/testcontroller.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/cparamdisplay.h"
#include "vstgui/lib/offscreenimage.h"
#include <gtest/gtest.h>

namespace VSTGUI::Test
{
namespace
{

using Steinberg::Vst::ParamID;

// An editor opened offscreen over TestController, with the host's component handler recording.
class EditorBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        controller = new TestController;
        // The factory is installed before the editor is created, and each sub-controller it makes
        // writes to the controller's shared events list.
        controller->subControllerFactory = [this](const std::string& name)
        { return new RecordingSubController(name, controller->events); };
        editor = new VST3Editor(controller, "view",
                                directory.write("plug.uidesc", kEditorDescription).c_str());
        // If this assertion fails it ends SetUp early, and the frame pointer stays null.
        ASSERT_TRUE(EditorCapture::open(*editor));
        frame = editor->getFrame();
    }

    void TearDown() override
    {
        editor->removed();
        editor->release();
        controller->release();
    }

    // Starts at the frame and descends through containers, asking each one for its child under a
    // point in that container's own coordinates. When the child is itself a container, the point
    // is moved into it by subtracting the child's top-left. The walk stops at a non-container or
    // at empty space, and it returns null if the view it lands on is not a CControl.
    CControl* controlAt(const CPoint& where) const
    {
        CView* view = frame;
        CPoint local(where);
        while (auto container = view->asViewContainer())
        {
            CView* child = container->getViewAt(local);
            if (!child)
                break;
            if (child->asViewContainer())
                local.offsetInverse(child->getViewSize().getTopLeft());
            view = child;
        }
        return dynamic_cast<CControl*>(view);
    }

    std::vector<HostCall>& hostCalls() { return controller->handler.calls; }

    TempDirectory directory;
    TestController* controller{nullptr};
    VST3Editor* editor{nullptr};
    CFrame* frame{nullptr};
};

TEST_F(EditorBindingTest, ControlsStartAtTheParameterValuesAndDefaults)
{
    EXPECT_FLOAT_EQ(controlAt(kLowKnob)->getValueNormalized(), 0.25f);
    EXPECT_FLOAT_EQ(controlAt(kLowKnob)->getDefaultValue(), 0.25f);
    EXPECT_FLOAT_EQ(controlAt(kOnSwitch)->getValue(), 1.f);
    EXPECT_EQ(controlAt(kLowKnob)->getListener(), editor);
}

TEST_F(EditorBindingTest, AKnobDragIsOneHostGestureWithEveryValueStoredFirst)
{
    // The parameter starts at 0.25. A 40-pixel drag at 200 pixels per range moves it in four
    // 10-pixel steps of 0.05 each, to 0.30, 0.35, 0.40 and 0.45. Together with the begin and end
    // calls this makes six host calls.
    dragUp(*frame, kLowKnob, 40, kAlt); // linear: 200 pixels for the whole range
    ASSERT_EQ(hostCalls().size(), 6u);
    EXPECT_EQ(hostCalls().front(), (HostCall{HostCall::kBegin, TestController::kLow, 0.}));
    EXPECT_EQ(hostCalls().back(), (HostCall{HostCall::kEnd, TestController::kLow, 0.}));
    const double expected[] = {0.30, 0.35, 0.40, 0.45};
    for (size_t i = 0; i < 4; ++i)
    {
        const HostCall& call = hostCalls()[i + 1];
        EXPECT_EQ(call.kind, HostCall::kPerform);
        EXPECT_EQ(call.id, TestController::kLow);
        EXPECT_NEAR(call.value, expected[i], 1e-6);
    }
    // The controller already holds the last performed value, so each value is stored before it is
    // performed.
    EXPECT_EQ(controller->getParamNormalized(TestController::kLow), hostCalls()[4].value);
}

TEST_F(EditorBindingTest, AClickOnTheSwitchTogglesItsParameter)
{
    click(*frame, kOnSwitch);
    const std::vector<HostCall> expected = {{HostCall::kBegin, TestController::kOn, 0.},
                                            {HostCall::kPerform, TestController::kOn, 0.},
                                            {HostCall::kEnd, TestController::kOn, 0.}};
    EXPECT_EQ(hostCalls(), expected);
    // The switch starts at 1, so a single click performs 0.
    EXPECT_EQ(controller->getParamNormalized(TestController::kOn), 0.);
}

TEST_F(EditorBindingTest, AControlClickReturnsToTheParametersDefault)
{
    // The knob is moved away from its default first, so the control-click below has something to
    // reset. Only the performed value is checked.
    dragUp(*frame, kGainKnob, 60, kAlt);
    hostCalls().clear();
    click(*frame, kGainKnob, kControl);
    ASSERT_EQ(hostCalls().size(), 3u);
    EXPECT_NEAR(hostCalls()[1].value, 0.5, 1e-6);
}

TEST_F(EditorBindingTest, ControlsThatAreNotBoundToAParameterReachNoHost)
{
    struct Case
    {
        const char* name;
        CPoint where;
    };
    // In both cases the control moves but the host hears nothing. Afterwards the kMid parameter is
    // still at 0.5, and the scoped knob's listener is not the editor.
    for (const Case& c : {Case{"tag without parameter", kNotAParameterKnob},
                          Case{"inside the sub-controller scope", kMidKnobInScope}})
    {
        SCOPED_TRACE(c.name);
        const float before = controlAt(c.where)->getValue();
        dragUp(*frame, c.where, 30);
        EXPECT_NE(controlAt(c.where)->getValue(), before) << "the control itself moved";
        EXPECT_TRUE(hostCalls().empty());
    }
    EXPECT_EQ(controller->getParamNormalized(TestController::kMid), 0.5);
    EXPECT_NE(controlAt(kMidKnobInScope)->getListener(), editor);
}

TEST_F(EditorBindingTest, AnEditThatTheControllerRefusesIsNotPerformed)
{
    // Refusing the parameter still lets the gesture begin and end, but no perform call is made
    // between them.
    controller->refusedParameter = TestController::kGain;
    dragUp(*frame, kGainKnob, 20);
    const std::vector<HostCall> expected = {{HostCall::kBegin, TestController::kGain, 0.},
                                            {HostCall::kEnd, TestController::kGain, 0.}};
    EXPECT_EQ(hostCalls(), expected);
}

TEST_F(EditorBindingTest, HostChangesReachTheControlsWhenPendingChangesAreApplied)
{
    OffscreenImage before(400, 300), after(400, 300);
    ASSERT_TRUE(EditorCapture::draw(*editor, before));
    // Setting the value from the host side changes nothing visible until the pending changes are
    // applied. Applying them sends nothing back to the host, and it changes the drawn image.
    controller->setParamNormalized(TestController::kLow, 0.8);
    EXPECT_FLOAT_EQ(controlAt(kLowKnob)->getValueNormalized(), 0.25f) << "delivery is deferred";
    EditorCapture::applyPendingParameterChanges(*editor);
    EXPECT_FLOAT_EQ(controlAt(kLowKnob)->getValueNormalized(), 0.8f);
    EXPECT_TRUE(hostCalls().empty()) << "following the host is no edit";
    ASSERT_TRUE(EditorCapture::draw(*editor, after));
    EXPECT_NE(before.getPixels(), after.getPixels());
}

TEST_F(EditorBindingTest, TheDisplayShowsTheParametersOwnText)
{
    // (130, 100) is where the description places the parameter display.
    auto display = dynamic_cast<CParamDisplay*>(controlAt(CPoint(130, 100)));
    ASSERT_NE(display, nullptr);
    Steinberg::Vst::String128 text{};
    // The expected text is the controller's own string for 0.75, converted from the 128-character
    // VST string to UTF-8 so it can be compared with the display's output.
    controller->getParamStringByValue(TestController::kGain, 0.75, text);
    Steinberg::String expected(text);
    expected.toMultiByte(Steinberg::kCP_Utf8);
    EXPECT_EQ(display->valueToString(0.75f), expected.text8());
}

} // namespace
} // namespace VSTGUI::Test
