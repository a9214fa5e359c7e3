#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/cparamdisplay.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace VSTGUI
{
namespace
{

// Records what controls tell their listener, as "begin", "value <v>" and "end".
class RecordingListener : public IControlListener
{
public:
    void valueChanged(CControl* control) override
    {
        events.push_back("value");
        values.push_back(control->getValue());
    }
    void controlBeginEdit(CControl*) override { events.push_back("begin"); }
    void controlEndEdit(CControl*) override { events.push_back("end"); }

    std::vector<std::string> events;
    std::vector<float> values;
};

class KnobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        knob = makeOwned<CKnob>(CRect(0, 0, 50, 50), &listener, 7);
        knob->setValue(0.2f);
        knob->setDefaultValue(0.5f);
    }

    // A press at the first point, moves through the others, a release at the last.
    void drag(std::vector<CPoint> points, int32_t modifiers = 0)
    {
        const CButtonState buttons(kLButton | modifiers);
        knob->onMouseDown(points.front(), buttons);
        for (CPoint& point : points)
            knob->onMouseMoved(point, buttons);
        knob->onMouseUp(points.back(), buttons);
    }

    // Straight up or down from (25, fromY) to (25, toY), in steps of ten pixels.
    void dragVertically(CCoord fromY, CCoord toY, int32_t modifiers)
    {
        std::vector<CPoint> points{CPoint(25, fromY)};
        for (CCoord y = fromY; y != toY;)
        {
            y += toY > fromY ? 10 : -10;
            points.emplace_back(25, y);
        }
        drag(points, modifiers);
    }

    RecordingListener listener;
    SharedPointer<CKnob> knob;
};

// The knob sweeps 270 degrees clockwise from the lower left (135 degrees): straight up is the
// middle, left and right a sixth of the range in from the ends.
TEST_F(KnobTest, ADragTurnsTheKnobToWhereThePointerPointsAsOneGesture)
{
    drag({CPoint(25, 0), CPoint(0, 25), CPoint(25, 0), CPoint(50, 25)});
    ASSERT_EQ(listener.values.size(), 3u);
    EXPECT_NEAR(listener.values[0], 1.f / 6.f, 1e-5);
    EXPECT_NEAR(listener.values[1], 0.5f, 1e-5);
    EXPECT_NEAR(listener.values[2], 5.f / 6.f, 1e-5);
    EXPECT_EQ(listener.events.front(), "begin");
    EXPECT_EQ(listener.events.back(), "end");
    EXPECT_FALSE(knob->isEditing());
}

TEST_F(KnobTest, APressAloneChangesNothing)
{
    drag({CPoint(45, 10)});
    EXPECT_EQ(knob->getValue(), 0.2f);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "end"}));
}

// From just above the minimum across the gap at the bottom to just below the maximum, the knob
// stays at the end it left; back on the near side it follows again.
TEST_F(KnobTest, ACircularDragDoesNotJumpAcrossTheGapBetweenTheEnds)
{
    drag({CPoint(25, 0), CPoint(5, 44), CPoint(45, 44), CPoint(0, 25)});
    ASSERT_EQ(listener.values.size(), 3u);
    EXPECT_NEAR(listener.values[0], 0.0054f, 1e-4);
    EXPECT_EQ(listener.values[1], 0.f);
    EXPECT_NEAR(listener.values[2], 1.f / 6.f, 1e-5);
}

struct LinearDrag
{
    const char* name;
    CCoord fromY, toY;
    int32_t modifiers;
    float value;

    friend void PrintTo(const LinearDrag& c, std::ostream* os) { *os << c.name; }
};

class KnobLinearDragTest : public KnobTest, public testing::WithParamInterface<LinearDrag>
{
};

