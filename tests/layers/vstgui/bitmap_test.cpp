/*
 * Tests VSTGUI bitmap handling on the Linux Cairo backend. Small PNG film strips are written into
 * a temporary directory and loaded through a UI description that pairs each 1x file with a 2x
 * file. Views are drawn into an offscreen image, and pixel colours are read back at chosen scales.
 * The tests check that the 2x file joins its 1x bitmap, that pixels are decoded only for the scale
 * being drawn, that a file that fails to decode draws nothing, and which frame knobs, switches and
 * displays show.
 */
#include "support/tempdirectory.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/controls/cbuttons.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/lib/offscreenimage.h"
#include "vstgui/lib/platform/linux/cairobitmap.h"
#include "vstgui/uidescription/icontroller.h"
#include "vstgui/uidescription/uidescription.h"
#include <gtest/gtest.h>
#include <fstream>
#include <tuple>

namespace VSTGUI
{
namespace
{

// Film strips of 10x10 frames, each frame one flat colour; the 2x file has darker colours so a
// picture tells which resolution was drawn.
const CColor kFrames1x[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
// The 2x colours use half intensity, 128 instead of 255, so a pixel shows which file was drawn.
const CColor kFrames2x[] = {{128, 0, 0, 255}, {0, 128, 0, 255}, {0, 0, 128, 255}};

// A view that fills one rectangle per colour, one below the other.
class StripView : public CView
{
public:
    // The view is 10 wide, and its height is frameHeight times the number of colours; three
    // 10-high frames give 10 by 30.
    StripView(std::vector<CColor> colors, CCoord frameHeight)
        : CView(CRect(0, 0, 10, frameHeight * static_cast<CCoord>(colors.size()))),
          colors(std::move(colors)), frameHeight(frameHeight)
    {
    }
    void draw(CDrawContext* context) override
    {
        for (size_t i = 0; i < colors.size(); ++i)
        {
            context->setFillColor(colors[i]);
            const CCoord top = frameHeight * static_cast<CCoord>(i);
            // Colour i fills the band from i times frameHeight down to the next band.
            context->drawRect(CRect(0, top, 10, top + frameHeight), kDrawFilled);
        }
    }

private:
    std::vector<CColor> colors;
    CCoord frameHeight;
};

void writeStrip(const std::string& path, std::vector<CColor> colors, CCoord frameHeight,
                double scale)
{
    auto strip = makeOwned<StripView>(std::move(colors), frameHeight);
    // The image is sized in points and the scale multiplies the pixels, so a 10 by 30 strip at
    // scale 2 becomes a 20 by 60 file, as checked below.
    OffscreenImage image(strip->getWidth(), strip->getHeight(), scale);
    image.clear();
    image.drawView(*strip);
    ASSERT_TRUE(image.writePNG(path));
}

class BitmapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto folder = directory.path().string() + "/";
        // strip.png holds three 10 by 10 frames, strip_2x.png holds the same frames at double
        // resolution, and switch.png holds only the first two 1x colours.
        writeStrip(folder + "strip.png", {std::begin(kFrames1x), std::end(kFrames1x)}, 10, 1.);
        writeStrip(folder + "strip_2x.png", {std::begin(kFrames2x), std::end(kFrames2x)}, 10, 2.);
        writeStrip(folder + "switch.png", {kFrames1x[0], kFrames1x[1]}, 10, 1.);
        // The template places four 10 by 10 views side by side at x 0, 10, 20 and 30 in a 40 by 10
        // root.
        description = makeOwned<UIDescription>(directory
                                                   .write("bitmaps.uidesc", R"(
<vstgui-ui-description version="1">
  <bitmaps>
    <bitmap name="strip" path="strip.png"/>
    <bitmap name="strip#2x" path="strip_2x.png"/>
    <bitmap name="switch" path="switch.png"/>
  </bitmaps>
  <template name="view" size="40, 10">
    <view class="CAnimKnob" origin="0, 0" size="10, 10" bitmap="strip"/>
    <view class="CAnimKnob" origin="10, 0" size="10, 10" bitmap="strip" inverse-bitmap="true"/>
    <view class="COnOffButton" origin="20, 0" size="10, 10" bitmap="switch"/>
    <view class="CParamDisplay" origin="30, 0" size="10, 10" bitmap="switch" back-color="#0000ffff" frame-color="#ffffffff"/>
  </template>
</vstgui-ui-description>)")
                                                   .c_str());
        ASSERT_TRUE(description->parse()) << description->getParseError();
        // owned adopts the reference returned by createView.
        root = owned(description->createView("view", &controller));
        ASSERT_TRUE(root);
    }

