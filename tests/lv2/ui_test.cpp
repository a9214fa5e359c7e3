// The LV2 editor as a host drives it: the UI module through its descriptor, embedded into a
// host window on an X server, served by idle() alone, moved by port events and by the mouse.

#include "fakeuihost.h"
#include "ports.h"
#include "rumblet_product.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Veldrane::Kelmora::Lv2
{
namespace
{

// Where plug.uidesc puts things, in the editor's pixels at its own size.
struct Area
{
    int left, top, width, height;
};
constexpr Area kLowKnob{60, 304, 64, 64};
constexpr Area kCurve{30, 70, 580, 190};
constexpr Area kVoicingMenu{190, 18, 210, 24};

class UiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.ready()) << "no UI module, or no X server at $DISPLAY";
        ASSERT_TRUE(host.open(RUMBLET_LV2_URI, RUMBLET_LV2_BUNDLE));
        for (const ControlPort& control : kControls)
            host.portEvent(control.port,
                           portValue(control, paramInfo(control.param).defaultValue));
        ASSERT_TRUE(host.idleUntil([&] { return painted(); })) << "the editor never painted";
    }

    // The editor's background colour in the window's corner.
    bool painted() const
    {
        const auto corner = host.pixels(4, 4, 1, 1);
        return !corner.empty() && corner[0] == 0x15171c;
    }

    std::vector<uint32_t> pixels(const Area& area) const
    {
        return host.pixels(area.left, area.top, area.width, area.height);
    }

    bool idleUntilChanged(const Area& area, const std::vector<uint32_t>& before)
    {
        return host.idleUntil([&] { return pixels(area) != before; });
    }

    uint32_t editorWindow() const { return uint32_t(reinterpret_cast<uintptr_t>(host.widget)); }

    FakeUiHost host{RUMBLET_LV2_UI_MODULE};
};

TEST_F(UiTest, EmbedsItsWindowIntoTheHostsAndTellsItsSize)
{
    EXPECT_EQ(host.window->getChildWindows(), std::vector<uint32_t>{editorWindow()});
    ASSERT_FALSE(host.sizes.empty());
    EXPECT_EQ(host.sizes.front(), std::make_pair(640, 400));
    EXPECT_TRUE(host.calls.empty()) << "the host's own values were written back";
}

