#include "frqview.h"
#include "frqviewcontroller.h"
#include "plugcontroller.h"
#include "plugids.h"
#include "recording_context.h"
#include "voicings.h"

#include "editorcapture.h"

#include "base/source/fobject.h"
#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/coptionmenu.h"
#include "vstgui/lib/events.h"
#include "vstgui/plugin-bindings/vst3editor.h"
#ifdef RUMBLET_OFFICIAL_VSTGUI
#include "vstgui/lib/cdatabrowser.h"
#endif

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Veldrane::Kelmora;
using Testing::RecordingContext;
using VSTGUI::CControl;
using VSTGUI::CView;
using VSTGUI::FrqView;
using VSTGUI::VST3Editor;
using Veldrane::Kelmora::Response;

namespace
{

// The host's side of the edits, with a hook that runs while the host hears of one.
class RecordingHandler : public FObject, public IComponentHandler
{
public:
    struct Call
    {
        char kind;
        ParamID tag;
        ParamValue value;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    std::function<void(ParamID)> onPerformEdit;

    tresult PLUGIN_API beginEdit(ParamID tag) override
    {
        calls.push_back({'b', tag, 0});
        return kResultOk;
    }
    // The official VST3Editor performs a gesture's last value once more as the gesture ends;
    // the host hears nothing new from that repeat, so it is recorded once.
    tresult PLUGIN_API performEdit(ParamID tag, ParamValue value) override
    {
        if (!calls.empty() && calls.back() == Call{'p', tag, value})
            return kResultOk;
        calls.push_back({'p', tag, value});
        if (onPerformEdit)
            onPerformEdit(tag);
        return kResultOk;
    }
    tresult PLUGIN_API endEdit(ParamID tag) override
    {
        calls.push_back({'e', tag, 0});
        return kResultOk;
    }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }

    OBJ_METHODS(RecordingHandler, FObject)
    DEFINE_INTERFACES
    DEF_INTERFACE(IComponentHandler)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)
};

using Curve = VSTGUI::CDrawContext::PointList;

Curve curveOf(FrqView& view)
{
    RecordingContext context;
    view.draw(&context);
    return context.polygons.empty() ? Curve{} : context.polygons.front().points;
}

// What a view of the same size shows for these values.
Curve expectedCurve(const FrqView& like, double rate, float low, float mid, float high,
                    int32_t voicing = 0, Response response = Response::Classic)
{
    FrqView view(like.getViewSize());
    view.updateParams(rate, low, mid, high, voicing, response);
    return curveOf(view);
}

template <typename T> void collect(CView* view, std::vector<T*>& found)
{
    if (auto* match = dynamic_cast<T*>(view))
        found.push_back(match);
    if (auto* container = view->asViewContainer())
        container->forEachChild([&](CView* child) { collect(child, found); });
}

std::vector<uint8_t> stateBytes(float low, float mid, float high)
{
    std::vector<uint8_t> bytes(24);
    const float knobs[] = {low, mid, high, 0.25f};
    const int32 switches[] = {1, 0};
    std::memcpy(bytes.data(), knobs, 16);
    std::memcpy(bytes.data() + 16, switches, 8);
    return bytes;
}

class EditorWiring : public testing::Test
{
protected:
    void SetUp() override
    {
        EditorCapture::setResourceDirectory(RUMBLET_RESOURCE_DIR);
        controller->initialize(host.get());
        controller->setComponentHandler(handler);
    }

    void TearDown() override
    {
        closeEditor();
        controller->terminate();
        EditorCapture::setResourceDirectory("");
    }

    void openEditor(const char* description = nullptr)
    {
        IPlugView* view = description ? new VST3Editor(controller, "view", description)
                                      : controller->createView("editor");
        editor = dynamic_cast<VST3Editor*>(view);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(EditorCapture::open(*editor));
    }

    void closeEditor()
    {
        if (!editor)
            return;
        EditorCapture::close(*editor);
        editor->release();
        editor = nullptr;
    }

    void sendRate(double rate)
    {
        HostMessage message;
        message.setMessageID(kSampleRateMessageId);
        message.getAttributes()->setFloat(kSampleRateValueAttr, rate);
        controller->notify(&message);
    }

    tresult loadState(const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> copy = bytes;
        MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
        return controller->setComponentState(&stream);
    }

    template <typename T> std::vector<T*> all() const
    {
        std::vector<T*> found;
        collect(editor->getFrame(), found);
        return found;
    }

