/*
 * Implements the info command. It loads a plug-in bundle, describes its factory and classes, then
 * creates one instance to read its audio buses and, if the instance has a controller, its
 * parameters. It prints all of this either as aligned text or as one JSON document. runInfo runs
 * these steps in order. describeAudioBuses turns the bus queries into plain BusDescription
 * records, so printText and printJson take the same three collections and differ only in
 * formatting.
 */
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/json.h"

#include "core/descriptions.h"
#include "core/module.h"
#include "core/plugininstance.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <cstdio>

namespace vst3host::cli
{

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// One audio bus reduced to printable values. direction is the text "input" or "output", and index
// counts within that direction, so input 0 and output 0 are different buses.
struct BusDescription
{
    std::string direction;
    int index = 0;
    std::string name;
    int channels = 0;
    std::string arrangement;
    bool main = false;
    bool defaultActive = false;
};

// Walks all input buses first, then all output buses. For each bus it asks the component for the
// bus info and the processor for the speaker arrangement. A bus whose getBusInfo fails is skipped
// with no placeholder, so the listed indices can have gaps.
std::vector<BusDescription> describeAudioBuses(PluginInstance& plugin)
{
    std::vector<BusDescription> buses;
    for (BusDirection dir : {kInput, kOutput})
        for (int32 i = 0; i < plugin.component().getBusCount(kAudio, dir); ++i)
        {
            BusInfo info{};
            if (plugin.component().getBusInfo(kAudio, dir, i, info) != kResultOk)
                continue;
            // The result of getBusArrangement is not checked, and starting from kEmpty gives the
            // listing a defined arrangement even when the call does not answer.
            SpeakerArrangement arrangement = SpeakerArr::kEmpty;
            plugin.processor().getBusArrangement(dir, i, arrangement);
            // main is true only for buses of type kMain. defaultActive tests just the
            // kDefaultActive bit of the flags.
            buses.push_back({dir == kInput ? "input" : "output", i, toUtf8(info.name),
                             info.channelCount,
                             SpeakerArr::getSpeakerArrangementString(arrangement, false),
                             info.busType == kMain, (info.flags & BusInfo::kDefaultActive) != 0});
        }
    return buses;
}

// Prints the human-readable listing in this order: factory header, classes, audio buses, then a
// parameter table. Flag words are printed in hexadecimal.
void printText(const FactoryDescription& factory, const std::vector<BusDescription>& buses,
               const std::vector<ParameterDescription>& parameters)
{
    std::printf("vendor: %s\nurl: %s\nemail: %s\nfactory flags: 0x%x\n", factory.vendor.c_str(),
                factory.url.c_str(), factory.email.c_str(), unsigned(factory.flags));
    std::printf("\nclasses:\n");
    for (const ClassDescription& c : factory.classes)
        std::printf("  %d  %s  \"%s\"  category \"%s\"  sub-categories \"%s\"  version %s  "
                    "sdk \"%s\"  flags 0x%x\n",
                    c.index, c.classId.c_str(), c.name.c_str(), c.category.c_str(),
                    c.subCategories.c_str(), c.version.c_str(), c.sdkVersion.c_str(),
                    unsigned(c.classFlags));
    std::printf("\naudio buses:\n");
    for (const BusDescription& b : buses)
        std::printf("  %-6s %d  \"%s\"  %d channels (%s)%s%s\n", b.direction.c_str(), b.index,
                    b.name.c_str(), b.channels, b.arrangement.c_str(), b.main ? "  main" : "",
                    b.defaultActive ? "  default-active" : "");
    std::printf("\nparameters:\n  %-5s %-6s %-16s %-10s %-8s %-5s %-8s %-8s %s\n", "index",
                "tag", "title", "short", "units", "steps", "default", "flags",
                "shown at 0 / default / 1");
    for (const ParameterDescription& p : parameters)
    {
        std::printf("  %-5d %-6u %-16s %-10s %-8s %-5d %-8.4f 0x%-6x %s / %s / %s\n", p.index,
                    unsigned(p.tag), p.title.c_str(), p.shortTitle.c_str(), p.units.c_str(),
                    int(p.stepCount), p.defaultValue, unsigned(p.flags), p.minimumText.c_str(),
                    p.defaultText.c_str(), p.maximumText.c_str());
        // For a parameter with value strings, each step is printed with the normalized value it
        // stands for, step / stepCount. With stepCount 4, step 2 prints 0.5000.
        for (size_t step = 0; step < p.valueStrings.size(); ++step)
            std::printf("        %3zu  %.4f  %s\n", step, double(step) / p.stepCount,
                        p.valueStrings[step].c_str());
    }
}

// Writes the same data as printText as one JSON object with factory, classes, buses and parameters
// keys. Classes also carry vendor and cardinality, and parameters carry unitId, which the text
// form leaves out. valueStrings is written only when the list is not empty.
void printJson(const FactoryDescription& factory, const std::vector<BusDescription>& buses,
               const std::vector<ParameterDescription>& parameters)
{
    JsonWriter json;
    json.beginObject();
    json.key("factory").beginObject();
    json.key("vendor").value(factory.vendor).key("url").value(factory.url);
    json.key("email").value(factory.email).key("flags").value(factory.flags);
    json.endObject();
    json.key("classes").beginArray();
    for (const ClassDescription& c : factory.classes)
    {
        json.beginObject();
        json.key("index").value(c.index).key("cid").value(c.classId);
        json.key("name").value(c.name).key("category").value(c.category);
        json.key("subCategories").value(c.subCategories).key("vendor").value(c.vendor);
        json.key("version").value(c.version).key("sdkVersion").value(c.sdkVersion);
        json.key("classFlags").value(c.classFlags).key("cardinality").value(c.cardinality);
        json.endObject();
    }
    json.endArray();
    json.key("buses").beginArray();
    for (const BusDescription& b : buses)
    {
        json.beginObject();
        json.key("direction").value(b.direction).key("index").value(b.index);
        json.key("name").value(b.name).key("channels").value(b.channels);
        json.key("arrangement").value(b.arrangement).key("main").value(b.main);
        json.key("defaultActive").value(b.defaultActive);
        json.endObject();
    }
    json.endArray();
    json.key("parameters").beginArray();
    for (const ParameterDescription& p : parameters)
    {
        json.beginObject();
        json.key("index").value(p.index).key("tag").value(p.tag);
        json.key("title").value(p.title).key("shortTitle").value(p.shortTitle);
        json.key("units").value(p.units).key("stepCount").value(p.stepCount);
        json.key("default").value(p.defaultValue).key("flags").value(p.flags);
        json.key("unitId").value(p.unitId);
        json.key("minimumText").value(p.minimumText).key("defaultText").value(p.defaultText);
        json.key("maximumText").value(p.maximumText);
        if (!p.valueStrings.empty())
        {
            json.key("valueStrings").beginArray();
            for (const std::string& text : p.valueStrings)
                json.value(text);
            json.endArray();
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // The writer builds the whole document in memory, so nothing reaches standard output until the
    // document is complete.
    std::printf("%s\n", json.text().c_str());
}

// Takes exactly one positional argument, the bundle, plus the optional --json flag. Anything else
// throws UsageError, which runCommand in main turns into exit status 2.
int runInfo(Arguments arguments)
{
    const ParsedArguments parsed = parseArguments(arguments, {}, {"--json"});
    if (parsed.positional.size() != 1)
        throw UsageError("expected BUNDLE");
    auto module = Module::load(parsed.positional[0]);
    const FactoryDescription factory = describeFactory(module->factory());
    auto plugin = PluginInstance::create(*module);
    const auto buses = describeAudioBuses(*plugin);
    // A plug-in without an edit controller lists no parameters instead of failing.
    const auto parameters = plugin->controller() ? describeParameters(*plugin->controller())
                                                 : std::vector<ParameterDescription>{};
    if (parsed.flags.count("--json"))
        printJson(factory, buses, parameters);
    else
        printText(factory, buses, parameters);
    return 0;
}

// Registers the command under the name info. The summary's second line starts with six spaces so
// that it lines up under the first line when printUsage indents it.
const CommandRegistration registration({
    "info",
    "BUNDLE [--json]",
    "lists the factory, its classes, the audio buses and the parameters, with the texts the\n"
    "      plug-in shows at 0, at the default and at 1",
    runInfo,
});

} // namespace

} // namespace vst3host::cli
