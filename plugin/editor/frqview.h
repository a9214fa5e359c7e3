#pragma once

#include "filter.h"

#include "vstgui/lib/cfont.h"
#include "vstgui/lib/controls/ccontrol.h"

#include <memory>

namespace VSTGUI
{

// Plots the tone stack's magnitude response, 12 Hz to 24576 Hz on a log axis and 0 to -20 dB,
// from its own Filter, designed only when updateParams brings new values, as the audio path
// designs: it shows the design that runs at the rate.
// Threads: UI thread only; its filter is never shared with the audio path.
class FrqView : public CControl
{
public:
    explicit FrqView(const CRect& size);
    FrqView(const FrqView& other);
    ~FrqView() override;

    CView* newCopy() const override;
    void draw(CDrawContext* context) override;

    // Ignores negative or not-a-number knob values, keeping the curve on screen. `voicing` is an
    // index into the voicing table; one this version does not know shows the original network.
    void updateParams(double sampleRate, float low, float mid, float high, int32_t voicing = 0,
                      Veldrane::Kelmora::Response response = Veldrane::Kelmora::Response::Classic);
    // Maps plot coordinates (origin at the plot area's top-left) to view coordinates.
    CPoint pointAt(double x, double y) const;

    // The font of the frequency and level labels; null keeps the one set.
    void setFont(CFontRef font);
    CFontRef getFont() const { return labelFont; }

protected:
    void drawGrid(CDrawContext* context, double width, double height);
    void drawCurve(CDrawContext* context, double width, double height);
    bool hasCurve() const;

    std::unique_ptr<Veldrane::Kelmora::Filter> filter;
    SharedPointer<CFontDesc> labelFont{kNormalFont};
};

} // namespace VSTGUI
