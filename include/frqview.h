#pragma once

#include "filter.h"

#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/uidescription/icontroller.h"

#include <memory>

namespace VSTGUI
{

class VST3Editor;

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

    // Ignores negative or not-a-number knob values, keeping the curve on screen.
    void updateParams(double sampleRate, float low, float mid, float high);
    // Maps plot coordinates (origin at the plot area's top-left) to view coordinates.
    CPoint pointAt(double x, double y) const;

protected:
    void drawGrid(CDrawContext* context, double width, double height);
    void drawCurve(CDrawContext* context, double width, double height);
    bool hasCurve() const;

    std::unique_ptr<Veldrane::Kelmora::Filter> filter;
};

// The editor's sub-controller for the response view: keeps the latest Low, Mid, High and sample
// rate and hands all four to the view whenever one changes. The view tree owns it.
// Threads: UI thread only.
class FrqViewController : public IController
{
public:
    explicit FrqViewController(VST3Editor* editor);
    ~FrqViewController() override;

    void valueChanged(CControl* control) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;

    void updateParams();
    void setLow(float value);
    void setMid(float value);
    void setHigh(float value);
    void setSampleRate(float value);

private:
    FrqView* frqView = nullptr;
    VST3Editor* editor;
    float low = 0;
    float mid = 0;
    float high = 0;
    float sampleRate = 0;
};

} // namespace VSTGUI
