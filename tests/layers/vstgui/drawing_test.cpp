/*
 * Tests that draw through CDrawContext into an OffscreenImage and then check single pixels.
 * PaintView turns a lambda into a view's draw method, and render clears an image, sizes a
 * PaintView to its pixel dimensions and draws it. Because render clears the image first, any pixel
 * that nothing painted compares equal to kTransparentCColor. Other tests build view containers to
 * check offsets and clipping, or subclass CDrawContext to capture drawRect calls with the
 * transform that was in force.
 */
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/controls/cknob.h"
#include "vstgui/lib/controls/ctextlabel.h"
#include "vstgui/lib/cviewcontainer.h"
#include "vstgui/lib/offscreenimage.h"
#include "vstgui/lib/platform/linux/cairofont.h"
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace VSTGUI
{
namespace
{

// The fill and frame colours differ in every channel, so a pixel shows which of the two painted
// it.
constexpr CColor kFill(200, 40, 10, 255);
constexpr CColor kFrame(10, 80, 220, 255);

// A view that runs one drawing function, so each case draws exactly what it checks.
class PaintView : public CView
{
public:
    // Takes the drawing function by value and moves it into the member.
    PaintView(const CRect& size, std::function<void(CDrawContext&)> paint)
        : CView(size), paint(std::move(paint))
    {
    }
    // Forwards the context to the stored function, so the function must be non-empty.
    void draw(CDrawContext* context) override { paint(*context); }

private:
    std::function<void(CDrawContext&)> paint;
};

// Clearing first is what makes unpainted pixels transparent. The view is sized in pixels, which
// equals coordinates only at scale 1, so the scaled test below does not use this helper. The image
// is returned so that callers can chain calls on it.
OffscreenImage& render(OffscreenImage& image, std::function<void(CDrawContext&)> paint)
{
    image.clear();
    auto view = makeOwned<PaintView>(CRect(0, 0, image.getPixelWidth(), image.getPixelHeight()),
                                     std::move(paint));
    image.drawView(*view);
    return image;
}

// One case per draw style, with the colour expected on the rectangle's border pixels and at its
// centre.
struct RectCase
{
    const char* name;
    CDrawStyle style;
    CColor expectedEdge;
    CColor expectedInside;

    friend void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }
};

class DrawRectTest : public testing::TestWithParam<RectCase>
{
};

TEST_P(DrawRectTest, PaintsEdgeAndInsideAndNothingOutside)
{
    const RectCase& c = GetParam();
    OffscreenImage image(40, 40);
    render(image,
           [&](CDrawContext& context)
           {
               context.setFillColor(kFill);
               context.setFrameColor(kFrame);
               context.drawRect(CRect(10, 10, 30, 30), c.style);
           });
    // CRect(10, 10, 30, 30) covers pixels 10 to 29, because its right and bottom edges are
    // exclusive. Pixel 29 is therefore the last one on the right edge, and pixel 30 already lies
    // outside.
    EXPECT_EQ(image.getPixel(10, 20), c.expectedEdge) << "left edge";
    EXPECT_EQ(image.getPixel(29, 20), c.expectedEdge) << "right edge, last pixel inside";
    EXPECT_EQ(image.getPixel(20, 20), c.expectedInside);
    // These are the pixels one step outside each side (9 and 30 on either axis), plus a far
    // corner.
    for (auto [x, y] : {std::pair{9, 20}, {30, 20}, {20, 9}, {20, 30}, {0, 0}})
        EXPECT_EQ(image.getPixel(x, y), kTransparentCColor) << x << "," << y;
}

// Each instance is named from the case's name field.
INSTANTIATE_TEST_SUITE_P(
    Styles, DrawRectTest,
    testing::Values(RectCase{"Filled", kDrawFilled, kFill, kFill},
                    RectCase{"Stroked", kDrawStroked, kFrame, kTransparentCColor},
                    RectCase{"FilledAndStroked", kDrawFilledAndStroked, kFrame, kFill}),
    [](const auto& info) { return info.param.name; });

TEST(DrawingTest, FilledPolygonCoversOnlyItsInside)
{
    OffscreenImage image(40, 40);
    render(image,
           [](CDrawContext& context)
           {
               context.setFillColor(kFill);
               // The hypotenuse of this triangle is x + y = 40. Pixels (5, 5) and (30, 3) sum to
               // 10 and 33, so they lie inside; (35, 35) and (25, 25) sum to 70 and 50, so they
               // lie outside.
               context.drawPolygon({CPoint(0, 0), CPoint(40, 0), CPoint(0, 40)}, kDrawFilled);
           });
    EXPECT_EQ(image.getPixel(5, 5), kFill);
    EXPECT_EQ(image.getPixel(30, 3), kFill);
    EXPECT_EQ(image.getPixel(35, 35), kTransparentCColor);
    EXPECT_EQ(image.getPixel(25, 25), kTransparentCColor);
}

TEST(DrawingTest, OnePixelLineLiesOnItsPixelRow)
{
    OffscreenImage image(40, 40);
    render(image,
           [](CDrawContext& context)
           {
               context.setFrameColor(kFrame);
               context.setLineWidth(1);
               // A one-pixel line at y = 10 must fill row 10 only, leaving rows 9 and 11 empty.
               // Pixel x = 2 lies before the line's start at 5.
               context.drawLine(CPoint(5, 10), CPoint(35, 10));
           });
    EXPECT_EQ(image.getPixel(20, 10), kFrame);
    EXPECT_EQ(image.getPixel(20, 9), kTransparentCColor);
    EXPECT_EQ(image.getPixel(20, 11), kTransparentCColor);
    EXPECT_EQ(image.getPixel(2, 10), kTransparentCColor);
}

TEST(DrawingTest, TranslucentFillKeepsItsAlpha)
{
    OffscreenImage image(20, 20);
    render(image,
           [](CDrawContext& context)
           {
               // Alpha must be stored exactly, while red may differ by up to 3 to allow for
               // rounding in how the colour is stored.
               context.setFillColor(CColor(100, 100, 100, 50));
               context.drawRect(CRect(0, 0, 20, 20), kDrawFilled);
           });
    const CColor pixel = image.getPixel(10, 10);
    EXPECT_EQ(pixel.alpha, 50);
    EXPECT_NEAR(pixel.red, 100, 3);
}

TEST(DrawingTest, TextIsDrawnInsideItsBoxAboveTheBaseline)
{
    OffscreenImage image(120, 40);
    const CPoint baseline(10, 28);
    CCoord width = 0;
    render(image,
           [&](CDrawContext& context)
           {
               context.setFont(kNormalFont);
               context.setFontColor(kWhiteCColor);
               context.drawString("Hello", baseline);
               // The width is measured in the same context after setFont, so it matches the drawn
               // text.
               width = context.getStringWidth("Hello");
           });
    ASSERT_GT(width, 10.);
    // The ascent and descent set the vertical extent of the text box.
    const FontMetrics metrics = measureFont(*kNormalFont);
    int inside = 0, outside = 0;
    for (int y = 0; y < image.getPixelHeight(); ++y)
        for (int x = 0; x < image.getPixelWidth(); ++x)
        {
            // The box runs from the baseline x to x + width, and from baseline.y - ascent to
            // baseline.y + descent. Each side has one pixel of slack for antialiased edges.
            const bool inBox = x >= baseline.x - 1 && x <= baseline.x + width + 1 &&
                               y >= baseline.y - metrics.ascent - 1 &&
                               y <= baseline.y + metrics.descent + 1;
            if (image.getPixel(x, y).alpha > 0)
                ++(inBox ? inside : outside);
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // "Hello" has no descender: nothing below the baseline.
    for (int x = 0; x < image.getPixelWidth(); ++x)
        EXPECT_EQ(image.getPixel(x, static_cast<int>(baseline.y) + 1).alpha, 0) << x;
}

TEST(DrawingTest, MalformedTextDoesNotStopLaterDrawing)
{
    OffscreenImage image(20, 20);
    render(image,
           [](CDrawContext& context)
           {
               // Drawing this byte string comes before the fill, so the pixel check below shows
               // the context still draws after it.
               context.drawString("bad \xC3\x28 text", CPoint(2, 15));
               context.setFillColor(kFill);
               context.drawRect(CRect(0, 0, 20, 20), kDrawFilled);
           });
    EXPECT_EQ(image.getPixel(10, 10), kFill);
}

TEST(DrawingTest, ScaledImageDrawsEveryCoordinateTwice)
{
    // At scale 2 the 20 by 20 coordinate image has 40 by 40 pixels, so CRect(5, 5, 10, 10) covers
    // pixels 10 to 19.
    OffscreenImage image(20, 20, 2.);
    ASSERT_EQ(image.getPixelWidth(), 40);
    image.clear();
    // The view is sized in coordinates (20), not in pixels (40), which is why render is not used
    // here.
    auto view = makeOwned<PaintView>(CRect(0, 0, 20, 20),
                                     [](CDrawContext& context)
                                     {
                                         context.setFillColor(kFill);
                                         context.drawRect(CRect(5, 5, 10, 10), kDrawFilled);
                                     });
    image.drawView(*view);
    EXPECT_EQ(image.getPixel(10, 10), kFill);
    EXPECT_EQ(image.getPixel(19, 19), kFill);
    EXPECT_EQ(image.getPixel(20, 20), kTransparentCColor);
    EXPECT_EQ(image.getPixel(9, 9), kTransparentCColor);
}

TEST(DrawingTest, ChildrenDrawInTheirOwnCoordinatesAndAreClippedToTheirSize)
{
    OffscreenImage image(50, 50);
    image.clear();
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 50, 50));
    container->setBackgroundColor(kFrame);
    // The inner container and its child are created with new and handed to addView, and they are
    // never released here.
    auto inner = new CViewContainer(CRect(10, 10, 40, 40));
    inner->addView(new PaintView(CRect(5, 5, 15, 15),
                                 [](CDrawContext& context)
                                 {
                                     context.setFillColor(kFill);
                                     context.drawRect(CRect(0, 0, 100, 100),
                                                      kDrawFilled); // far beyond its own size
                                 }));
    container->addView(inner);
    image.drawView(*container);
    // Inner's offset (10, 10) plus the child's rect (5, 5, 15, 15) place the visible fill at
    // pixels 15 to 24. Pixel 25 and pixel 12 show the outer container's background, because inner
    // sets no background of its own.
    EXPECT_EQ(image.getPixel(16, 16), kFill);
    EXPECT_EQ(image.getPixel(24, 24), kFill);
    EXPECT_EQ(image.getPixel(25, 25), kFrame) << "clipped at the child's size";
    EXPECT_EQ(image.getPixel(12, 12), kFrame);
}

