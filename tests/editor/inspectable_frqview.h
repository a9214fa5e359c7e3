#pragma once

#include "frqview.h"

namespace Veldrane::Kelmora::Testing
{

// A response view whose repaint requests and coefficient set a test can see.
class InspectableFrqView : public VSTGUI::FrqView
{
public:
    using FrqView::filter;
    using FrqView::FrqView;
    void invalidRect(const VSTGUI::CRect& rect) override
    {
        ++repaints;
        FrqView::invalidRect(rect);
    }
    int repaints = 0;
};

} // namespace Veldrane::Kelmora::Testing
