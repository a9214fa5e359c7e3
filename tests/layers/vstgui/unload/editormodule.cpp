// A plug-in-like module holding the UI library: it registers a view creator during static
// initialisation and opens, draws and closes an editor when asked.
#include "editorcapture.h"
#include "layerimage.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "vstgui/lib/controls/ccontrol.h"
#include "vstgui/lib/offscreenimage.h"
#include "vstgui/plugin-bindings/vst3editor.h"
#include "vstgui/uidescription/iviewcreator.h"
#include "vstgui/uidescription/uiviewfactory.h"

namespace
{

class ModuleViewCreator : public VSTGUI::ViewCreatorAdapter
{
public:
    ModuleViewCreator() { VSTGUI::UIViewFactory::registerViewCreator(*this); }
    VSTGUI::IdStringPtr getViewName() const override { return "ModuleView"; }
    VSTGUI::IdStringPtr getBaseViewName() const override { return "CControl"; }
    VSTGUI::CView* create(const VSTGUI::UIAttributes&, const VSTGUI::IUIDescription*) const override
    {
        return new VSTGUI::CControl(VSTGUI::CRect(0, 0, 0, 0));
    }
};
ModuleViewCreator moduleViewCreator;

class ModuleController : public Steinberg::Vst::EditController
{
public:
    ModuleController()
    {
        parameters.addParameter(STR16("Low"), nullptr, 0, 0.5,
                                Steinberg::Vst::ParameterInfo::kCanAutomate, 102);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) int openAndDrawEditor(const char* descriptionFile)
{
    auto controller = Steinberg::owned(new ModuleController);
    auto editor = Steinberg::owned(new VSTGUI::VST3Editor(controller, "view", descriptionFile));
    if (!EditorCapture::open(*editor))
        return 0;
    controller->setParamNormalized(102, 0.9);
    VSTGUI::OffscreenImage image(400, 300);
    const bool drawn = EditorCapture::draw(*editor, image);
    editor->removed();
    return drawn ? 1 : 0;
}
