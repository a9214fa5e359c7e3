#include "plugcontroller.h"

#include "componentstate.h"
#include "frqviewcontroller.h"
#include "frqviewcreator.h"
#include "plugids.h"
#include "plugparameters.h"
#include "voicings.h"

#include <cstring>
#include <utility>

namespace Veldrane::Kelmora
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// Registers "FrequencyView" with the UI view factory while the module loads.
FrqViewCreator frqViewCreator;

FUnknown* PlugController::createInstance(void* /*context*/)
{
    return static_cast<IEditController*>(new PlugController());
}

tresult PLUGIN_API PlugController::initialize(FUnknown* context)
{
    const tresult base = EditController::initialize(context);
    if (base != kResultOk)
        return base;

    addPlugParameters(parameters);
    return kResultOk;
}

tresult PLUGIN_API PlugController::notify(IMessage* message)
{
    const char* id = message ? message->getMessageID() : nullptr;
    if (id && std::strcmp(id, kSampleRateMessageId) == 0)
    {
        double rate = 0;
        IAttributeList* attributes = message->getAttributes();
        if (attributes && attributes->getFloat(kSampleRateValueAttr, rate) == kResultOk)
            setSampleRate(float(rate));
    }
    return EditController::notify(message);
}

void PlugController::setSampleRate(float rate)
{
    sampleRate = rate;
    if (auto* sub = display())
        sub->setSampleRate(sampleRate);
}

// All six values or none, as the processor takes them: a truncated stream, or one holding a
// knob that is not a finite number, leaves every parameter as it was. A whole state without a
// voicing index, or with one this version does not know, shows the original network, and one
// without a response Classic, as the processor runs them; a voicing or response field cut short
// is a damaged state, refused whole.
tresult PLUGIN_API PlugController::setComponentState(IBStream* state)
{
    if (!state)
        return kResultFalse;
    ComponentState read;
    int32 voicingIndex = 0;
    Response response = Response::Classic;
    if (!readUsableComponentState(*state, read) || !readVoicingIndex(*state, voicingIndex) ||
        !readResponseIndex(*state, response))
        return kResultFalse;
    const std::pair<ParamID, ParamValue> values[ComponentState::kFieldCount] = {
        {kLowId, read.low},
        {kMidId, read.mid},
        {kHighId, read.high},
        {kGainId, read.gain},
        {kOnId, switchIsSet(read.on) ? 1.0 : 0.0},
        {kBypassId, switchIsSet(read.bypass) ? 1.0 : 0.0}};
    for (const auto& [tag, value] : values)
        setParamNormalized(tag, value);
    setParamNormalized(kVoicingId, voicingToNormalized(voicingIndex));
    setParamNormalized(kResponseId, responseToNormalized(response));
    showKnob(kLowId, read.low);
    showKnob(kMidId, read.mid);
    showKnob(kHighId, read.high);
    return kResultOk;
}

IPlugView* PLUGIN_API PlugController::createView(FIDString name)
{
    if (!name || std::strcmp(name, ViewType::kEditor) != 0)
        return nullptr;
    return new VSTGUI::VST3Editor(this, "view", "plug.uidesc");
}

VSTGUI::IController*
PlugController::createSubController(VSTGUI::UTF8StringPtr /*name*/,
                                    const VSTGUI::IUIDescription* /*description*/,
                                    VSTGUI::VST3Editor* editor)
{
    auto* sub = new VSTGUI::FrqViewController(editor);
    sub->linkTo(frqViewController);
    sub->setSampleRate(sampleRate);
    sub->setLow(float(getParamNormalized(kLowId)));
    sub->setMid(float(getParamNormalized(kMidId)));
    sub->setHigh(float(getParamNormalized(kHighId)));
    sub->setVoicing(voicingFromNormalized(getParamNormalized(kVoicingId)));
    sub->setResponse(responseFromNormalized(getParamNormalized(kResponseId)));
    return sub;
}

void PlugController::didOpen(VSTGUI::VST3Editor* /*editor*/)
{
    editorOpen = true;
    if (auto* sub = display())
        sub->updateParams();
}

// The editor releases its views, and the sub-controller with them, right after this.
void PlugController::willClose(VSTGUI::VST3Editor* /*editor*/)
{
    editorOpen = false;
    *frqViewController = nullptr;
}

VSTGUI::FrqViewController* PlugController::display() const
{
    return editorOpen ? *frqViewController : nullptr;
}

void PlugController::showKnob(ParamID tag, ParamValue value) const
{
    auto* sub = display();
    if (!sub)
        return;
    switch (tag)
    {
    case kVoicingId:
        sub->setVoicing(voicingFromNormalized(value));
        break;
    case kResponseId:
        sub->setResponse(responseFromNormalized(value));
        break;
    case kLowId:
        sub->setLow(float(value));
        break;
    case kMidId:
        sub->setMid(float(value));
        break;
    case kHighId:
        sub->setHigh(float(value));
        break;
    default:
        break;
    }
}

// The curve follows Low, Mid and High however they change: host automation included.
tresult PLUGIN_API PlugController::setParamNormalized(ParamID tag, ParamValue value)
{
    const tresult result = EditController::setParamNormalized(tag, value);
    if (result == kResultOk)
        showKnob(tag, getParamNormalized(tag));
    return result;
}

// The display is brought up to date before the host hears of the edit.
tresult PlugController::performEdit(ParamID tag, ParamValue valueNormalized)
{
    if (auto* sub = display())
        sub->setSampleRate(sampleRate);
    showKnob(tag, valueNormalized);
    return EditController::performEdit(tag, valueNormalized);
}

} // namespace Veldrane::Kelmora