    FrqView& display() const { return *all<FrqView>().at(0); }

    // A parameter's knob or switch before its value display.
    CControl* control(ParamID tag) const
    {
        for (auto* knob : all<VSTGUI::CKnobBase>())
            if (knob->getTag() == int32_t(tag))
                return knob;
        for (auto* button : all<VSTGUI::COnOffButton>())
            if (button->getTag() == int32_t(tag))
                return button;
        for (auto* c : all<CControl>())
            if (c->getTag() == int32_t(tag) && !dynamic_cast<FrqView*>(c))
                return c;
        return nullptr;
    }

    // A left click as the window hands it to the frame.
    void click(VSTGUI::CPoint where)
    {
        VSTGUI::CFrame* frame = editor->getFrame();
        const VSTGUI::MouseEventButtonState left(VSTGUI::MouseButton::Left);
        VSTGUI::MouseMoveEvent move(where);
        frame->dispatchEvent(move);
        VSTGUI::MouseDownEvent down(where, left);
        down.clickCount = 1;
        frame->dispatchEvent(down);
        VSTGUI::MouseUpEvent up(where, left);
        frame->dispatchEvent(up);
    }

    void clickOn(ParamID tag)
    {
        CControl* c = control(tag);
        ASSERT_NE(c, nullptr) << tag;
        VSTGUI::CPoint centre = c->getViewSize().getCenter();
        c->getParentView()->localToFrame(centre);
        click(centre);
    }

    // A gesture on a control, as the mouse makes it.
    void turn(ParamID tag, float value)
    {
        CControl* c = control(tag);
        ASSERT_NE(c, nullptr) << tag;
        c->beginEdit();
        c->setValueNormalized(value);
        c->valueChanged();
        c->endEdit();
    }

    std::unique_ptr<HostApplication> host = std::make_unique<HostApplication>();
    IPtr<PlugController> controller = Steinberg::owned(new PlugController());
    IPtr<RecordingHandler> handler = Steinberg::owned(new RecordingHandler());
    VST3Editor* editor = nullptr;
};

TEST_F(EditorWiring, OnlyTheEditorViewIsCreated)
{
    IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    view->release();
    EXPECT_EQ(controller->createView("Editor"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);
}

TEST_F(EditorWiring, TheOpeningDisplayShowsTheCurrentKnobsAndRate)
{
    controller->setParamNormalized(kLowId, 0.2);
    controller->setParamNormalized(kHighId, 0.9);
    sendRate(48000);
    openEditor();
    EXPECT_EQ(curveOf(display()), expectedCurve(display(), 48000, 0.2f, 0.5f, 0.9f));
    EXPECT_EQ(control(kLowId)->getValueNormalized(), 0.2f);
}

TEST_F(EditorWiring, BeforeTheProcessorReportsARateTheDisplayShowsNoCurve)
{
    openEditor();
    EXPECT_TRUE(curveOf(display()).empty());
    sendRate(44100);
    EXPECT_EQ(curveOf(display()), expectedCurve(display(), 44100, 0.5f, 0.5f, 0.5f));
}

TEST_F(EditorWiring, TurningLowRedrawsTheCurveBeforeTheHostHearsOfIt)
{
    sendRate(44100);
    openEditor();
    Curve atPerformEdit;
    handler->onPerformEdit = [&](ParamID) { atPerformEdit = curveOf(display()); };
    turn(kLowId, 0.8f);

    EXPECT_EQ(controller->getParamNormalized(kLowId), double(0.8f));
    const std::vector<RecordingHandler::Call> expected = {
        {'b', kLowId, 0}, {'p', kLowId, double(0.8f)}, {'e', kLowId, 0}};
    EXPECT_EQ(handler->calls, expected);
    EXPECT_EQ(atPerformEdit, expectedCurve(display(), 44100, 0.8f, 0.5f, 0.5f));
}

TEST_F(EditorWiring, GainOnAndBypassLeaveTheCurveAlone)
{
    sendRate(44100);
    openEditor();
    const Curve before = curveOf(display());
    turn(kGainId, 0.9f);
    turn(kOnId, 0.0f);
    turn(kBypassId, 1.0f);
    EXPECT_EQ(curveOf(display()), before);
    ASSERT_EQ(handler->calls.size(), 9u);
    EXPECT_EQ(handler->calls[1].tag, kGainId);
    EXPECT_EQ(handler->calls[4].tag, kOnId);
    EXPECT_EQ(handler->calls[7].tag, kBypassId);
}

// Automation moves the knob, and the curve follows it too.
TEST_F(EditorWiring, HostAutomationMovesTheControlAndTheCurve)
{
    sendRate(44100);
    openEditor();
    controller->setParamNormalized(kHighId, 0.9);
    EditorCapture::applyPendingParameterChanges(*editor);
    EXPECT_EQ(control(kHighId)->getValueNormalized(), 0.9f);
    EXPECT_EQ(curveOf(display()), expectedCurve(display(), 44100, 0.5f, 0.5f, 0.9f));
    EXPECT_TRUE(handler->calls.empty());
}

// The plot's labels take their font from the description, as the captions do: the libraries'
// standard font is one that Wine and bare Linux machines lack.
TEST_F(EditorWiring, ThePlotLabelsUseTheDescriptionsFont)
{
    openEditor();
    const VSTGUI::CFontRef font = display().getFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(font->getName().data()), "DejaVu Sans");
    EXPECT_EQ(font->getSize(), 12);
}

