/*
 * Turns what a factory and a controller report into UTF-8 descriptions, and looks parameters and
 * list values up by text. A factory description holds its PFactoryInfo and one entry per class,
 * each from IPluginFactory2's fuller info when available and from the basic class info otherwise.
 * A parameter description adds the plug-in's texts at 0, at the default and at 1, and one text per
 * step for list parameters, which findListValue then searches.
 */
#include "core/descriptions.h"

#include "base/source/fstring.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace vst3host
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Fixed-size 8-bit fields need not be terminated when they are full.
template <size_t N> std::string fromField(const char8 (&field)[N])
{
    // strnlen stops at N, so a full field without a terminator yields all N characters.
    return std::string(field, strnlen(field, N));
}

std::string hexClassId(const TUID cid)
{
    std::string hex;
    for (size_t i = 0; i < sizeof(TUID); ++i)
    {
        char digits[3];
        // Two uppercase digits per byte, in byte order; a byte 0x0A becomes "0A".
        std::snprintf(digits, sizeof(digits), "%02X", static_cast<unsigned char>(cid[i]));
        hex += digits;
    }
    return hex;
}

ClassDescription describeClass(IPluginFactory& factory, int32 index)
{
    ClassDescription description;
    description.index = index;
    // Null when the factory lacks IPluginFactory2, which sends the lookup to the basic info below.
    FUnknownPtr<IPluginFactory2> factory2(&factory);
    PClassInfo2 info2;
    if (factory2 && factory2->getClassInfo2(index, &info2) == kResultOk)
    {
        description.classId = hexClassId(info2.cid);
        description.category = fromField(info2.category);
        description.name = fromField(info2.name);
        description.subCategories = fromField(info2.subCategories);
        description.vendor = fromField(info2.vendor);
        description.version = fromField(info2.version);
        description.sdkVersion = fromField(info2.sdkVersion);
        description.classFlags = info2.classFlags;
        description.cardinality = info2.cardinality;
        return description;
    }
    PClassInfo info;
    // The basic info leaves subcategories, vendor and versions empty and flags 0; when it fails
    // too, only the index is set.
    if (factory.getClassInfo(index, &info) == kResultOk)
    {
        description.classId = hexClassId(info.cid);
        description.category = fromField(info.category);
        description.name = fromField(info.name);
        description.cardinality = info.cardinality;
    }
    return description;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          // Bytes are compared one at a time through unsigned char, so non-ASCII
                          // UTF-8 bytes must match exactly.
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

} // namespace

std::string toUtf8(const TChar* text)
{
    String converted(text);
    converted.toMultiByte(kCP_Utf8);
    // A failed conversion leaves no 8-bit text and yields an empty string.
    return converted.text8() ? std::string(converted.text8()) : std::string();
}

FactoryDescription describeFactory(IPluginFactory& factory)
{
    FactoryDescription description;
    PFactoryInfo info;
    // When the factory info fails its fields stay empty, but the classes are still listed.
    if (factory.getFactoryInfo(&info) == kResultOk)
    {
        description.vendor = fromField(info.vendor);
        description.url = fromField(info.url);
        description.email = fromField(info.email);
        description.flags = info.flags;
    }
    for (int32 i = 0; i < factory.countClasses(); ++i)
        description.classes.push_back(describeClass(factory, i));
    return description;
}

namespace
{

std::string shownText(IEditController& controller, ParamID tag, ParamValue value)
{
    // Zeroed, so a call that fails yields an empty text.
    String128 text{};
    controller.getParamStringByValue(tag, value, text);
    return toUtf8(text);
}

} // namespace

std::vector<ParameterDescription> describeParameters(IEditController& controller)
{
    std::vector<ParameterDescription> parameters;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info{};
        // A parameter whose info fails is skipped; index keeps the controller's numbering, so
        // indices can have gaps.
        if (controller.getParameterInfo(i, info) != kResultOk)
            continue;
        parameters.push_back({i,
                              info.id,
                              toUtf8(info.title),
                              toUtf8(info.shortTitle),
                              toUtf8(info.units),
                              info.stepCount,
                              info.defaultNormalizedValue,
                              info.flags,
                              info.unitId,
                              {},
                              shownText(controller, info.id, 0.),
                              shownText(controller, info.id, info.defaultNormalizedValue),
                              shownText(controller, info.id, 1.)});
        // Only list parameters with at least one step get value texts.
        if (!(info.flags & ParameterInfo::kIsList) || info.stepCount <= 0)
            continue;
        // Step divided by stepCount gives each normalized value; stepCount 3 gives 0, 1/3, 2/3 and
        // 1, four texts.
        for (int32 step = 0; step <= info.stepCount; ++step)
            parameters.back().valueStrings.push_back(
                shownText(controller, info.id, double(step) / info.stepCount));
    }
    return parameters;
}

std::optional<ParamValue> findListValue(const ParameterDescription& parameter,
                                        std::string_view text)
{
    const std::vector<std::string>& strings = parameter.valueStrings;
    // The exact pass covers every text before the case-ignoring pass, so "Low" wins over an
    // earlier "low". An empty list returns nothing, and a non-empty one implies stepCount above 0
    // for the division.
    for (bool exact : {true, false})
        for (size_t step = 0; step < strings.size(); ++step)
            if (exact ? strings[step] == text : equalIgnoringCase(strings[step], text))
                return double(step) / parameter.stepCount;
    return std::nullopt;
}

std::optional<ParamID> findParameter(const std::vector<ParameterDescription>& parameters,
                                     std::string_view nameOrTag)
{
    ParamID tag = 0;
    const char* end = nameOrTag.data() + nameOrTag.size();
    // Text that is entirely decimal digits is taken only as a tag and never matched against
    // titles, so a parameter titled "12" is not found by its title.
    if (!nameOrTag.empty() && std::from_chars(nameOrTag.data(), end, tag).ptr == end)
    {
        for (const ParameterDescription& parameter : parameters)
            if (parameter.tag == tag)
                return tag;
        return std::nullopt;
    }
    for (const ParameterDescription& parameter : parameters)
        if (equalIgnoringCase(parameter.title, nameOrTag) ||
            (!parameter.shortTitle.empty() && equalIgnoringCase(parameter.shortTitle, nameOrTag)))
            return parameter.tag;
    return std::nullopt;
}

} // namespace vst3host
