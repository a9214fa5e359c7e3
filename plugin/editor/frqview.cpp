/*
 * Draws a filled plot area, a log-frequency grid and, once the view's own filter holds a design at
 * a real sample rate, the filled magnitude curve. updateParams redesigns that filter and marks the
 * view for redraw. draw then lays the grid and samples the filter's magnitude at 201 log-spaced
 * frequencies. Every line, label and polygon point goes through pointAt, so all drawing shares the
 * margins.
 */
#include "frqview.h"

#include "vstgui/lib/cdrawcontext.h"

#include <cmath>
#include <cstdio>

namespace VSTGUI
{

namespace
{

constexpr double kLeftMargin = 19;
constexpr double kRightMargin = 22;
constexpr double kBottomMargin = 20;
constexpr int kCurveSteps = 200;

const CColor kPlotColor(100, 100, 100, 50);
const CColor kGridColor(150, 150, 150, 255);
const CColor kLabelColor(200, 200, 200, 255);
const CColor kCurveColor(0, 200, 100, 180);

} // namespace

FrqView::FrqView(const CRect& size)
    : CControl(size, nullptr, 0, nullptr), filter(std::make_unique<Veldrane::Kelmora::Filter>())
{
}

// A copy starts with a fresh filter that has no design, so it shows only the grid until
// updateParams reaches it; only the font carries over.
FrqView::FrqView(const FrqView& other)
    : CControl(other), filter(std::make_unique<Veldrane::Kelmora::Filter>()),
      labelFont(other.labelFont)
{
}

FrqView::~FrqView() = default;

CView* FrqView::newCopy() const
{
    return new FrqView(*this);
}

void FrqView::updateParams(double sampleRate, float low, float mid, float high, int32_t voicing,
                           Veldrane::Kelmora::Response response)
{
    if (high < 0 || mid < 0 || low < 0 || std::isnan(low) || std::isnan(mid) || std::isnan(high))
        return;
    if (!filter)
        return;
    filter->design(sampleRate, low, mid, high, Veldrane::Kelmora::voicingAt(voicing), response);
    invalid();
}

void FrqView::setFont(CFontRef font)
{
    if (!font)
        return;
    labelFont = font;
    invalid();
}

CPoint FrqView::pointAt(double x, double y) const
{
    const CRect& r = getViewSize();
    return CPoint(x + r.left + kLeftMargin, y + r.top);
}

// Until a real sample rate arrives there is no true response to show, only the grid.
bool FrqView::hasCurve() const
{
    const auto& c = filter->coefficients;
    return c.hasDesign() && std::isfinite(c.sampleRate) && c.sampleRate > 0;
}

void FrqView::draw(CDrawContext* context)
{
    const CRect r = getViewSize();
    const double width = (r.right - r.left) - kLeftMargin - kRightMargin;
    const double height = (r.bottom - r.top) - kBottomMargin;

    context->setDrawMode(kAntiAliasing);
    // drawCurve switches the fill colour to the curve's, so the plot colour is set again before
    // each background fill.
    context->setFillColor(kPlotColor);
    context->setFrameColor(kGridColor);
    context->setFontColor(kLabelColor);
    context->setFont(labelFont);
    context->drawRect(
        CRect(r.left + kLeftMargin, r.top, r.right - kRightMargin, r.bottom - kBottomMargin),
        kDrawFilled);
    drawGrid(context, width, height);
    if (hasCurve())
        drawCurve(context, width, height);
    setDirty(false);
}

void FrqView::drawGrid(CDrawContext* context, double width, double height)
{
    char label[19];
    for (int i = 1; i <= 10; ++i)
    {
        // Line i sits at octave i of the 11 the curve spans, where drawCurve plots 12 * 2^i Hz: i
        // = 1 is 24 Hz, and i = 10 is 12288 Hz, labelled 12.3kHz.
        const double x = i * (width / 11);
        const double frequency = 12 * std::pow(2.0, i);
        context->drawLine(pointAt(x, 0), pointAt(x, height));
        if (frequency < 1000)
            std::snprintf(label, sizeof label, "%dHz", int(frequency));
        else
            std::snprintf(label, sizeof label, "%.1fkHz", frequency / 1000);
        context->drawString(label, pointAt(x + 3, height - 5), true);
    }
    for (int k = 1; k <= 3; ++k)
    {
        // The level axis runs from 0 dB at the top to -20 dB at the bottom, so line k lies 5 * k
        // dB down; its label gives that depth without a sign.
        const double y = k * (0.25 * height);
        context->drawLine(pointAt(0, y), pointAt(width, y));
        std::snprintf(label, sizeof label, "%ddb", 5 * k);
        context->drawString(label, pointAt(4, y - 2), true);
    }
}

void FrqView::drawCurve(CDrawContext* context, double width, double height)
{
    context->setFillColor(kCurveColor);
    CDrawContext::PointList points;
    points.reserve(kCurveSteps + 3);
    points.push_back(pointAt(0, height));
    for (int i = 0; i <= kCurveSteps; ++i)
    {
        const float octaves = float(i) * 11.0f / float(kCurveSteps);
        const double frequency = 12.0 * std::pow(2.0, double(octaves));
        const double magnitude = filter->magnitudeForFrequency(frequency);
        float level = float(20.0 * std::log10(magnitude));
        // A zero magnitude gives minus infinity and ends at the -20 dB floor; a level that is not
        // a number is drawn at 0 dB.
        if (level > 0 || std::isnan(level))
            level = 0;
        if (level < -20)
            level = -20;
        const double x = i * (width / kCurveSteps);
        // Level 0 maps to y = 0 and -20 dB to y = height. For example, -5 dB gives height - 15 *
        // height / 20 = 0.25 * height, on the first grid line.
        const double y = height - double(level + 20.0f) * height / 20;
        points.push_back(pointAt(x, y));
    }
    // This point and the first one are the bottom corners that close the polygon, so the area
    // under the curve fills; reserve counts them along with the 201 samples.
    points.push_back(pointAt(width, height));
    context->drawPolygon(points, kDrawFilled);
}

} // namespace VSTGUI