// A list value chosen by the host (automation, a preset) shows on its control and in the curve.
struct HostChoice
{
    const char* name;
    ParamID tag;
    double value;
    int32_t voicing;
    Response response;

    friend void PrintTo(const HostChoice& c, std::ostream* os) { *os << c.name; }
};

class HostChoices : public EditorWiring, public testing::WithParamInterface<HostChoice>
{
};

TEST_P(HostChoices, MoveTheirControlAndTheCurve)
{
    const HostChoice& choice = GetParam();
    sendRate(48000);
    openEditor();
    controller->setParamNormalized(choice.tag, choice.value);
    EditorCapture::applyPendingParameterChanges(*editor);
    ASSERT_NE(control(choice.tag), nullptr);
    EXPECT_EQ(control(choice.tag)->getValueNormalized(), float(choice.value));
    EXPECT_EQ(curveOf(display()),
              expectedCurve(display(), 48000, 0.5f, 0.5f, 0.5f, choice.voicing, choice.response));
    EXPECT_NE(curveOf(display()), expectedCurve(display(), 48000, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(handler->calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HostChoices,
    testing::Values(HostChoice{"Voicing", kVoicingId, voicingToNormalized(5), 5, Response::Classic},
                    HostChoice{"Response", kResponseId, responseToNormalized(Response::Circuit), 0,
                               Response::Circuit}),
    [](const auto& info) { return std::string(info.param.name); });

// Each click on the Response switch flips the design as one edit, and the curve shows the
// design chosen before the host hears of it.
TEST_F(EditorWiring, AClickOnTheResponseSwitchTogglesTheDesign)
{
    sendRate(48000);
    openEditor();
    Curve atPerformEdit;
    handler->onPerformEdit = [&](ParamID) { atPerformEdit = curveOf(display()); };
    for (const Response response : {Response::Circuit, Response::Classic})
    {
        SCOPED_TRACE(kResponseNames[size_t(response)]);
        handler->calls.clear();
        clickOn(kResponseId);
        const ParamValue value = responseToNormalized(response);
        EXPECT_EQ(controller->getParamNormalized(kResponseId), value);
        EXPECT_EQ(control(kResponseId)->getValueNormalized(), float(value));
        const std::vector<RecordingHandler::Call> expected = {
            {'b', kResponseId, 0}, {'p', kResponseId, value}, {'e', kResponseId, 0}};
        EXPECT_EQ(handler->calls, expected);
        EXPECT_EQ(atPerformEdit,
                  expectedCurve(display(), 48000, 0.5f, 0.5f, 0.5f, 0, response));
    }
    EXPECT_NE(expectedCurve(display(), 48000, 0.5f, 0.5f, 0.5f, 0, Response::Circuit),
              expectedCurve(display(), 48000, 0.5f, 0.5f, 0.5f));
}

// The voicing menu of the editor, driven as the window drives it: mouse and keys reach the
// frame, which hands them to the open list. The official library fades its list in and out on
// its timers, which the host's run loop serves between the user's actions.
class VoicingMenu : public EditorWiring
{
protected:
    void SetUp() override
    {
        EditorWiring::SetUp();
        sendRate(48000);
        openEditor();
        menu = dynamic_cast<VSTGUI::COptionMenu*>(control(kVoicingId));
        ASSERT_NE(menu, nullptr);
        frame = editor->getFrame();
    }

    void press(VSTGUI::VirtualKey key)
    {
        VSTGUI::KeyboardEvent event;
        event.virt = key;
        frame->dispatchEvent(event);
    }

    bool listOpen() const { return frame->getModalView() != nullptr; }

    void openList()
    {
        clickOn(kVoicingId);
        ASSERT_TRUE(EditorCapture::serveUntil(*editor, [&] { return listOpen(); }));
        ASSERT_TRUE(EditorCapture::serveUntil(*editor, [&] { return listShown(); }));
    }

    // Lets the list finish closing; false if it stays open.
    bool listCloses()
    {
        return EditorCapture::serveUntil(*editor, [&] { return !listOpen(); });
    }

#ifdef RUMBLET_OFFICIAL_VSTGUI
    // The official list is a data browser on a layer over the whole frame; it takes clicks once
    // its fade-in has begun.
    VSTGUI::CDataBrowser* browser() const
    {
        std::vector<VSTGUI::CDataBrowser*> found;
        collect(frame->getModalView(), found);
        return found.empty() ? nullptr : found.front();
    }
    bool listShown() const
    {
        return browser() && browser()->getParentView()->isVisible();
    }
    VSTGUI::CPoint entryCentre(int32_t row) const
    {
        const VSTGUI::CRect cell = browser()->getCellBounds({row, 0});
        VSTGUI::CPoint centre = browser()->getViewSize().getTopLeft();
        centre.offset(cell.getWidth() / 2, cell.top + cell.getHeight() / 2);
        browser()->getParentView()->localToFrame(centre);
        return centre;
    }
#else
    // Our list is the modal view itself, 18 points a row, shown at once.
    bool listShown() const
    {
        return listOpen();
    }
    VSTGUI::CPoint entryCentre(int32_t row) const
    {
        const VSTGUI::CRect list = frame->getModalView()->getViewSize();
        return VSTGUI::CPoint(list.left + 20, list.top + row * 18 + 9);
    }
#endif

    int32_t shownVoicing() const
    {
        return voicingFromNormalized(controller->getParamNormalized(kVoicingId));
    }

    // The host heard of no voicing but `voicing`: the official list performs the value it
    // keeps when it is dismissed, which changes nothing.
    bool hostHeardOnly(int32_t voicing) const
    {
        for (const auto& call : handler->calls)
            if (call.kind == 'p' && call.value != float(voicingToNormalized(voicing)))
                return false;
        return true;
    }

    VSTGUI::COptionMenu* menu = nullptr;
    VSTGUI::CFrame* frame = nullptr;
};

TEST_F(VoicingMenu, ListsEveryVoicingAndOpensInsideTheFrame)
{
    ASSERT_EQ(menu->getNbEntries(), kVoicingCount);
    for (int32_t i = 0; i < kVoicingCount; ++i)
        EXPECT_EQ(menu->getEntry(i)->getTitle(), kVoicings[size_t(i)].name);
    EXPECT_EQ(menu->getCurrentIndex(), 0);
    openList();
    const VSTGUI::CRect shown = frame->getModalView()->getViewSize();
    EXPECT_GE(shown.left, 0);
    EXPECT_GE(shown.top, 0);
    EXPECT_LE(shown.right, frame->getWidth());
    EXPECT_LE(shown.bottom, frame->getHeight());
    EXPECT_EQ(shownVoicing(), 0) << "the click that opens the list chooses nothing";
    EXPECT_TRUE(handler->calls.empty());
}

TEST_F(VoicingMenu, ArrowsAndReturnChooseAnEntryAsOneGesture)
{
    openList();
    // The libraries open the list with different highlights; up past the first entry stops
    // there on both.
    for (int32_t i = 0; i <= kVoicingCount; ++i)
        press(VSTGUI::VirtualKey::Up);
    press(VSTGUI::VirtualKey::Down);
    press(VSTGUI::VirtualKey::Down);
    press(VSTGUI::VirtualKey::Up);
    press(VSTGUI::VirtualKey::Down);
    press(VSTGUI::VirtualKey::Down);
    press(VSTGUI::VirtualKey::Return);
    ASSERT_TRUE(listCloses());
    EXPECT_EQ(shownVoicing(), 3);
    EXPECT_EQ(menu->getCurrentIndex(), 3);
    // Controls hold single-precision values, as the official library's do.
    const ParamValue chosen = float(voicingToNormalized(3));
    const std::vector<RecordingHandler::Call> expected = {
        {'b', kVoicingId, 0}, {'p', kVoicingId, chosen}, {'e', kVoicingId, 0}};
    EXPECT_EQ(handler->calls, expected);
    EXPECT_EQ(curveOf(display()), expectedCurve(display(), 48000, 0.5f, 0.5f, 0.5f, 3));
}

TEST_F(VoicingMenu, EscapeAndAClickOutsideCloseWithoutChoosing)
{
    openList();
    press(VSTGUI::VirtualKey::Down);
    press(VSTGUI::VirtualKey::Escape);
    ASSERT_TRUE(listCloses());

    openList();
    press(VSTGUI::VirtualKey::Down);
    // Over the Low knob, which must not see the click either.
    VSTGUI::CPoint knob = control(kLowId)->getViewSize().getCenter();
    control(kLowId)->localToFrame(knob);
    click(knob);
    ASSERT_TRUE(listCloses());
    EXPECT_EQ(shownVoicing(), 0);
    EXPECT_EQ(controller->getParamNormalized(kLowId), 0.5);
    EXPECT_TRUE(hostHeardOnly(0));
}

TEST_F(VoicingMenu, AClickOnAnEntryChoosesIt)
{
    openList();
    click(entryCentre(7));
    ASSERT_TRUE(listCloses());
    EXPECT_EQ(shownVoicing(), 7);
    EXPECT_EQ(menu->getCurrentIndex(), 7);
}

#ifndef RUMBLET_OFFICIAL_VSTGUI
// Our list lays long menus out in columns: the right arrow moves a whole column.
TEST_F(VoicingMenu, TheRightArrowMovesAColumn)
{
    openList();
    press(VSTGUI::VirtualKey::Right);
    press(VSTGUI::VirtualKey::Enter);
    EXPECT_GT(shownVoicing(), 1);
}
#endif

// A menu that goes with its editor while its list is open leaves nothing behind.
TEST_F(VoicingMenu, ClosingTheEditorWithTheListOpenChoosesNothing)
{
    openList();
    closeEditor();
    EXPECT_EQ(shownVoicing(), 0);
    EXPECT_TRUE(handler->calls.empty());
}

// The knobs under the mouse and the wheel, events handed to the frame as the window hands them
// on; the same description must do the same on both libraries. The official knob ends a wheel
// gesture on a timer, which the host's run loop serves.
class KnobGestures : public EditorWiring
{
protected:
    void SetUp() override
    {
        EditorWiring::SetUp();
        sendRate(48000);
        openEditor();
        frame = editor->getFrame();
    }

    // A point of the knob's square, from its top-left corner, in the frame's coordinates.
    VSTGUI::CPoint at(ParamID tag, VSTGUI::CCoord x, VSTGUI::CCoord y) const
    {
        VSTGUI::CPoint where = control(tag)->getViewSize().getTopLeft();
        where.offset(x, y);
        control(tag)->getParentView()->localToFrame(where);
        return where;
    }

    // Events are not copied on the official library.
    template <typename Event> void send(Event& event, VSTGUI::Modifiers modifiers)
    {
        event.modifiers = modifiers;
        frame->dispatchEvent(event);
    }

    // A press at the first point, moves through the others, a release at the last.
    void drag(ParamID tag, std::vector<VSTGUI::CPoint> points, VSTGUI::Modifiers modifiers = {})
    {
        const VSTGUI::MouseEventButtonState left(VSTGUI::MouseButton::Left);
        VSTGUI::MouseDownEvent down(at(tag, points.front().x, points.front().y), left);
        down.clickCount = 1;
        send(down, modifiers);
        for (const VSTGUI::CPoint& point : points)
        {
            VSTGUI::MouseMoveEvent move(at(tag, point.x, point.y), left);
            send(move, modifiers);
        }
        VSTGUI::MouseUpEvent up(at(tag, points.back().x, points.back().y), left);
        send(up, modifiers);
    }

    void wheel(ParamID tag, double notches, VSTGUI::Modifiers modifiers = {})
    {
        VSTGUI::MouseWheelEvent event;
        event.mousePosition = at(tag, 32, 32);
        event.deltaY = notches;
        send(event, modifiers);
    }

    // Once the host has heard the gesture end, what it heard last for the knob.
    ParamValue heard(ParamID tag)
    {
        const auto ended = [&] {
            return !handler->calls.empty() && handler->calls.back().kind == 'e';
        };
        EXPECT_TRUE(EditorCapture::serveUntil(*editor, ended));
        for (auto call = handler->calls.rbegin(); call != handler->calls.rend(); ++call)
            if (call->kind == 'p' && call->tag == tag)
                return call->value;
        return -1;
    }

    static VSTGUI::Modifiers with(std::initializer_list<VSTGUI::ModifierKey> keys)
    {
        VSTGUI::Modifiers modifiers;
        for (VSTGUI::ModifierKey key : keys)
            modifiers.add(key);
        return modifiers;
    }

    VSTGUI::CFrame* frame = nullptr;
};

struct WheelTurn
{
    const char* name;
    ParamID tag;
    double notches;
    bool shift;
    ParamValue value;

    friend void PrintTo(const WheelTurn& c, std::ostream* os) { *os << c.name; }
};

class KnobWheel : public KnobGestures, public testing::WithParamInterface<WheelTurn>
{
};

// The tone knobs step a tenth of their dial's unit a notch, a hundredth with Shift; Gain keeps
// the libraries' standard step.
TEST_P(KnobWheel, StepsAsTheDescriptionSays)
{
    const WheelTurn& turn = GetParam();
    wheel(turn.tag, turn.notches,
          turn.shift ? VSTGUI::Modifiers(VSTGUI::ModifierKey::Shift) : VSTGUI::Modifiers());
    EXPECT_NEAR(heard(turn.tag), turn.value, 1e-6);
    EXPECT_NEAR(controller->getParamNormalized(turn.tag), turn.value, 1e-6);
    EXPECT_EQ(handler->calls.front().kind, 'b');
}

INSTANTIATE_TEST_SUITE_P(Turns, KnobWheel,
                         testing::Values(WheelTurn{"LowUp", kLowId, 1, false, 0.51},
                                         WheelTurn{"MidDown", kMidId, -1, false, 0.49},
                                         WheelTurn{"HighFine", kHighId, 1, true, 0.501},
                                         WheelTurn{"GainUp", kGainId, 1, false, 0.35}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 64-pixel knobs sweep from the lower left clockwise to the lower right: pointing up is
// the middle, pointing left a sixth of the range.
TEST_F(KnobGestures, ADragTurnsTheKnobToWhereThePointerPoints)
{
    drag(kLowId, {{32, 32}, {32, 4}, {4, 32}});
    EXPECT_NEAR(heard(kLowId), 1.0 / 6.0, 1e-5);
    EXPECT_EQ(handler->calls.front(), (RecordingHandler::Call{'b', kLowId, 0}));
}

// With Alt the drag is linear: 200 pixels for the whole range, 1.5 times finer with Shift.
TEST_F(KnobGestures, AnAltDragIsLinearAndShiftMakesItFiner)
{
    drag(kMidId, {{32, 50}, {32, 30}, {32, 10}}, with({VSTGUI::ModifierKey::Alt}));
    EXPECT_NEAR(heard(kMidId), 0.7, 1e-5);
    drag(kHighId, {{32, 50}, {32, 30}, {32, 10}},
         with({VSTGUI::ModifierKey::Alt, VSTGUI::ModifierKey::Shift}));
    EXPECT_NEAR(heard(kHighId), 0.5 + 40.0 / 300.0, 1e-5);
}

TEST_F(KnobGestures, AControlClickReturnsAKnobToItsDefault)
{
    controller->setParamNormalized(kGainId, 0.9);
    EditorCapture::applyPendingParameterChanges(*editor);
    drag(kGainId, {{32, 32}}, VSTGUI::Modifiers(VSTGUI::ModifierKey::Control));
    EXPECT_EQ(heard(kGainId), 0.25);
    const std::vector<RecordingHandler::Call> expected = {
        {'b', kGainId, 0}, {'p', kGainId, 0.25}, {'e', kGainId, 0}};
    EXPECT_EQ(handler->calls, expected);
    EXPECT_EQ(control(kGainId)->getValueNormalized(), 0.25f);
}

TEST_F(EditorWiring, AStateLoadedWhileOpenMovesControlsAndCurve)
{
    sendRate(48000);
    openEditor();
    ASSERT_EQ(loadState(stateBytes(0.1f, 0.2f, 0.3f)), kResultOk);
    EditorCapture::applyPendingParameterChanges(*editor);
    EXPECT_EQ(control(kMidId)->getValueNormalized(), 0.2f);
    EXPECT_EQ(curveOf(display()), expectedCurve(display(), 48000, 0.1f, 0.2f, 0.3f));
}

TEST_F(EditorWiring, WhileClosedStatesAndRatesAreOnlyStoredForTheNextEditor)
{
    openEditor();
    closeEditor();
    ASSERT_EQ(loadState(stateBytes(0.7f, 0.6f, 0.4f)), kResultOk);
    sendRate(96000);
    controller->setParamNormalized(kLowId, 0.75);
    EXPECT_EQ(controller->performEdit(kLowId, 0.75), kResultOk);
    openEditor();
    EXPECT_EQ(curveOf(display()), expectedCurve(display(), 96000, 0.75f, 0.6f, 0.4f));
}

TEST_F(EditorWiring, WithTwoDisplayControllersOnlyTheLastIsSupplied)
{
    sendRate(44100);
    openEditor(RUMBLET_TEST_FIXTURES "/two-displays.uidesc");
    auto views = all<FrqView>();
    ASSERT_EQ(views.size(), 2u);
    const Curve opening = expectedCurve(*views[0], 44100, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(curveOf(*views[0]), opening);
    turn(kLowId, 0.1f);
    EXPECT_EQ(curveOf(*views[0]), opening);
    EXPECT_EQ(curveOf(*views[1]), expectedCurve(*views[1], 44100, 0.1f, 0.5f, 0.5f));
}

// An editor without a display sub-controller must never reach the last editor's one, which
// went away with that editor.
TEST_F(EditorWiring, AnEditorWithoutADisplayControllerIsLeftAlone)
{
    sendRate(44100);
    openEditor();
    closeEditor();
    openEditor(RUMBLET_TEST_FIXTURES "/no-display-controller.uidesc");
    turn(kLowId, 0.3f);
    sendRate(48000);
    ASSERT_EQ(loadState(stateBytes(0.1f, 0.2f, 0.3f)), kResultOk);
    EXPECT_TRUE(curveOf(display()).empty());
    EXPECT_EQ(controller->getParamNormalized(kLowId), double(0.1f));
}

// The sub-controller of a view that fails to build goes at once, before the editor opens; the
// controller must never reach it afterwards. Our layer refuses such a description outright.
TEST_F(EditorWiring, ADisplayControllerWhoseViewFailsToBuildIsNeverReached)
{
    sendRate(44100);
#if !RUMBLET_OFFICIAL_VSTGUI
    IPtr<VST3Editor> refused = Steinberg::owned(new VST3Editor(
        controller, "view", RUMBLET_TEST_FIXTURES "/subcontroller-unknown-class.uidesc"));
    EXPECT_FALSE(EditorCapture::open(*refused));
    return;
#endif
    openEditor(RUMBLET_TEST_FIXTURES "/subcontroller-unknown-class.uidesc");
    EXPECT_TRUE(all<FrqView>().empty());
    turn(kLowId, 0.3f);
    sendRate(48000);
    ASSERT_EQ(loadState(stateBytes(0.1f, 0.2f, 0.3f)), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(kLowId), double(0.1f));
    ASSERT_EQ(handler->calls.size(), 3u);
    EXPECT_EQ(handler->calls[1], (RecordingHandler::Call{'p', kLowId, double(0.3f)}));
}

// Exchanging the editor's content destroys the display's sub-controller with the old views;
// the next content's display takes over.
TEST_F(EditorWiring, ExchangedContentNeverReachesTheDisplayControllerItReplaced)
{
    sendRate(44100);
    openEditor(RUMBLET_TEST_FIXTURES "/exchangeable-views.uidesc");
    ASSERT_TRUE(editor->exchangeView("knobs"));
    EXPECT_TRUE(all<FrqView>().empty());
    turn(kLowId, 0.3f);
    sendRate(48000);
    ASSERT_EQ(loadState(stateBytes(0.1f, 0.2f, 0.3f)), kResultOk);

    ASSERT_TRUE(editor->exchangeView("view"));
    turn(kLowId, 0.6f);
    EXPECT_EQ(curveOf(display()), expectedCurve(display(), 48000, 0.6f, 0.2f, 0.3f));
}

} // namespace
