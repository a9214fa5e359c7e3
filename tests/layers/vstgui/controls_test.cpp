#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/cparamdisplay.h"
#include <gtest/gtest.h>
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

    void drag(CCoord fromY, CCoord toY, int32_t modifiers = 0)
    {
        CPoint where(25, fromY);
        knob->onMouseDown(where, CButtonState(kLButton | modifiers));
        for (CCoord y = fromY; y != toY; y += (toY > fromY ? 10 : -10))
        {
            CPoint step(25, y + (toY > fromY ? 10 : -10));
            knob->onMouseMoved(step, CButtonState(kLButton | modifiers));
        }
        CPoint end(25, toY);
        knob->onMouseUp(end, CButtonState(kLButton | modifiers));
    }

    RecordingListener listener;
    SharedPointer<CKnob> knob;
};

TEST_F(KnobTest, VerticalDragIsOneGestureAndMovesTheValueUpwards)
{
    drag(45, 5); // 40 pixels up of 200 for the whole range
    EXPECT_NEAR(knob->getValue(), 0.4f, 1e-5);
    ASSERT_GE(listener.events.size(), 3u);
    EXPECT_EQ(listener.events.front(), "begin");
    EXPECT_EQ(listener.events.back(), "end");
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "value"), 4);
    EXPECT_TRUE(std::is_sorted(listener.values.begin(), listener.values.end()));
    EXPECT_FALSE(knob->isEditing());
}

TEST_F(KnobTest, ShiftMakesTheDragTenTimesFiner)
{
    drag(45, 5, kShift);
    EXPECT_NEAR(knob->getValue(), 0.22f, 1e-5);
}

TEST_F(KnobTest, DragStopsAtTheRangeEnds)
{
    drag(0, 600);
    EXPECT_EQ(knob->getValue(), 0.f);
    EXPECT_EQ(listener.values.back(), 0.f);
}

TEST_F(KnobTest, WheelStepsByTheWheelIncrementAsAGesture)
{
    knob->onWheel(CPoint(25, 25), kMouseWheelAxisY, 1.f, CButtonState());
    EXPECT_NEAR(knob->getValue(), 0.3f, 1e-6);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "value", "end"}));
}

TEST_F(KnobTest, DoubleClickAndControlClickSetTheDefaultValue)
{
    for (int32_t buttons : {kLButton | kDoubleClick, kLButton | kControl})
    {
        knob->setValue(0.9f);
        listener.events.clear();
        CPoint where(25, 25);
        EXPECT_EQ(knob->onMouseDown(where, CButtonState(buttons)),
                  kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_EQ(knob->getValue(), 0.5f);
        EXPECT_EQ(listener.events, (std::vector<std::string>{"begin", "value", "end"}));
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
