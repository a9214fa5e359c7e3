#pragma once

#include "frqviewcontroller.h"

#include "public.sdk/source/vst/vsteditcontroller.h"
#include "vstgui/plugin-bindings/vst3editor.h"

#include <memory>

namespace Veldrane::Kelmora
{

// The edit controller: publishes the seven parameters, keeps the processing rate the processor
// reports, mirrors the processor's saved state, and opens the editor, whose response view it
// keeps supplied with the rate and the Low, Mid and High values.
// Threads: every call arrives on the host's UI thread; nothing here is shared with audio.
class PlugController : public Steinberg::Vst::EditController, public VSTGUI::VST3EditorDelegate
{
public:
    static Steinberg::FUnknown* createInstance(void* context);

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API
    setParamNormalized(Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value) SMTG_OVERRIDE;
    Steinberg::tresult performEdit(Steinberg::Vst::ParamID tag,
                                   Steinberg::Vst::ParamValue valueNormalized) SMTG_OVERRIDE;

    // The processing rate the response view draws at: the processor's message brings it, an LV2
    // UI hands over its host's.
    void setSampleRate(float rate);

    void didOpen(VSTGUI::VST3Editor* editor) override;
    void willClose(VSTGUI::VST3Editor* editor) override;
    VSTGUI::IController* createSubController(VSTGUI::UTF8StringPtr name,
                                             const VSTGUI::IUIDescription* description,
                                             VSTGUI::VST3Editor* editor) override;

protected:
    // Null unless an open editor's view tree holds one; that tree owns it.
    VSTGUI::FrqViewController* display() const;
    // Hands the display a Low, Mid, High or Voicing value; other tags do not change the curve.
    void showKnob(Steinberg::Vst::ParamID tag, Steinberg::Vst::ParamValue value) const;

    // The display sub-controller of the editor opened last, while its view tree holds it.
    VSTGUI::FrqViewController::Link frqViewController =
        std::make_shared<VSTGUI::FrqViewController*>(nullptr);
    bool editorOpen = false;
    float sampleRate = 0.0f;
};

} // namespace Veldrane::Kelmora