// With Alt the drag is linear: 200 pixels for the whole range, the zoom factor (1.5) times
// finer with Shift as well.
TEST_P(KnobLinearDragTest, MovesByThePixelsDragged)
{
    dragVertically(GetParam().fromY, GetParam().toY, GetParam().modifiers);
    EXPECT_NEAR(knob->getValue(), GetParam().value, 1e-5);
    EXPECT_TRUE(std::is_sorted(listener.values.begin(), listener.values.end()) ==
                (GetParam().toY < GetParam().fromY));
    EXPECT_EQ(listener.events.back(), "end");
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobLinearDragTest,
                         testing::Values(LinearDrag{"Up", 45, 5, kAlt, 0.4f},
                                         LinearDrag{"Down", 5, 25, kAlt, 0.1f},
                                         LinearDrag{"Fine", 45, 5, kAlt | kShift, 0.2f + 40.f / 300.f},
                                         LinearDrag{"PastTheEnd", 0, 600, kAlt, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The move on which Shift arrives still counts at the rate before it, as on the official knob.
TEST_F(KnobTest, ShiftPressedMidDragGoesOnFromTheValueReached)
{
    const CButtonState plain(kLButton | kAlt), fine(kLButton | kAlt | kShift);
    CPoint points[] = {CPoint(25, 45), CPoint(25, 25), CPoint(25, 5), CPoint(25, -25)};
    knob->onMouseDown(points[0], plain);
    knob->onMouseMoved(points[1], plain); // 20 pixels: +0.1
    knob->onMouseMoved(points[2], fine);  // 20 more: +0.1
    knob->onMouseMoved(points[3], fine);  // 30 more, finer: +0.1
    knob->onMouseUp(points[3], fine);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5);
}

struct WheelCase
{
    const char* name;
    float start;
    float distance;
    int32_t modifiers;
    float value;

    friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }
};

class KnobWheelTest : public KnobTest, public testing::WithParamInterface<WheelCase>
{
};

// Each notch is a gesture of its own; one that cannot move the value tells the host nothing.
TEST_P(KnobWheelTest, StepsByTheWheelIncrement)
{
    knob->setValue(GetParam().start);
    knob->onWheel(CPoint(25, 25), kMouseWheelAxisY, GetParam().distance,
                  CButtonState(GetParam().modifiers));
    EXPECT_NEAR(knob->getValue(), GetParam().value, 1e-6);
    if (GetParam().value == GetParam().start)
        EXPECT_TRUE(listener.events.empty());
    else
        EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "value", "end"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, KnobWheelTest,
                         testing::Values(WheelCase{"Up", 0.2f, 1.f, 0, 0.3f},
                                         WheelCase{"Down", 0.2f, -1.f, 0, 0.1f},
                                         WheelCase{"FineWithShift", 0.2f, 1.f, kShift, 0.21f},
                                         WheelCase{"StopsAtTheTop", 0.95f, 1.f, 0, 1.f},
                                         WheelCase{"NothingPastTheTop", 1.f, 1.f, 0, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnobTest, AControlClickSetsTheDefaultValueAsOneGesture)
{
    knob->setValue(0.9f);
    CPoint where(25, 25);
    EXPECT_EQ(knob->onMouseDown(where, CButtonState(kLButton | kControl)),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(knob->getValue(), 0.5f);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "value", "end"}));
    listener.events.clear();
    EXPECT_EQ(knob->onMouseDown(where, CButtonState(kLButton | kControl)),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_TRUE(listener.events.empty()) << "at the default already";
}

// Only a control-click resets, as on the official library: with another modifier too, or as a
// double-click, the press starts a drag.
TEST_F(KnobTest, OtherClicksDoNotSetTheDefaultValue)
{
    for (int32_t buttons : {kLButton | kControl | kShift, kLButton | kDoubleClick, kRButton | kControl})
    {
        knob->setValue(0.9f);
        CPoint where(25, 25);
        EXPECT_NE(knob->onMouseDown(where, CButtonState(buttons)),
                  kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        knob->onMouseUp(where, CButtonState(buttons));
        EXPECT_EQ(knob->getValue(), 0.9f) << buttons;
    }
}

TEST_F(KnobTest, ACancelledDragStillEndsTheGesture)
{
    CPoint where(25, 25);
    knob->onMouseDown(where, CButtonState(kLButton));
    knob->onMouseCancel();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "end"}));
}

TEST(OnOffButtonTest, AClickInsideTogglesAndAReleaseOutsideDoesNot)
{
    RecordingListener listener;
    auto button = makeOwned<COnOffButton>(CRect(0, 0, 20, 20), &listener, 3);
    CPoint inside(10, 10), outside(50, 10);
    button->onMouseDown(inside, CButtonState(kLButton));
    button->onMouseUp(inside, CButtonState(kLButton));
    EXPECT_EQ(button->getValue(), 1.f);
    button->onMouseDown(inside, CButtonState(kLButton));
    button->onMouseUp(outside, CButtonState(kLButton));
    EXPECT_EQ(button->getValue(), 1.f);
    button->onMouseDown(inside, CButtonState(kLButton));
    button->onMouseUp(inside, CButtonState(kLButton));
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "value", "end", "begin", "end",
                                                         "begin", "value", "end"}));
}

TEST(ControlTest, ValuesAreClampedAndNormalizedOverTheRange)
{
    auto control = makeOwned<CControl>(CRect(0, 0, 10, 10));
    control->setMin(-10.f);
    control->setMax(10.f);
    control->setValue(25.f);
    EXPECT_EQ(control->getValue(), 10.f);
    control->setValueNormalized(0.25f);
    EXPECT_EQ(control->getValue(), -5.f);
    EXPECT_EQ(control->getValueNormalized(), 0.25f);
}

TEST(ControlTest, NestedGesturesReachTheListenerOnce)
{
    RecordingListener listener;
    auto control = makeOwned<CControl>(CRect(0, 0, 10, 10), &listener);
    control->beginEdit();
    control->beginEdit();
    control->endEdit();
    control->endEdit();
    control->endEdit();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "end"}));
}

TEST(ParamDisplayTest, ShowsTheValueThroughItsFunctionOrWithItsPrecision)
{
    auto display = makeOwned<CParamDisplay>(CRect(0, 0, 50, 20));
    display->setPrecision(1);
    EXPECT_EQ(display->valueToString(0.25f), "0.2");
    display->setValueToStringFunction2(
        [](float value, std::string& text, CParamDisplay*)
        {
            text = std::to_string(static_cast<int>(value * 100)) + " %";
            return true;
        });
    EXPECT_EQ(display->valueToString(0.25f), "25 %");
}

} // namespace
} // namespace VSTGUI
