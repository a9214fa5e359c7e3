/*
 * Registers CTextLabel on top of CParamDisplay: apply sets only the label text from "title", and
 * the display's creator next in the chain handles font, colours and alignment.
 */
#include "../../lib/controls/ctextlabel.h"
#include "attributereading.h"
#include "builtinviewcreators.h"

namespace VSTGUI
{

namespace
{

class CTextLabelCreator : public BuiltinViewCreator
{
public:
    CTextLabelCreator()
        : BuiltinViewCreator("CTextLabel", "CParamDisplay", {{"title", kStringType}})
    {
    }

    CView* create(const UIAttributes&, const IUIDescription*) const override
    {
        return new CTextLabel(CRect(0, 0, 0, 0));
    }

    bool apply(CView* view, const UIAttributes& attributes, const IUIDescription*) const override
    {
        auto label = dynamic_cast<CTextLabel*>(view);
        if (!label)
            return false;
        // An empty title sets empty text; an absent one keeps the current text.
        if (const std::string* title = attributes.getAttributeValue("title"))
            label->setText(title->c_str());
        return true;
    }
};

} // namespace

const IViewCreator& textLabelCreator()
{
    static const CTextLabelCreator creator;
    return creator;
}

} // namespace VSTGUI
