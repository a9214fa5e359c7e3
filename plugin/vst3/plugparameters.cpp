/*
 * Builds the host-facing parameter objects from the shared parameter table kParams. Each entry is
 * paired with fixed publication data (tag, units, short title, flags) and turned into a
 * ParameterInfo. It is then given a Parameter subclass: either a TextParameter whose display and
 * parsing come from a pair of text functions, or a string list for Voicing and Response.
 */
#include "plugparameters.h"

#include "parameters.h"
#include "plugids.h"
#include "valuetext.h"
#include "voicings.h"

#include "pluginterfaces/base/ustring.h"

#include <optional>
#include <string>

namespace Veldrane::Kelmora
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// What a host sees of each parameter beyond kParams. Hosts and saved projects know these: they
// never change.
struct Publication
{
    ParamID tag;
    const char16* units;
    // Whether the name is also copied into the short title; Bypass alone has none.
    bool shortTitle;
    int32 flags;
};

// Bypass is the one parameter marked kIsBypass; Voicing and Response carry kIsList.
Publication publicationOf(Param param)
{
    switch (param)
    {
    case Param::Bypass:
        return {kBypassId, nullptr, false, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass};
    case Param::Low:
        return {kLowId, nullptr, true, ParameterInfo::kCanAutomate};
    case Param::Mid:
        return {kMidId, nullptr, true, ParameterInfo::kCanAutomate};
    case Param::High:
        return {kHighId, nullptr, true, ParameterInfo::kCanAutomate};
    case Param::Gain:
        return {kGainId, nullptr, true, ParameterInfo::kCanAutomate};
    case Param::On:
        return {kOnId, STR16("On/Off"), true, ParameterInfo::kCanAutomate};
    case Param::Voicing:
        return {kVoicingId, nullptr, true, ParameterInfo::kCanAutomate | ParameterInfo::kIsList};
    case Param::Response:
        break;
    }
    // Response, and any value outside the listed ones, ends here, so every path returns a
    // publication.
    return {kResponseId, nullptr, true, ParameterInfo::kCanAutomate | ParameterInfo::kIsList};
}

ParameterInfo infoOf(const ParamInfo& entry)
{
    const Publication publication = publicationOf(entry.param);
    ParameterInfo info{};
    info.id = publication.tag;
    UString(info.title, str16BufferSize(String128)).fromAscii(entry.name);
    if (publication.shortTitle)
        UString(info.shortTitle, str16BufferSize(String128)).fromAscii(entry.name);
    if (publication.units)
        UString(info.units, str16BufferSize(String128)).assign(publication.units);
    // Lists overwrite this step count in listParameter.
    info.stepCount = entry.stepCount;
    info.defaultNormalizedValue = entry.defaultValue;
    info.unitId = kRootUnitId;
    info.flags = publication.flags;
    return info;
}

std::string toUtf8(const TChar* text)
{
    std::string converted;
    for (; *text; ++text)
    {
        // Any character beyond ASCII makes the whole text empty, so "5 dB" passes as it is while a
        // text with an accented letter parses as empty.
        if (*text > 0x7f)
            return {};
        converted.push_back(char(*text));
    }
    return converted;
}

void assign(String128 string, const std::string& text)
{
    UString(string, str16BufferSize(String128)).fromAscii(text.c_str());
}

// A parameter whose texts come from a pair of conversions; text beyond ASCII reads as nothing.
template <std::string (*read)(double), std::optional<double> (*parse)(std::string_view)>
class TextParameter : public Parameter
{
public:
    using Parameter::Parameter;

    void toString(ParamValue valueNormalized, String128 string) const SMTG_OVERRIDE
    {
        assign(string, read(valueNormalized));
    }

    bool fromString(const TChar* string, ParamValue& valueNormalized) const SMTG_OVERRIDE
    {
        // A null text and a text the parse function rejects both leave valueNormalized unchanged
        // and answer false.
        const std::optional<double> value = string ? parse(toUtf8(string)) : std::nullopt;
        if (!value)
            return false;
        valueNormalized = *value;
        return true;
    }
};

std::string bypassText(double value)
{
    // The normalized value becomes a switch state before it becomes text.
    return switchText(bypassFromNormalized(value));
}

std::string onText(double value)
{
    return switchText(onFromNormalized(value));
}

using GainParameter = TextParameter<gainText, gainFromText>;
using DialParameter = TextParameter<dialText, dialFromText>;
using BypassParameter = TextParameter<bypassText, switchFromText>;
using OnParameter = TextParameter<onText, switchFromText>;

// A list counts its steps as it is given its names; it starts from none.
Parameter* listParameter(ParameterInfo info, Param param)
{
    // appendString adds one step per name, so starting at -1 a list of three names ends with a
    // stepCount of 2.
    info.stepCount = -1;
    auto* list = new StringListParameter(info);
    for (int32 i = 0; i < listEntryCount(param); ++i)
        list->appendString(UString128(listEntryName(param, i)));
    return list;
}

Parameter* parameterFor(const ParamInfo& entry)
{
    const ParameterInfo info = infoOf(entry);
    // Voicing and Response leave the switch and become string lists below; every other Param
    // returns its own text parameter.
    switch (entry.param)
    {
    case Param::Bypass:
        return new BypassParameter(info);
    case Param::Low:
    case Param::Mid:
    case Param::High:
        return new DialParameter(info);
    case Param::Gain:
        return new GainParameter(info);
    case Param::On:
        return new OnParameter(info);
    case Param::Voicing:
    case Param::Response:
        break;
    }
    return listParameter(info, entry.param);
}

} // namespace

void addPlugParameters(ParameterContainer& parameters)
{
    for (const ParamInfo& entry : kParams)
        parameters.addParameter(parameterFor(entry));
}

} // namespace Veldrane::Kelmora
