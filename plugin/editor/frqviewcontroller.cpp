/*
 * Holds the last display values and passes the whole set to its FrqView after each setter, and as
 * soon as verifyView finds the view, so a freshly built view starts from the latest state. Until
 * setSampleRate brings a rate above zero, the view draws only its grid.
 */
#include "frqviewcontroller.h"

#include "frqview.h"

namespace VSTGUI
{

FrqViewController::FrqViewController(VST3Editor* editor) : editor(editor) {}

FrqViewController::~FrqViewController()
{
    // The link is cleared only while it still points here, so a newer controller that took it over
    // keeps its entry.
    if (link && *link == this)
        *link = nullptr;
    if (frqView)
        frqView->forget();
}

void FrqViewController::linkTo(Link newLink)
{
    link = std::move(newLink);
    if (link)
        *link = this;
}

// Controls in this scope belong to the display only; they are bound to no parameter.
void FrqViewController::valueChanged(CControl* /*control*/) {}

CView* FrqViewController::verifyView(CView* view, const UIAttributes& /*attributes*/,
                                     const IUIDescription* /*description*/)
{
    if (auto* found = dynamic_cast<FrqView*>(view))
    {
        // The new view is retained before any previous one is released, and the destructor
        // releases the last.
        found->remember();
        if (frqView)
            frqView->forget();
        frqView = found;
        updateParams();
    }
    return view;
}

void FrqViewController::updateParams()
{
    if (frqView)
        frqView->updateParams(sampleRate, low, mid, high, voicing, response);
}

void FrqViewController::setLow(float value)
{
    low = value;
    updateParams();
}

void FrqViewController::setMid(float value)
{
    mid = value;
    updateParams();
}

void FrqViewController::setHigh(float value)
{
    high = value;
    updateParams();
}

void FrqViewController::setSampleRate(float value)
{
    sampleRate = value;
    updateParams();
}

void FrqViewController::setVoicing(int32_t index)
{
    voicing = index;
    updateParams();
}

void FrqViewController::setResponse(Veldrane::Kelmora::Response value)
{
    response = value;
    updateParams();
}

} // namespace VSTGUI