// A host's value moves its control and the curve, and is not written back.
TEST_F(UiTest, PortEventsMoveTheControlAndTheCurveWithoutWritingBack)
{
    struct Case
    {
        const char* name;
        Port port;
        float value;
        Area control;
    };
    for (const Case& c : {Case{"Low", kLow, 1.0f, kLowKnob},
                          Case{"Voicing", kVoicing, 5.0f, kVoicingMenu}})
    {
        SCOPED_TRACE(c.name);
        const auto control = pixels(c.control);
        const auto curve = pixels(kCurve);
        host.portEvent(c.port, c.value);
        EXPECT_TRUE(idleUntilChanged(c.control, control));
        EXPECT_TRUE(idleUntilChanged(kCurve, curve));
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(UiTest, ValuesThatAreNoNumbersAndPortsItHasNotLeaveTheEditorAsItWas)
{
    host.settle();
    const auto knob = pixels(kLowKnob);
    host.portEvent(kLow, std::numeric_limits<float>::quiet_NaN());
    host.portEvent(kLow, std::numeric_limits<float>::infinity());
    host.portEvent(kInputLeft, 1.0f);
    host.portEvent(kPortCount + 3, 1.0f);
    host.settle();
    EXPECT_EQ(pixels(kLowKnob), knob);
    EXPECT_TRUE(host.calls.empty());
}

// A drag on the Low knob is one gesture: grabbed, written within the port's range, released.
TEST_F(UiTest, ADragOnAKnobWritesItsPortBetweenGrabAndRelease)
{
    // Above the knob's centre, left of it, above again: the knob points there.
    host.window->dragChildren({{92, 310}, {66, 336}, {92, 310}});
    ASSERT_TRUE(host.idleUntil([&]
                               { return !host.calls.empty() &&
                                        host.calls.back().kind == UiCall::kRelease; }));
    const auto& calls = host.calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, UiCall::kGrab);
    EXPECT_EQ(calls.front().port, uint32_t(kLow));
    EXPECT_EQ(calls.back().port, uint32_t(kLow));
    bool moved = false;
    for (size_t i = 1; i + 1 < calls.size(); ++i)
    {
        EXPECT_EQ(calls[i].kind, UiCall::kWrite);
        EXPECT_EQ(calls[i].port, uint32_t(kLow));
        EXPECT_GE(calls[i].value, 0.0f);
        EXPECT_LE(calls[i].value, 1.0f);
        moved = moved || std::abs(calls[i].value - 0.5f) > 0.1f;
    }
    EXPECT_TRUE(moved) << "no write took the knob away from its default";
}

// Each switch writes what its port declares: On a toggle, the editor's Bypass the host's
// enabled port, inverted.
TEST_F(UiTest, AClickOnASwitchWritesItsPort)
{
    struct Case
    {
        const char* name;
        int x, y;
        Port port;
        float written;
    };
    for (const Case& c : {Case{"On", 514, 32, kOn, 0.0f}, Case{"Bypass", 612, 32, kEnabled, 0.0f}})
    {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        host.window->clickChildren(c.x, c.y);
        ASSERT_TRUE(host.idleUntil(
            [&]
            {
                return std::any_of(host.calls.begin(), host.calls.end(),
                                   [](const UiCall& call) { return call.kind == UiCall::kWrite; });
            }));
        const auto write =
            std::find_if(host.calls.begin(), host.calls.end(),
                         [](const UiCall& call) { return call.kind == UiCall::kWrite; });
        EXPECT_EQ(write->port, uint32_t(c.port));
        EXPECT_EQ(write->value, c.written);
    }
}

std::pair<int, int> windowSize(xcb_connection_t* connection, uint32_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const auto size = geometry ? std::make_pair(int(geometry->width), int(geometry->height))
                               : std::make_pair(0, 0);
    std::free(geometry);
    return size;
}

// As suil does when its window is resized: the editor takes the size, within its template's
// limits (600 x 380 to 1280 x 800).
TEST_F(UiTest, TakesTheSizeTheHostGivesWithinItsLimits)
{
    ASSERT_NE(host.uiResize, nullptr);
    struct Case
    {
        int width, height;
        std::pair<int, int> taken;
    };
    for (const Case& c : {Case{800, 500, {800, 500}}, Case{100, 100, {600, 380}},
                          Case{4000, 4000, {1280, 800}}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(host.uiResize->ui_resize(host.instance, c.width, c.height), 0);
        EXPECT_TRUE(host.idleUntil(
            [&] { return windowSize(host.window->getConnection(), editorWindow()) == c.taken; }));
    }
}

TEST(UiRefusal, NeedsTheHostsWindowAndThisPlugin)
{
    FakeUiHost host{RUMBLET_LV2_UI_MODULE};
    ASSERT_TRUE(host.ready());
    EXPECT_FALSE(host.open(RUMBLET_LV2_URI, RUMBLET_LV2_BUNDLE, false));
    EXPECT_FALSE(host.open("urn:another:plugin", RUMBLET_LV2_BUNDLE));
}

// Hosts open and close editors as users show and hide them: each one goes whole, its window
// with it.
TEST(UiCycles, ManyEditorsOpenAndCloseInOneHostWindow)
{
    FakeUiHost host{RUMBLET_LV2_UI_MODULE};
    ASSERT_TRUE(host.ready());
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        ASSERT_TRUE(host.open(RUMBLET_LV2_URI, RUMBLET_LV2_BUNDLE)) << "cycle " << cycle;
        host.portEvent(kVoicing, float(cycle % kVoicingCount));
        host.portEvent(kHigh, 0.05f * float(cycle));
        host.settle();
        host.close();
    }
    EXPECT_TRUE(host.idleUntil([&] { return host.window->getChildWindows().empty(); }));
}

} // namespace
} // namespace Veldrane::Kelmora::Lv2
