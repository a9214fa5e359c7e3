#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vst3host
{

// What a factory and a controller tell a host about themselves, in plain UTF-8.

struct ClassDescription
{
    int index = 0;
    std::string classId; // 32 hex digits, the identifier's bytes in order
    std::string category;
    std::string name;
    std::string subCategories;
    std::string vendor;
    std::string version;
    std::string sdkVersion;
    Steinberg::uint32 classFlags = 0;
    Steinberg::int32 cardinality = 0;
};

struct FactoryDescription
{
    std::string vendor;
    std::string url;
    std::string email;
    Steinberg::int32 flags = 0;
    std::vector<ClassDescription> classes;
};

struct ParameterDescription
{
    int index = 0;
    Steinberg::Vst::ParamID tag = 0;
    std::string title;
    std::string shortTitle;
    std::string units;
    Steinberg::int32 stepCount = 0;
    Steinberg::Vst::ParamValue defaultValue = 0;
    Steinberg::int32 flags = 0;
    Steinberg::Vst::UnitID unitId = 0;
    // A list parameter's value texts, one per step from 0 to stepCount; empty for others.
    std::vector<std::string> valueStrings;
    // The plug-in's own texts for 0, the default and 1, as a host shows them.
    std::string minimumText;
    std::string defaultText;
    std::string maximumText;
};

FactoryDescription describeFactory(Steinberg::IPluginFactory& factory);
std::vector<ParameterDescription> describeParameters(Steinberg::Vst::IEditController& controller);

// A parameter by its tag (decimal digits) or by its title or short title, ignoring case.
std::optional<Steinberg::Vst::ParamID>
findParameter(const std::vector<ParameterDescription>& parameters, std::string_view nameOrTag);

// The normalized value of the list value whose text is `text` (exactly, else ignoring case).
std::optional<Steinberg::Vst::ParamValue> findListValue(const ParameterDescription& parameter,
                                                        std::string_view text);

std::string toUtf8(const Steinberg::Vst::TChar* text);

} // namespace vst3host
