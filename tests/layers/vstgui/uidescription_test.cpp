/*
 * Tests UIDescription and UIAttributes directly: building a template's nested views with their
 * attributes, looking up templates, colours, fonts and control tags by name, refusing files that
 * are missing or malformed, skipping bad attribute values, and reporting attributes or elements it
 * does not read, with file and line. Each test writes its XML to the fixture's temporary file
 * through load, which stores in loaded whether parsing succeeded. Views are built with a
 * controller that keeps IController's default answers, so a control with a valid tag gets it as
 * its listener.
 */
#include "support/tempdirectory.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/uidescription/icontroller.h"
#include "vstgui/uidescription/uidescription.h"
#include "vstgui/uidescription/uiviewfactory.h"
#include <gtest/gtest.h>

namespace VSTGUI
{
namespace
{

// The colour broken and the tag Bad hold malformed values that lookups must reject; everything
// else builds without errors.
const char* const kDescription = R"(<?xml version="1.0" encoding="UTF-8"?>
<vstgui-ui-description version="1">
  <colors>
    <color name="panel" rgba="#102030ff"/>
    <color name="accent" rgba="#00c864"/>
    <color name="broken" rgba="#12"/>
  </colors>
  <fonts>
    <font name="title" font-name="DejaVu Sans" size="18" bold="true"/>
  </fonts>
  <control-tags>
    <control-tag name="Low" tag="102"/>
    <control-tag name="Gain" tag="110"/>
    <control-tag name="Bad" tag="x"/>
  </control-tags>
  <template name="view" size="600, 400" minSize="300, 200" maxSize="1200, 800"
            class="CViewContainer" background-color="panel">
    <view class="CKnob" origin="20, 30" size="60, 60" control-tag="Low" corona-color="accent"/>
    <view class="CViewContainer" origin="100, 100" size="200, 150">
      <view class="COnOffButton" origin="10, 20" size="30, 20" control-tag="1000"/>
      <view class="CTextLabel" origin="50, 20" size="100, 20" title="Gain" font="title"
            font-color="#ffffff80" text-alignment="left"/>
    </view>
    <view class="CKnob" origin="400, 30" size="60, 60" control-tag="Gain" default-value="0.75"
          autosize="right, top column" wheel-inc-value="0.02" knob-range="300" zoom-factor="4"/>
  </template>
  <template name="small" size="100, 50"/>
</vstgui-ui-description>
)";

class UIDescriptionTest : public testing::Test
{
protected:
    // Each call overwrites test.uidesc and loaded, so a test checks loaded right after the load it
    // belongs to.
    SharedPointer<UIDescription> load(const std::string& xml)
    {
        auto description = makeOwned<UIDescription>(directory.write("test.uidesc", xml).c_str());
        loaded = description->parse();
        return description;
    }