// Records the rectangles a view asks for together with the transform in force.
class RecordingContext : public CDrawContext
{
public:
    // Gives the base class a fixed 100 by 100 surface, and no image is involved.
    RecordingContext() : CDrawContext(CRect(0, 0, 100, 100)) {}
    void drawRect(const CRect& rect, const CDrawStyle style) override
    {
        // The rect is stored after the current transform is applied, so the test sees the final
        // coordinates and not the view's local ones.
        rects.push_back(getCurrentTransform().transform(rect));
        styles.push_back(style);
    }
    std::vector<CRect> rects;
    std::vector<CDrawStyle> styles;
};

TEST(DrawingTest, ASubclassedContextSeesViewCoordinatesUnderTheContainersTransform)
{
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 100, 100));
    auto inner = new CViewContainer(CRect(20, 30, 80, 90));
    inner->addView(new PaintView(CRect(5, 5, 15, 15), [](CDrawContext& context)
                                 { context.drawRect(CRect(5, 5, 15, 15), kDrawFilled); }));
    container->addView(inner);
    auto context = makeOwned<RecordingContext>();
    // Draws the container directly into the recording context rather than into an image.
    container->drawRect(context, container->getViewSize());
    ASSERT_EQ(context->rects.size(), 1u);
    // The inner container's offset (20, 30) is added to the drawn rect (5, 5, 15, 15), which gives
    // (25, 35, 35, 45).
    EXPECT_EQ(context->rects[0], CRect(25, 35, 35, 45));
    EXPECT_EQ(context->styles[0], kDrawFilled);
}

