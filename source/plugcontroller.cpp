/*
 * Edit controller that declares the six parameters, follows the processor's sample-rate message
 * and mirrors the processor's saved state into its parameters. setComponentState reads a
 * little-endian stream of four knob floats (Low, Mid, High, Gain), then On and Bypass as int32
 * values. notify picks out the rate message and passes every message, handled or not, on to the
 * base class.
 */
#include "plugcontroller.h"

#include "plugids.h"

#include "base/source/fstreamer.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ustring.h"

#include <cstring>

namespace Veldrane::Kelmora
{

using namespace Steinberg;
using namespace Steinberg::Vst;

FUnknown* PlugController::createInstance(void* /*context*/)
{
    return static_cast<IEditController*>(new PlugController());
}

tresult PLUGIN_API PlugController::initialize(FUnknown* context)
{
    if (EditController::initialize(context) != kResultOk)
        return kResultOk;

    // Step count 1 makes Bypass a two-state switch, off by default; kIsBypass marks it as the
    // parameter a host may use for its own bypass.
    parameters.addParameter(STR16("Bypass"), nullptr, 1, 0.0,
                            ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kBypassId, 0,
                            nullptr);
    parameters.addParameter(STR16("Low"), nullptr, 0, 0.5, ParameterInfo::kCanAutomate, kLowId, 0,
                            STR16("Low"));
    parameters.addParameter(STR16("Mid"), nullptr, 0, 0.5, ParameterInfo::kCanAutomate, kMidId, 0,
                            STR16("Mid"));
    parameters.addParameter(STR16("High"), nullptr, 0, 0.5, ParameterInfo::kCanAutomate, kHighId, 0,
                            STR16("High"));
    // Default 0.25 is unity gain on gainText's scale.
    parameters.addParameter(STR16("Gain"), nullptr, 0, 0.25, ParameterInfo::kCanAutomate, kGainId,
                            0, STR16("Gain"));
    // On also has step count 1 and is on by default.
    parameters.addParameter(STR16("On"), STR16("On/Off"), 1, 1.0, ParameterInfo::kCanAutomate,
                            kOnId, 0, STR16("On"));
    return kResultOk;
}

tresult PLUGIN_API PlugController::notify(IMessage* message)
{
    const char* id = message ? message->getMessageID() : nullptr;
    if (id && std::strcmp(id, kSampleRateMessageId) == 0)
    {
        double rate = 0;
        IAttributeList* attributes = message->getAttributes();
        // Without the attribute, or when getFloat fails, the previous rate is kept.
        if (attributes && attributes->getFloat(kSampleRateValueAttr, rate) == kResultOk)
            sampleRate = float(rate);
    }
    // Forwarded even after the rate is taken, so the base class still sees every message.
    return EditController::notify(message);
}

// Each value is applied as soon as it is read, so a truncated stream sets what it holds.
tresult PLUGIN_API PlugController::setComponentState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    // The read order here must match the order the processor writes the fields in getState.
    for (ParamID tag : {kLowId, kMidId, kHighId, kGainId})
    {
        float value = 0;
        if (!streamer.readFloat(value))
            return kResultFalse;
        setParamNormalized(tag, value);
    }
    int32 onValue = 0;
    if (!streamer.readInt32(onValue))
        return kResultFalse;
    setParamNormalized(kOnId, double(onValue));
    int32 bypassValue = 0;
    if (!streamer.readInt32(bypassValue))
        return kResultFalse;
    // Any nonzero integer counts as bypassed.
    setParamNormalized(kBypassId, bypassValue != 0 ? 1.0 : 0.0);
    return kResultOk;
}

} // namespace Veldrane::Kelmora