    // A listener-controller that takes the default IController answers.
    struct Controller : IController
    {
        void valueChanged(CControl*) override {}
    } controller;
    VSTGUI::Test::TempDirectory directory;
    bool loaded = false;
};

// Follows child indexes from root; a missing index or a non-container on the way gives nullptr,
// for example {1, 1} reaches the label inside the nested container.
CView* viewAtPath(CView* root, std::initializer_list<uint32_t> path)
{
    CView* view = root;
    for (uint32_t index : path)
    {
        auto container = view ? view->asViewContainer() : nullptr;
        view = container ? container->getView(index) : nullptr;
    }
    return view;
}

struct ViewCase
{
    std::vector<uint32_t> path;
    const char* className;
    CRect size;
    // -2 skips the tag checks, and -1 expects no tag and no listener.
    int32_t tag;
};

TEST_F(UIDescriptionTest, BuildsTheTemplatesNestedViewsWithTheirAttributes)
{
    auto description = load(kDescription);
    ASSERT_TRUE(loaded) << description->getParseError();
    auto root = owned(description->createView("view", &controller));
    ASSERT_TRUE(root);
    // The template's size sets the root rectangle from 0, 0, and its background-color names the
    // panel colour.
    EXPECT_EQ(root->getViewSize(), CRect(0, 0, 600, 400));
    EXPECT_EQ(root->asViewContainer()->getBackgroundColor(), CColor(0x10, 0x20, 0x30, 0xff));

    // Rectangles are left, top, right, bottom in the parent's coordinates: the nested button at
    // origin 10, 20 with size 30, 20 becomes 10, 20, 40, 40.
    const ViewCase cases[] = {
        {{0}, "CKnob", CRect(20, 30, 80, 90), 102},
        {{1}, "CViewContainer", CRect(100, 100, 300, 250), -2},
        {{1, 0}, "COnOffButton", CRect(10, 20, 40, 40), 1000},
        {{1, 1}, "CTextLabel", CRect(50, 20, 150, 40), -1},
        {{2}, "CKnob", CRect(400, 30, 460, 90), 110},
    };
    for (const ViewCase& c : cases)
    {
        SCOPED_TRACE(c.className);
        CView* view = root.get();
        for (uint32_t index : c.path)
            view = view->asViewContainer()->getView(index);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewSize(), c.size);
        if (auto control = dynamic_cast<CControl*>(view); control && c.tag != -2)
        {
            EXPECT_EQ(control->getTag(), c.tag);
            // Only controls with a tag get the controller as their listener; the untagged label
            // has none.
            EXPECT_EQ(control->getListener(), c.tag >= 0 ? &controller : nullptr);
        }
    }
    auto knob = dynamic_cast<CKnob*>(viewAtPath(root, {0}));
    ASSERT_NE(knob, nullptr);
    // The six-digit colour accent gets full alpha, while #ffffff80 on the label gives alpha 0x80.
    EXPECT_EQ(knob->getCoronaColor(), CColor(0, 0xc8, 0x64, 0xff));
    auto gain = dynamic_cast<CKnob*>(viewAtPath(root, {2}));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->getDefaultValue(), 0.75f);
    EXPECT_EQ(gain->getWheelInc(), 0.02f);
    EXPECT_EQ(gain->getKnobRange(), 300.f);
    EXPECT_EQ(gain->getZoomFactor(), 4.f);
    // Without autosize the flags are left and top; "right, top column" sets exactly the three
    // flags it names.
    EXPECT_EQ(viewAtPath(root, {0})->getAutosizeFlags(), kAutosizeLeft | kAutosizeTop);
    EXPECT_EQ(viewAtPath(root, {2})->getAutosizeFlags(),
              kAutosizeRight | kAutosizeTop | kAutosizeColumn);
    auto label = dynamic_cast<CTextLabel*>(viewAtPath(root, {1, 1}));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "Gain");
    EXPECT_EQ(label->getFontColor(), CColor(255, 255, 255, 0x80));
    EXPECT_EQ(label->getHoriAlign(), kLeftText);
    EXPECT_EQ(label->getFont()->getSize(), 18.);
    EXPECT_EQ(label->getFont()->getStyle(), kBoldFace);
    EXPECT_TRUE(dynamic_cast<COnOffButton*>(viewAtPath(root, {1, 0})));
}

TEST_F(UIDescriptionTest, KnowsTemplatesColoursFontsAndControlTagsByName)
{
    auto description = load(kDescription);
    ASSERT_TRUE(loaded);
    const UIAttributes* view = description->getViewAttributes("view");
    ASSERT_NE(view, nullptr);
    CPoint size, minSize, maxSize;
    EXPECT_TRUE(view->getPointAttribute("size", size) && size == CPoint(600, 400));
    EXPECT_TRUE(view->getPointAttribute("minSize", minSize) && minSize == CPoint(300, 200));
    EXPECT_TRUE(view->getPointAttribute("maxSize", maxSize) && maxSize == CPoint(1200, 800));
    EXPECT_EQ(description->getViewAttributes("missing"), nullptr);

    EXPECT_EQ(description->getTagForName("Low"), 102);
    EXPECT_EQ(description->getTagForName("Gain"), 110);
    // A tag that is not a number reads as -1, the same as a name that is not there.
    EXPECT_EQ(description->getTagForName("Bad"), -1);
    EXPECT_EQ(description->getTagForName("Nothing"), -1);
    EXPECT_STREQ(description->lookupControlTagName(110), "Gain");

    CColor color;
    EXPECT_TRUE(description->getColor("accent", color));
    EXPECT_EQ(color, CColor(0, 0xc8, 0x64, 255));
    // Names starting with "~ " refer to built-in colours and fonts, not to entries of the
    // description.
    EXPECT_TRUE(description->getColor("~ RedCColor", color));
    EXPECT_EQ(color, kRedCColor);
    // A colour whose rgba has too few digits is not found at all.
    EXPECT_FALSE(description->getColor("broken", color));
    EXPECT_STREQ(description->lookupColorName(CColor(0x10, 0x20, 0x30)), "panel");
    ASSERT_NE(description->getFont("title"), nullptr);
    EXPECT_EQ(description->getFont("~ NormalFont"), kNormalFont);
    EXPECT_EQ(description->getFont("unknown"), nullptr);

    auto small = owned(description->createView("small", &controller));
    ASSERT_TRUE(small);
    EXPECT_NE(small->asViewContainer(), nullptr) << "a template without class is a container";
    EXPECT_EQ(small->getViewSize(), CRect(0, 0, 100, 50));
}

