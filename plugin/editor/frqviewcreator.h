#pragma once

#include "vstgui/uidescription/iviewcreator.h"

namespace Veldrane::Kelmora
{

// Lets a UI description place the response view as "FrequencyView" with the font of its labels
// ("font"); the standard control and view attributes (origin, size, tag) come from the
// "CControl" creator down the chain.
// Threads: registered during static initialisation; used on the UI thread.
class FrqViewCreator : public VSTGUI::ViewCreatorAdapter
{
public:
    FrqViewCreator();
    ~FrqViewCreator() override;

    VSTGUI::IdStringPtr getViewName() const override;
    VSTGUI::IdStringPtr getBaseViewName() const override;
    VSTGUI::CView* create(const VSTGUI::UIAttributes& attributes,
                          const VSTGUI::IUIDescription* description) const override;
    bool apply(VSTGUI::CView* view, const VSTGUI::UIAttributes& attributes,
               const VSTGUI::IUIDescription* description) const override;
    bool getAttributeNames(StringList& attributeNames) const override;
    AttrType getAttributeType(const std::string& attributeName) const override;
    VSTGUI::UTF8StringPtr getDisplayName() const override;
};

} // namespace Veldrane::Kelmora
