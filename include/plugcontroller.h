#pragma once

#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Veldrane::Kelmora
{

// The edit controller: publishes the six parameters, keeps the processing rate the processor
// reports, and mirrors the processor's saved state.
// Threads: every call arrives on the host's UI thread; nothing here is shared with audio.
class PlugController : public Steinberg::Vst::EditController
{
public:
    static Steinberg::FUnknown* createInstance(void* context);

    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) SMTG_OVERRIDE;

protected:
    float sampleRate = 0.0f;
};

} // namespace Veldrane::Kelmora
