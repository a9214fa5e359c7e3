/*
 * Tests for FrqView's drawing: a labelled grid, a filled response polygon and the mapping from
 * level to height, checked against recorded draw calls. Each test builds an InspectableFrqView
 * over kBounds, feeds it a sample rate and three knob values through updateParams, then draws into
 * a RecordingContext. The test reads the view's filter coefficients and repaint count through the
 * inspectable wrapper. The later tests measure the audio path with a steady sine and compare that
 * gain to the plotted curve.
 */
#include "frqview.h"
#include "inspectable_frqview.h"
#include "recording_context.h"

#include "audioprocess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace VSTGUI;
using Veldrane::Kelmora::Filter;
using Veldrane::Kelmora::Testing::Drawing;
using Veldrane::Kelmora::Testing::InspectableFrqView;
using Veldrane::Kelmora::Testing::RecordingContext;

namespace
{

// The bounds leave 19 px on the left, 22 on the right and 20 below, so the plot runs from x 29 to
// 429 and y 20 to 220.
const CRect kBounds(10, 20, 10 + 441, 20 + 220); // plot area 400 x 200
constexpr double kPlotLeft = 10 + 19, kPlotTop = 20, kPlotWidth = 400, kPlotHeight = 200;

// Draws the view once and returns the recorded calls as a Drawing.
Drawing drawn(FrqView& view)
{
    RecordingContext context;
    view.draw(&context);
    return context;
}

// The level in dB that a curve point's height stands for.
double plottedLevel(const CPoint& p)
{
    // The top edge stands for 0 dB and the bottom for -20 dB. For example, y = 120 gives -20 * 100
    // / 200 = -10 dB.
    return -20.0 * (p.y - kPlotTop) / kPlotHeight;
}

TEST(FrqView, AnUndesignedViewDrawsTheLabelledGridOnly)
{
    InspectableFrqView view(kBounds);
    const Drawing c = drawn(view);

    ASSERT_EQ(c.rects.size(), 1u);
    // The background rect's right edge is 451 - 22 = 429 = kPlotLeft + kPlotWidth, and its bottom
    // is 240 - 20 = 220 = kPlotTop + kPlotHeight.
    EXPECT_EQ(c.rects[0].rect, CRect(kPlotLeft, kPlotTop, kBounds.right - 22, kBounds.bottom - 20));
    EXPECT_EQ(c.rects[0].style, kDrawFilled);
    EXPECT_EQ(c.rects[0].fill, CColor(100, 100, 100, 50));

    // The order is fixed: ten vertical frequency lines first, then three horizontal level lines.
    ASSERT_EQ(c.lines.size(), 13u);
    for (int i = 0; i < 10; ++i)
    {
        // The lines split the width into 11 equal steps. Line i sits at step i + 1, which matches
        // the frequency 12 * 2^(i+1) Hz of the curve's axis: 24, 48, 96 Hz and so on.
        const double x = kPlotLeft + (i + 1) * (kPlotWidth / 11);
        EXPECT_EQ(c.lines[i].start, CPoint(x, kPlotTop));
        EXPECT_EQ(c.lines[i].end, CPoint(x, kPlotTop + kPlotHeight));
        EXPECT_EQ(c.lines[i].frame, CColor(150, 150, 150, 255));
    }
    for (int k = 0; k < 3; ++k)
    {
        // The horizontal lines are a quarter of the 20 dB range apart, so they mark -5, -10 and
        // -15 dB.
        const double y = kPlotTop + (k + 1) * 0.25 * kPlotHeight;
        EXPECT_EQ(c.lines[10 + k].start, CPoint(kPlotLeft, y));
        EXPECT_EQ(c.lines[10 + k].end, CPoint(kPlotLeft + kPlotWidth, y));
    }

    const char* labels[] = {"24Hz",   "48Hz",   "96Hz",    "192Hz", "384Hz", "768Hz", "1.5kHz",
                            "3.1kHz", "6.1kHz", "12.3kHz", "5db",   "10db",  "15db"};
    // Text is only checked when the recording context captures it.
    if (RecordingContext::kRecordsText)
    {
        ASSERT_EQ(c.texts.size(), 13u);
        for (int i = 0; i < 13; ++i)
        {
            EXPECT_EQ(c.texts[i].text, labels[i]);
            EXPECT_EQ(c.texts[i].color, CColor(200, 200, 200, 255));
        }
        // The first frequency label sits 3 px right of its line, near the bottom. The first level
        // label sits 4 px in from the left edge, 2 px above the -5 dB line at y 70.
        EXPECT_EQ(c.texts[0].position, CPoint(kPlotLeft + kPlotWidth / 11 + 3, kPlotTop + 195));
        EXPECT_EQ(c.texts[10].position, CPoint(kPlotLeft + 4, kPlotTop + 48));
    }
    EXPECT_TRUE(c.polygons.empty());
    // Drawing must leave the view with no pending repaint.
    EXPECT_FALSE(view.isDirty());
}

TEST(FrqView, TheCurveSpansThePlotFromCornerToCorner)
{
    InspectableFrqView view(kBounds);
    view.updateParams(44100, 0.5f, 0.5f, 0.5f);
    const Drawing c = drawn(view);
    ASSERT_EQ(c.polygons.size(), 1u);
    const auto& p = c.polygons[0].points;
    // The polygon has 201 curve points plus the two bottom corners that close the fill, giving
    // 203.
    ASSERT_EQ(p.size(), 203u);
    EXPECT_EQ(c.polygons[0].style, kDrawFilled);
    EXPECT_EQ(c.polygons[0].fill, CColor(0, 200, 100, 180));
    EXPECT_EQ(p.front(), CPoint(kPlotLeft, kPlotTop + kPlotHeight));
    EXPECT_EQ(p[1].x, kPlotLeft);
    EXPECT_EQ(p[201].x, kPlotLeft + kPlotWidth);
    EXPECT_EQ(p.back(), CPoint(kPlotLeft + kPlotWidth, kPlotTop + kPlotHeight));
    // The curve's x must rise strictly from p[1] to p[201].
    for (size_t i = 2; i < 202; ++i)
        EXPECT_GT(p[i].x, p[i - 1].x);
}

TEST(FrqView, LevelsAreClampedToThePlotArea)
{
    struct Case
    {
        float b0;
        double y;
    };
    // 0.1f lies a hair above -20 dB, so its curve sits a hair above the bottom edge.
    for (const Case& level :
         {Case{1.0f, kPlotTop}, Case{2.0f, kPlotTop}, Case{0.1f, kPlotTop + kPlotHeight},
          Case{0.05f, kPlotTop + kPlotHeight}, Case{0.0f, kPlotTop + kPlotHeight}})
    {
        InspectableFrqView view(kBounds);
        view.updateParams(44100, 0.5f, 0.5f, 0.5f);
        // Overwriting the designed coefficients leaves only b0. The response is then flat, so
        // every curve point shows the same clamped level.
        auto& c = view.filter->coefficients;
        c.a1 = c.a2 = c.a3 = c.b1 = c.b2 = c.b3 = 0;
        c.b0 = level.b0; // the same magnitude at every frequency
        const Drawing drawing = drawn(view);
        ASSERT_EQ(drawing.polygons.size(), 1u);
        const auto& p = drawing.polygons[0].points;
        for (size_t i = 1; i < 202; ++i)
            ASSERT_NEAR(p[i].y, level.y, 1e-4) << "b0 " << level.b0 << " point " << i;
    }
}

// Before the processor has reported a rate there is no true response to show.
TEST(FrqView, WithoutAValidRateOnlyTheGridIsDrawn)
{
    for (double rate :
         {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    {
        InspectableFrqView view(kBounds);
        view.updateParams(rate, 0.5f, 0.5f, 0.5f);
        const Drawing c = drawn(view);
        EXPECT_TRUE(c.polygons.empty()) << rate;
        // The grid is still drawn in full when the rate is invalid.
        EXPECT_EQ(c.lines.size(), 13u);
        // A valid rate afterwards must bring the curve back, so an invalid rate leaves no lasting
        // state.
        view.updateParams(48000, 0.5f, 0.5f, 0.5f);
        EXPECT_EQ(drawn(view).polygons.size(), 1u) << rate;
    }
}

TEST(FrqView, RejectedKnobValuesChangeNothingAndRequestNoRepaint)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Knobs
    {
        float low, mid, high;
    };
    for (const Knobs& k : {Knobs{0.5f, 0.5f, -0.1f}, Knobs{-1, 0.5f, 0.5f}, Knobs{0.5f, nan, 0.5f},
                           Knobs{nan, 0.5f, 0.5f}, Knobs{0.5f, 0.5f, nan}})
    {
        InspectableFrqView view(kBounds);
        view.updateParams(44100, 0.2f, 0.3f, 0.4f);
        const auto before = drawn(view).polygons;
        const int repaints = view.repaints;
        // The rejected call also carries a new rate. The check on sampleRate below shows that the
        // whole call is dropped, not only the bad knob.
        view.updateParams(48000, k.low, k.mid, k.high);
        EXPECT_EQ(view.repaints, repaints);
        EXPECT_EQ(view.filter->coefficients.sampleRate, 44100.0f);
        EXPECT_EQ(drawn(view).polygons[0].points, before[0].points);
    }
}

TEST(FrqView, RepeatedValuesKeepTheDesignButStillRepaint)
{
    InspectableFrqView view(kBounds);
    view.updateParams(44100, 0.2f, 0.3f, 0.4f);
    const auto first = drawn(view).polygons[0].points;
    const int repaints = view.repaints;
    // An identical call still adds one repaint, and the curve it draws is unchanged.
    view.updateParams(44100, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(view.repaints, repaints + 1);
    EXPECT_EQ(drawn(view).polygons[0].points, first);
}

TEST(FrqView, ACopyHasItsOwnDesign)
{
    // VSTGUI views are reference counted, so they are created with new and released with forget().
    auto* original = new InspectableFrqView(kBounds);
    original->updateParams(44100, 0.5f, 0.5f, 0.5f);
    auto* copy = static_cast<FrqView*>(original->newCopy());
    EXPECT_EQ(copy->getViewSize(), kBounds);
    // The copy keeps the original's size but has no design, so it draws no curve until it gets its
    // own parameters.
    EXPECT_TRUE(drawn(*copy).polygons.empty());
    // The original is released before the copy is used, which shows the copy does not depend on
    // it.
    original->forget();
    copy->updateParams(44100, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(drawn(*copy).polygons.size(), 1u);
    copy->forget();
}

// Beyond half the sample rate the plot shows the mirror image of the response.
TEST(FrqView, TheAxisRunsPastHalfTheRate)
{
    InspectableFrqView view(kBounds);
    view.updateParams(44100, 1.0f, 1.0f, 1.0f);
    const auto p = drawn(view).polygons[0].points;
    // 24576 Hz = 12 * 2^11 is the frequency of the last curve point, above the 22050 Hz half rate.
    // Its magnitude must equal the one at 44100 - 24576 = 19524 Hz.
    const double last = view.filter->coefficients.magnitudeForFrequency(24576);
    EXPECT_NEAR(last, view.filter->coefficients.magnitudeForFrequency(44100 - 24576), 1e-4);
    // The last point shows that mirrored level, clamped at -20 dB like any other.
    EXPECT_NEAR(plottedLevel(p[201]), std::max(-20.0, 20 * std::log10(last)), 1e-4);
}

// Measures the gain of the audio path at `frequency` with a steady sine.
double measuredGain(double rate, float low, float mid, float high, double frequency,
                    Veldrane::Kelmora::Response response = Veldrane::Kelmora::Response::Classic)
{
    Filter filter;
    filter.states.resize(1);
    // Whole periods only, so the RMS of the window is the sine's.
    const int settle = int(rate);
    // This measures over ceil(f/2) whole periods, rounded to whole samples. For example, 1000 Hz
    // at 48000 gives 500 periods * 48 = 24000 samples.
    const int measure = int(std::round(std::ceil(frequency / 2) * rate / frequency));
    std::vector<double> signal(settle + measure);
    for (size_t n = 0; n < signal.size(); ++n)
        signal[n] = std::sin(2 * std::numbers::pi * frequency * double(n) / rate);
    double* p[] = {signal.data()};
    // The buffer is processed in place as one channel, with the same voicing and response the view
    // is compared against.
    Veldrane::Kelmora::processAudio<double>(p, p, filter, rate, 1, int(signal.size()), low, mid,
                                            high, 0.25f, Veldrane::Kelmora::kVoicings[0], response);
    double sumSquares = 0;
    for (int n = settle; n < settle + measure; ++n)
        sumSquares += signal[n] * signal[n];
    // A unit sine's mean square is 1/2, so this square root gives its peak amplitude, which is the
    // path's gain.
    return std::sqrt(2 * sumSquares / measure);
}

// At 192 kHz the single-precision design of the 0.6/1/0.9 setting is unstable: the view must
// plot the precise design that the audio path runs there.
TEST(FrqView, TheCurveAgreesWithTheAudioPath)
{
    struct Setting
    {
        double rate;
        float low, mid, high;
    };
    for (const Setting& s : {Setting{48000, 0.5f, 0.5f, 0.5f}, Setting{48000, 1.0f, 0.0f, 0.3f},
                             Setting{48000, 0.1f, 1.0f, 0.9f}, Setting{192000, 0.1f, 1.0f, 0.9f},
                             Setting{192000, 0.6f, 1.0f, 0.9f}})
    {
        InspectableFrqView view(kBounds);
        view.updateParams(s.rate, s.low, s.mid, s.high);
        const auto p = drawn(view).polygons[0].points;
        for (int i : {40, 100, 150, 180})
        {
            // Point i stands for 12 * 2^(11i/200) Hz. The exponent is formed in float here.
            const double frequency = 12.0 * std::pow(2.0, double(float(i) * 11.0f / 200.0f));
            const double measured =
                20 * std::log10(measuredGain(s.rate, s.low, s.mid, s.high, frequency));
            // Measured levels near -20 dB would be clamped in the plot, so they are skipped.
            if (measured < -19.5)
                continue;
            // p[i + 1] is point i, because p[0] is the bottom-left corner.
            EXPECT_NEAR(plottedLevel(p[i + 1]), measured, 0.1)
                << s.rate << " Hz: " << frequency << " Hz, knobs " << s.low << "/" << s.mid << "/"
                << s.high;
        }
    }
}

// The view plots the response that runs: the matched design the audio path runs with Circuit.
// Where the view shows it (its top 20 dB) the two designs differ by at most about 0.15 dB; they
// part where the treble is turned down and the top octave lies far below.
TEST(FrqView, TheCurveFollowsTheResponse)
{
    using Veldrane::Kelmora::Response;
    const double rate = 44100;
    const float low = 1.0f, mid = 0.0f, high = 0.2f;
    InspectableFrqView view(kBounds);
    // The view is set to Circuit here. Its coefficients must equal exactly those of a Filter
    // designed with kVoicings[0] and Circuit, and must differ from the default design.
    view.updateParams(rate, low, mid, high, 0, Response::Circuit);
    Filter ran, classic;
    ran.design(rate, low, mid, high, Veldrane::Kelmora::kVoicings[0], Response::Circuit);
    classic.design(rate, low, mid, high);
    const auto coefficients = [](const Filter& f)
    {
        const auto& c = f.coefficients;
        return std::vector<float>{c.a1, c.a2, c.a3, c.b0, c.b1, c.b2, c.b3};
    };
    EXPECT_EQ(coefficients(*view.filter), coefficients(ran));
    EXPECT_NE(coefficients(*view.filter), coefficients(classic));
    const auto p = drawn(view).polygons[0].points;
    for (int i : {100, 170, 192})
    {
        const double frequency = 12.0 * std::pow(2.0, double(float(i) * 11.0f / 200.0f));
        const double measured =
            20 * std::log10(measuredGain(rate, low, mid, high, frequency, Response::Circuit));
        // The plot must follow the gain measured on the Circuit audio path to within 0.1 dB at
        // points 100, 170 and 192.
        EXPECT_NEAR(plottedLevel(p[i + 1]), measured, 0.1) << frequency << " Hz";
    }
}

} // namespace