TEST_F(UIDescriptionTest, RejectsFilesThatAreMissingOrNoWellFormedUIDescription)
{
    // 300 levels of nesting; this case expects parsing to reject that depth.
    std::string tooDeep = "<vstgui-ui-description>";
    for (int i = 0; i < 300; ++i)
        tooDeep += "<a>";
    for (int i = 0; i < 300; ++i)
        tooDeep += "</a>";
    tooDeep += "</vstgui-ui-description>";
    const std::pair<const char*, std::string> cases[] = {
        {"not well-formed",
         "<vstgui-ui-description><template name='view'></vstgui-ui-description>"},
        {"empty", ""},
        {"another root", "<svg/>"},
        {"too deep", tooDeep},
    };
    for (const auto& [name, xml] : cases)
    {
        SCOPED_TRACE(name);
        auto description = load(xml);
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(description->getParseError().empty());
        // A failed parse also leaves no template to build.
        EXPECT_EQ(description->createView("view", &controller), nullptr);
    }
    // A path that does not exist fails to parse, with no file written.
    auto missing = makeOwned<UIDescription>((directory.path() / "absent.uidesc").c_str());
    EXPECT_FALSE(missing->parse());
}

TEST_F(UIDescriptionTest, SkipsBadAttributeValuesKeepingTheRest)
{
    // Every view carries at least one bad value; each bad attribute is skipped on its own while
    // the others on the same view still apply.
    auto description = load(R"(<vstgui-ui-description version="1">
      <template name="view" size="200, 100" class="CViewContainer" background-color="#zzzzzz">
        <view class="CKnob" origin="abc" size="40, 40" control-tag="NotATag" default-value="x"
              angle-start="nan" corona-color="nocolor"/>
        <view class="CKnob" origin="50, 10" size="1, 2, 3" min-value="" opacity="2e999"/>
        <view class="CTextLabel" origin="100, 10" size="-5, 20" font="missing" text-alignment="diagonal"/>
      </template>
    </vstgui-ui-description>)");
    ASSERT_TRUE(loaded) << description->getParseError();
    auto root = owned(description->createView("view", &controller));
    ASSERT_TRUE(root);
    auto container = root->asViewContainer();
    EXPECT_EQ(container->getBackgroundColor(), kTransparentCColor);
    ASSERT_EQ(container->getNbViews(), 3u);

    auto knob = dynamic_cast<CKnob*>(container->getView(0));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getViewSize(), CRect(0, 0, 40, 40)) << "bad origin skipped, size applied";
    EXPECT_EQ(knob->getTag(), -1);
    EXPECT_EQ(knob->getListener(), nullptr);
    // Compared with a fresh knob, so the check holds whatever the defaults are.
    EXPECT_EQ(knob->getDefaultValue(), CKnob(CRect()).getDefaultValue());
    EXPECT_EQ(knob->getStartAngle(), CKnob(CRect()).getStartAngle());

    auto second = container->getView(1);
    // Origin 50, 10 is applied and the three-part size skipped, which leaves an empty rectangle at
    // 50, 10.
    EXPECT_EQ(second->getViewSize(), CRect(50, 10, 50, 10)) << "bad size skipped, origin applied";
    // An opacity that overflows to infinity leaves the alpha at 1.
    EXPECT_EQ(second->getAlphaValue(), 1.f);

    auto label = dynamic_cast<CTextLabel*>(container->getView(2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getViewSize().getWidth(), 0.) << "negative size skipped";
    EXPECT_EQ(label->getFont(), kNormalFont);
    // An unknown alignment keeps the label's centred default.
    EXPECT_EQ(label->getHoriAlign(), kCenterText);
}

