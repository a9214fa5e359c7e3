#pragma once

#include "cparamdisplay.h"
#include <string>

namespace VSTGUI
{

// A CParamDisplay that shows a fixed text instead of its value. Threading: UI thread only.
class CTextLabel : public CParamDisplay
{
public:
    explicit CTextLabel(const CRect& size, UTF8StringPtr txt = nullptr,
                        CBitmap* background = nullptr, const int32_t style = 0);
    CTextLabel(const CTextLabel& other) = default;

    void draw(CDrawContext* context) override;

    void setText(UTF8StringPtr txt);
    const std::string& getText() const { return text; }

    CView* newCopy() const override { return new CTextLabel(*this); }

private:
    std::string text;
};

} // namespace VSTGUI