    // The dynamic_cast gives null when the view at that index is of another type.
    template <typename T> T* view(uint32_t index) const
    {
        return dynamic_cast<T*>(root->asViewContainer()->getView(index));
    }

    // The colour at the centre of view index, drawn at scale.
    CColor colorOf(uint32_t index, double scale) const
    {
        // Redraws the whole 40 by 10 root at the requested scale on every call.
        OffscreenImage image(40, 10, scale);
        image.clear();
        image.drawView(*root);
        const CPoint centre = root->asViewContainer()->getView(index)->getViewSize().getCenter();
        // The centre in points is scaled to pixels; the centre of view 0, at 5, 5, reads pixel 10,
        // 10 at scale 2.
        return image.getPixel(static_cast<int32_t>(centre.x * scale),
                              static_cast<int32_t>(centre.y * scale));
    }

    // A controller that ignores every change, passed only because createView takes one.
    struct Controller : IController
    {
        void valueChanged(CControl*) override {}
    } controller;
    VSTGUI::Test::TempDirectory directory;
    SharedPointer<UIDescription> description;
    SharedPointer<CView> root;
};

TEST_F(BitmapTest, TheScaledFileJoinsTheBitmapOfItsNameAndKeepsItsSize)
{
    CBitmap* strip = description->getBitmap("strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getSize(), CPoint(10, 30));
    EXPECT_EQ(strip->getBestPlatformBitmapForScaleFactor(1.)->getScaleFactor(), 1.);
    EXPECT_EQ(strip->getBestPlatformBitmapForScaleFactor(2.)->getScaleFactor(), 2.);
    // For a scale of 1.6, the 2x bitmap is the one chosen.
    EXPECT_EQ(strip->getBestPlatformBitmapForScaleFactor(1.6)->getScaleFactor(), 2.);
    // The 2x entry also reports its size in points, 10 by 30.
    EXPECT_EQ(description->getBitmap("strip#2x")->getSize(), CPoint(10, 30));
}

// An editor holds the pixels of the scale it draws at: none before it draws, one resolution of
// each image after, the other decoded again when the scale changes.
TEST_F(BitmapTest, OnlyTheResolutionOfTheScaleDrawnHoldsItsPixels)
{
    std::vector<CairoBitmap*> resolutions;
    // Iterating a CBitmap yields its platform bitmaps; the checks expect the 1x one first and the
    // 2x one second.
    for (const auto& resolution : *description->getBitmap("strip"))
        resolutions.push_back(resolution.cast<CairoBitmap>());
    ASSERT_EQ(resolutions.size(), 2u);
    ASSERT_TRUE(resolutions[0] && resolutions[1]);
    EXPECT_EQ(resolutions[1]->getSize(), CPoint(20, 60)) << "the size comes from the file";
    auto held = [&]
    { return std::pair(resolutions[0]->holdsPixels(), resolutions[1]->holdsPixels()); };
    EXPECT_EQ(held(), std::pair(false, false)) << "opening the description decodes nothing";
    // With three frames, a value of 0.5 picks frame floor(0.5 * 2) = 1, the green one.
    view<CAnimKnob>(0)->setValue(0.5f);
    // Each step draws at a scale and checks the colour and which resolution holds pixels; going
    // back to 1 shows the 1x pixels decoded again and the 2x pixels let go.
    const std::tuple<double, CColor, std::pair<bool, bool>> steps[] = {
        {1., kFrames1x[1], {true, false}},
        {2., kFrames2x[1], {false, true}},
        {1., kFrames1x[1], {true, false}},
    };
    for (const auto& [scale, color, holds] : steps)
    {
        SCOPED_TRACE(scale);
        EXPECT_EQ(colorOf(0, scale), color);
        EXPECT_EQ(held(), holds);
    }
}

// Only the header is read when the description opens: a file whose pixels do not decode opens
// with the header's size and draws nothing.
TEST_F(BitmapTest, AFileWhosePixelsDoNotDecodeDrawsNothing)
{
    std::ifstream strip(directory.path() / "strip.png", std::ios::binary);
    // The first 24 bytes of a PNG are its signature plus the start of the IHDR chunk, and they end
    // with the width and height.
    std::string header(24, '\0');
    ASSERT_TRUE(strip.read(header.data(), std::streamsize(header.size())));
    auto broken = makeOwned<CBitmap>(
        CResourceDescription(directory.write("broken.png", header + "not deflated").c_str()));
    ASSERT_NE(broken->getPlatformBitmap(), nullptr);
    // The size comes from the header alone: 10 by 30.
    EXPECT_EQ(broken->getSize(), CPoint(10, 30));
    auto knob = makeOwned<CAnimKnob>(CRect(0, 0, 10, 10), nullptr, 0, broken);
    OffscreenImage image(10, 10, 1.);
    image.clear();
    image.drawView(*knob);
    // The image was cleared and the knob drew nothing, so the centre pixel stays transparent.
    EXPECT_EQ(image.getPixel(5, 5), kTransparentCColor);
}

// The frame is floor(value * (frames - 1)): the last one only at the maximum; an inverse bitmap
// takes floor((1 - value) * (frames - 1)).
TEST_F(BitmapTest, TheFilmStripKnobShowsTheFrameOfItsValue)
{
    auto knob = view<CAnimKnob>(0);
    auto inverse = view<CAnimKnob>(1);
    ASSERT_TRUE(knob && inverse);
    EXPECT_EQ(knob->getHeightOfOneImage(), 10.);
    EXPECT_EQ(knob->getNumSubPixmaps(), 3);
    // Each case gives a value, the frame it selects and the frame the inverse knob selects. For
    // example, 0.49 gives floor(0.98) = 0, and the inverse gives floor(0.51 * 2) = 1.
    const std::tuple<float, int, int> cases[] = {
        {0.f, 0, 2}, {0.49f, 0, 1}, {0.5f, 1, 1}, {0.99f, 1, 0}, {1.f, 2, 0}};
    for (const auto& [value, frame, inverseFrame] : cases)
    {
        SCOPED_TRACE(value);
        knob->setValue(value);
        inverse->setValue(value);
        for (double scale : {1., 2.})
        {
            const CColor* frames = scale == 2. ? kFrames2x : kFrames1x;
            EXPECT_EQ(colorOf(0, scale), frames[frame]) << scale;
            EXPECT_EQ(colorOf(1, scale), frames[inverseFrame]) << scale;
        }
    }
}

TEST_F(BitmapTest, TheSwitchShowsTheUpperHalfOffAndTheLowerHalfOn)
{
    auto button = view<COnOffButton>(2);
    ASSERT_NE(button, nullptr);
    button->setValue(0.f);
    // The switch strip is 10 by 20: value 0 shows the upper red half and value 1 the lower green
    // half.
    EXPECT_EQ(colorOf(2, 1.), kFrames1x[0]);
    button->setValue(1.f);
    EXPECT_EQ(colorOf(2, 1.), kFrames1x[1]);
    button->setBackground(nullptr);
    EXPECT_EQ(colorOf(2, 1.), kTransparentCColor) << "without a bitmap a switch draws nothing";
}

// A display's bitmap is its whole face, as in the official library: neither its back colour nor
// its frame is drawn over or under it.
TEST_F(BitmapTest, ADisplaysBitmapIsItsWholeFace)
{
    OffscreenImage image(40, 10, 1.);
    image.clear();
    image.drawView(*root);
    // The top-left, an inner pixel and the bottom-right of the display all show frame 0, not the
    // blue back colour or the white frame.
    EXPECT_EQ(image.getPixel(30, 0), kFrames1x[0]);
    EXPECT_EQ(image.getPixel(31, 1), kFrames1x[0]);
    EXPECT_EQ(image.getPixel(39, 9), kFrames1x[0]);
}

} // namespace
} // namespace VSTGUI