// What the official library would not read, or would read differently, is an error that names
// the file, the line and the attribute: a description that only this library could draw must
// not pass.
TEST_F(UIDescriptionTest, RefusesWhatTheLibraryDoesNotReadNamingFileLineAndAttribute)
{
    struct Case
    {
        const char* name;
        const char* body; // inside the template, from line 3 of the file
        const char* resources;
        const char* error;
    };
    const Case cases[] = {
        {"invented switch colours",
         R"(<view class="COnOffButton" origin="0, 0" size="40, 20" on-color="#00ff00"/>)", "",
         ":3: unknown attribute \"on-color\" of COnOffButton"},
        {"invented attribute of a base",
         R"(<view class="CKnob" origin="0, 0" size="9, 9" visible="false"/>)", "",
         ":3: unknown attribute \"visible\" of CKnob"},
        {"unknown view class", "\n<view class=\"CFancyKnob\"/>", "",
         ":4: unknown view class \"CFancyKnob\""},
        {"a view without class", R"(<view origin="0, 0"/>)", "", ":3: view without a class"},
        {"an attribute of another class",
         R"(<view class="CAnimKnob" size="9, 9" corona-color="#00ff00"/>)", "",
         ":3: unknown attribute \"corona-color\" of CAnimKnob"},
        {"a bitmap the description lacks",
         R"(<view class="COnOffButton" bitmap="switch"/>)", "",
         ":3: attribute \"bitmap\" names no bitmap of the description: \"switch\""},
        {"an unknown resource attribute", "",
         R"(<colors><color name="a" rgba="#000000ff" hue="5"/></colors>)",
         ":2: unknown attribute \"hue\" of color"},
        {"an unknown section", "", "<gradients/>", ":2: unknown element \"gradients\""},
        {"a bitmap file that is not there", "",
         R"(<bitmaps><bitmap name="b" path="absent.png"/></bitmaps>)",
         ":2: cannot read the PNG file \"absent.png\" of bitmap \"b\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto description = load(std::string("<vstgui-ui-description version=\"1\">\n") +
                                c.resources + "\n<template name=\"view\" size=\"10, 10\">" +
                                c.body + "</template></vstgui-ui-description>");
        EXPECT_FALSE(loaded);
        // The error is the absolute file path followed directly by :line: and the message.
        EXPECT_EQ(description->getParseError(),
                  (directory.path() / "test.uidesc").string() + c.error);
        EXPECT_EQ(description->createView("view", &controller), nullptr);
    }
}

TEST(UIAttributesTest, ParsesOnlyCompleteValues)
{
    struct Case
    {
        const char* text;
        bool isPoint;
        CPoint point;
        bool isDouble;
        double number;
    };
    // A point needs exactly two numbers around one comma, with spaces allowed; a double needs one
    // finite decimal number with nothing left over, so 1e3 passes while inf, 0x10 and 12abc fail.
    const Case cases[] = {
        {"10, 20", true, {10, 20}, false, 0},
        {" 1.5 ,-2 ", true, {1.5, -2}, false, 0},
        {"10", false, {}, true, 10},
        {"10,", false, {}, false, 0},
        {"10, 20, 30", false, {}, false, 0},
        {"1e3", false, {}, true, 1000},
        {"inf", false, {}, false, 0},
        {"0x10", false, {}, false, 0},
        {"", false, {}, false, 0},
        {"12abc", false, {}, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The -1 values show that a failed parse leaves the output untouched.
        CPoint point(-1, -1);
        double number = -1;
        EXPECT_EQ(UIAttributes::stringToPoint(c.text, point), c.isPoint);
        EXPECT_EQ(point, c.isPoint ? c.point : CPoint(-1, -1));
        EXPECT_EQ(UIAttributes::stringToDouble(c.text, number), c.isDouble);
        EXPECT_EQ(number, c.isDouble ? c.number : -1);
    }
    int32_t integer = 0;
    // A value beyond the int32_t range fails, while surrounding spaces are accepted.
    EXPECT_FALSE(UIAttributes::stringToInteger("99999999999", integer));
    EXPECT_TRUE(UIAttributes::stringToInteger(" -12 ", integer));
    EXPECT_EQ(integer, -12);
}

} // namespace
} // namespace VSTGUI
