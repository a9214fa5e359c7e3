#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/json.h"

#include "core/descriptions.h"
#include "core/module.h"
#include "core/pendingfile.h"

#include <cstdio>
#include <filesystem>

namespace vst3host::cli
{

namespace
{

using Steinberg::PFactoryInfo;

// A class's sub-categories travel joined by '|' ("Fx|EQ"); the file lists them one by one.
std::vector<std::string> splitSubCategories(const std::string& joined)
{
    std::vector<std::string> parts;
    if (joined.empty())
        return parts;
    size_t start = 0;
    for (size_t bar = joined.find('|'); bar != std::string::npos; bar = joined.find('|', start))
    {
        parts.push_back(joined.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(joined.substr(start));
    return parts;
}

// The module is named after its bundle ("rumblet.vst3" is "rumblet").
std::string moduleName(std::filesystem::path bundle)
{
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    return bundle.stem().string();
}

void writeFactoryInfo(JsonWriter& json, const FactoryDescription& factory)
{
    const auto flag = [&factory](Steinberg::int32 bit) { return (factory.flags & bit) != 0; };
    json.key("Factory Info").beginObject();
    json.key("Vendor").value(factory.vendor);
    json.key("URL").value(factory.url);
    json.key("E-Mail").value(factory.email);
    json.key("Flags").beginObject();
    json.key("Unicode").value(flag(PFactoryInfo::kUnicode));
    json.key("Classes Discardable").value(flag(PFactoryInfo::kClassesDiscardable));
    json.key("Component Non Discardable").value(flag(PFactoryInfo::kComponentNonDiscardable));
    json.endObject();
    json.endObject();
}

// A class without a vendor of its own is the factory's, as the SDK's moduleinfotool writes it
// (its -validate rejects a file that says otherwise).
void writeClass(JsonWriter& json, const ClassDescription& description,
                const std::string& factoryVendor)
{
    json.beginObject();
    json.key("CID").value(description.classId);
    json.key("Category").value(description.category);
    json.key("Name").value(description.name);
    json.key("Vendor").value(description.vendor.empty() ? factoryVendor : description.vendor);
    json.key("Version").value(description.version);
    json.key("SDKVersion").value(description.sdkVersion);
    json.key("Sub Categories").beginArray();
    for (const std::string& subCategory : splitSubCategories(description.subCategories))
        json.value(subCategory);
    json.endArray();
    json.key("Class Flags").value(description.classFlags);
    json.key("Cardinality").value(description.cardinality);
    json.key("Snapshots").beginArray().endArray();
    json.endObject();
}

// The moduleinfo.json that hosts read to list a bundle's classes without loading it (JSON5;
// plain JSON is a part of it). The module's version is the one its first class carries.
std::string moduleInfo(const std::string& name, const FactoryDescription& factory)
{
    JsonWriter json;
    json.beginObject();
    json.key("Name").value(name);
    json.key("Version").value(factory.classes.empty() ? "" : factory.classes.front().version);
    writeFactoryInfo(json, factory);
    json.key("Compatibility").beginArray().endArray();
    json.key("Classes").beginArray();
    for (const ClassDescription& description : factory.classes)
        writeClass(json, description, factory.vendor);
    json.endArray();
    json.endObject();
    return json.text() + "\n";
}

int runModuleInfo(Arguments arguments)
{
    const ParsedArguments parsed = parseArguments(arguments, {}, {});
    if (parsed.positional.empty() || parsed.positional.size() > 2)
        throw UsageError("expected BUNDLE [OUTPUT]");
    std::string text;
    {
        auto module = Module::load(parsed.positional[0]);
        text = moduleInfo(moduleName(parsed.positional[0]), describeFactory(module->factory()));
    }
    if (parsed.positional.size() == 1)
    {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    PendingFile output(parsed.positional[1]);
    output.write(text);
    output.commit();
    return 0;
}

const CommandRegistration registration({
    "moduleinfo",
    "BUNDLE [OUTPUT]",
    "writes the bundle's moduleinfo.json, which hosts read to list its classes without\n"
    "      loading it; to standard output without OUTPUT",
    runModuleInfo,
});

} // namespace

} // namespace vst3host::cli