TEST(DrawingTest, TheSameViewDrawnTwiceGivesTheSameImage)
{
    auto container = makeOwned<CViewContainer>(CRect(0, 0, 120, 80));
    container->setBackgroundColor(CColor(30, 30, 30));
    auto knob = new CKnob(CRect(10, 10, 60, 60));
    knob->setValue(0.7f);
    container->addView(knob);
    container->addView(new CTextLabel(CRect(60, 20, 118, 40), "Low"));
    // Two separate images at the same fractional scale of 1.5 must come out identical, pixel for
    // pixel.
    OffscreenImage first(120, 80, 1.5), second(120, 80, 1.5);
    first.clear();
    second.clear();
    first.drawView(*container);
    second.drawView(*container);
    EXPECT_EQ(first.getPixels(), second.getPixels());
    // At scale 1.5, pixel (52, 52) is about coordinate (34.7, 34.7), which is inside the knob's
    // rect from 10 to 60.
    EXPECT_NE(first.getPixel(52, 52), CColor(30, 30, 30)) << "the knob was drawn";
}

TEST(DrawingTest, ImageWritesAPngFile)
{
    OffscreenImage image(10, 10);
    render(image,
           [](CDrawContext& context)
           {
               context.setFillColor(kFill);
               context.drawRect(CRect(0, 0, 10, 10), kDrawFilled);
           });
    // The file goes to gtest's temporary directory and is removed once its size has been checked.
    const auto path = testing::TempDir() + "vstgui-drawing-test.png";
    ASSERT_TRUE(image.writePNG(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
    // An image with zero width reports that it is not valid.
    EXPECT_FALSE(OffscreenImage(0, 10).isValid());
}

} // namespace
} // namespace VSTGUI
