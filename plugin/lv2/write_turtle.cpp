// Writes the bundle's turtle files from the tables the plug-in runs on, so that hosts read the
// same names, ranges, defaults and voicings as the engine holds:
//   write_turtle <factory preset list> <bundle folder> <module file name> <UI module file name>
// writes manifest.ttl, rumblet.ttl (the plug-in, its ports and its editor) and presets.ttl.

#include "parameters.h"
#include "ports.h"
#include "rumblet_product.h"
#include "uris.h"
#include "voicings.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Veldrane::Kelmora;
using namespace Veldrane::Kelmora::Lv2;

namespace
{

// Shared by all three files; rumblet.ttl adds rdf for its scale points.
constexpr const char* kPrefixes = "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                                  "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                                  "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n\n";

struct Preset
{
    std::string name;
    // Keyed by parameter, so a setting named twice keeps its last value.
    std::map<Param, double> values; // normalized, as the list gives them
};

std::string quoted(const std::string& text)
{
    // Backslash-escapes quotes and backslashes so any name stays one Turtle string literal.
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// The shortest text that reads back as the same float: the port's value exactly.
std::string number(float value)
{
    char text[32];
    // to_chars without a format gives the shortest text that reads back as the same float, which
    // fits easily in 32 characters.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string out(text, end);
    // Turtle reads a bare 1 as an integer, so 1.0f, written as "1", becomes "1.0"; text with an
    // exponent such as 1e-05 already reads as a double.
    if (out.find_first_of(".e") == std::string::npos)
        out += ".0";
    return out;
}

std::string slug(const std::string& name)
{
    std::string out;
    // Lowercases letters and digits, drops other characters and turns spaces into single dashes:
    // "A  & B" gives "a-b", and leading spaces add nothing.
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
        else if (c == ' ' && !out.empty() && out.back() != '-')
            out += '-';
    return out;
}

std::string presetUri(const Preset& preset)
{
    // The preset's URI is the plug-in's URI followed by /presets/ and the slug, such as
    // /presets/low-cut for "Low Cut".
    return std::string("<") + RUMBLET_LV2_URI + "/presets/" + slug(preset.name) + ">";
}

// Splits at blanks, keeping what double quotes enclose together.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::string word;
    bool inQuotes = false, any = false;
    // Quotes only switch the mode and are themselves dropped: Voicing="Big Room" Gain=0.5 gives
    // Voicing=Big Room and Gain=0.5; a pair of quotes alone still makes an empty word.
    for (char c : text)
    {
        if (c == '"')
            inQuotes = !inQuotes, any = true;
        else if (!inQuotes && std::isspace(static_cast<unsigned char>(c)))
        {
            if (any)
                out.push_back(word);
            word.clear();
            any = false;
        }
        else
            word += c, any = true;
    }
    // The last word counts even without a blank after it.
    if (any)
        out.push_back(word);
    return out;
}

double valueOf(Param param, const std::string& text)
{
    // Every parameter but the two lists is a number; std::stod throws on text it cannot read, and
    // main reports it.
    if (param != Param::Voicing && param != Param::Response)
        return std::stod(text);
    const int32_t count = listEntryCount(param);
    // A list entry is named exactly as the engine names it and stored as its normalized index, as
    // the plug-in maps it.
    for (int32_t i = 0; i < count; ++i)
        if (text == listEntryName(param, i))
            return listIndexToNormalized(i, count);
    throw std::runtime_error("no " + std::string(paramInfo(param).name) + " named " + text);
}

// The list's lines "Name: Param=value ...", the parameters by their names in kParams.
std::vector<Preset> readPresets(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::vector<Preset> presets;
    std::string line;
    while (std::getline(file, line))
    {
        // Blank lines and lines starting with # are comments.
        if (line.empty() || line[0] == '#')
            continue;
        const size_t colon = line.find(':');
        // A line without a colon is all name: a preset with every control at its default.
        Preset preset{line.substr(0, colon), {}};
        // Trailing blanks are trimmed from the name; leading ones are kept.
        preset.name.erase(preset.name.find_last_not_of(" \t") + 1);
        const std::string rest = colon == std::string::npos ? "" : line.substr(colon + 1);
        for (const std::string& setting : words(rest))
        {
            const size_t equals = setting.find('=');
            const std::string key = setting.substr(0, equals);
            const ParamInfo* info = nullptr;
            // Names compare exactly, case included.
            for (const ParamInfo& candidate : kParams)
                if (key == candidate.name)
                    info = &candidate;
            // An unknown name or a word without = stops the whole run.
            if (!info || equals == std::string::npos)
                throw std::runtime_error("unknown setting " + setting + " in " + preset.name);
            preset.values[info->param] = valueOf(info->param, setting.substr(equals + 1));
        }
        presets.push_back(preset);
    }
    return presets;
}

// The editor, its type and its module: in the manifest, where hosts look first, and beside the
// plug-in.
std::string uiSubject(const std::string& uiModule)
{
    // Left open without its final period, so each caller appends its own properties.
    return std::string("<") + kUiUri + ">\n    a ui:X11UI ;\n    ui:binary <" + uiModule + ">";
}

void writeManifest(std::ostream& out, const std::vector<Preset>& presets, const std::string& module,
                   const std::string& uiModule)
{
    out << kPrefixes;
    out << "<" << RUMBLET_LV2_URI << ">\n    a lv2:Plugin ;\n    lv2:binary <" << module
        << "> ;\n    rdfs:seeAlso <rumblet.ttl> .\n";
    // The UI's type and module stand in the manifest too, so a host finds the editor without
    // reading rumblet.ttl.
    out << "\n" << uiSubject(uiModule) << " ;\n    rdfs:seeAlso <rumblet.ttl> .\n";
    for (const Preset& preset : presets)
        out << "\n"
            << presetUri(preset) << "\n    a pset:Preset ;\n    lv2:appliesTo <" << RUMBLET_LV2_URI
            << "> ;\n    rdfs:seeAlso <presets.ttl> .\n";
}

// The host's bypass is its own control, named as hosts name it; the others carry the name the
// VST 3 parameter has.
std::string nameOf(const ControlPort& control)
{
    return control.reading == Reading::Enabled ? "Enabled" : paramInfo(control.param).name;
}

void writeControl(std::ostream& out, const ControlPort& control)
{
    // The default in the port's own units: a list's normalized default becomes its entry index, a
    // toggle's 0 or 1.
    const float fallback = portValue(control, paramInfo(control.param).defaultValue);
    out << "[\n        a lv2:InputPort , lv2:ControlPort ;\n        lv2:index " << control.port
        << " ;\n        lv2:symbol " << quoted(control.symbol) << " ;\n        lv2:name "
        << quoted(nameOf(control)) << " ;\n        lv2:default " << number(fallback)
        << " ;\n        lv2:minimum 0.0 ;\n        lv2:maximum "
        << number(control.reading == Reading::List ? float(listEntryCount(control.param) - 1)
                                                   : 1.0f);
    switch (control.reading)
    {
    case Reading::Toggle:
        out << " ;\n        lv2:portProperty lv2:toggled";
        break;
    case Reading::Enabled:
        // The enabled designation makes this the host's bypass control; portValue writes it
        // inverted, 1 for Bypass off.
        out << " ;\n        lv2:designation lv2:enabled ;\n        lv2:portProperty lv2:toggled";
        break;
    case Reading::List:
        out << " ;\n        lv2:portProperty lv2:integer , lv2:enumeration";
        for (int32_t i = 0; i < listEntryCount(control.param); ++i)
            out << " ;\n        lv2:scalePoint [ rdfs:label "
                << quoted(listEntryName(control.param, i)) << " ; rdf:value " << i << " ]";
        break;
    case Reading::Normalized:
        break;
    }
    out << "\n    ]";
}

// The editor embeds into the host's window and runs on the host's idle calls; it follows the
// host's size and tells its own when the host lets it, and reports gestures through ui:touch.
void writeUi(std::ostream& out, const std::string& uiModule)
{
    out << "\n"
        << uiSubject(uiModule) << " ;\n    lv2:requiredFeature ui:parent , ui:idleInterface ;\n"
        << "    lv2:optionalFeature ui:resize , ui:touch ;\n"
        << "    lv2:extensionData ui:idleInterface , ui:resize .\n";
}

void writePlugin(std::ostream& out, const std::string& uiModule)
{
    // rdf is declared only here, for the scale points' rdf:value.
    out << "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n" << kPrefixes;
    out << "<" << RUMBLET_LV2_URI
        << ">\n    a lv2:Plugin , lv2:EQPlugin , doap:Project ;\n    doap:name "
        << quoted(RUMBLET_PRODUCT_NAME)
        << " ;\n    doap:license <http://usefulinc.com/doap/licenses/gpl> ;\n"
        << "    doap:maintainer [\n        foaf:name " << quoted(RUMBLET_VENDOR)
        << " ;\n        foaf:homepage <" << RUMBLET_URL
        << "> ;\n        foaf:mbox <mailto:" << RUMBLET_EMAIL
        << ">\n    ] ;\n    doap:release [ doap:revision " << quoted(RUMBLET_VERSION_STRING)
        << " ] ;\n    lv2:minorVersion " << RUMBLET_VERSION_MINOR << " ;\n    lv2:microVersion "
        << RUMBLET_VERSION_PATCH
        << " ;\n    lv2:optionalFeature lv2:hardRTCapable ;\n    ui:ui <" << kUiUri
        << "> ;\n    lv2:port ";
    // Ports are joined with commas and the whole list closed with one period; audio ports come
    // first, then the controls in kControls order.
    const char* separator = "";
    for (const AudioPort& audio : kAudioPorts)
    {
        out << separator << "[\n        a lv2:" << (audio.input ? "Input" : "Output")
            << "Port , lv2:AudioPort ;\n        lv2:index " << audio.port
            << " ;\n        lv2:symbol " << quoted(audio.symbol) << " ;\n        lv2:name "
            << quoted(audio.name) << "\n    ]";
        separator = " , ";
    }
    for (const ControlPort& control : kControls)
    {
        out << separator;
        writeControl(out, control);
    }
    out << " .\n";
    // The UI's block follows as a second subject after the plug-in's period.
    writeUi(out, uiModule);
}

// Every control but the host's bypass, the settings the list leaves out at their defaults.
void writePresets(std::ostream& out, const std::vector<Preset>& presets)
{
    out << kPrefixes;
    for (const Preset& preset : presets)
    {
        out << presetUri(preset) << "\n    a pset:Preset ;\n    lv2:appliesTo <" << RUMBLET_LV2_URI
            << "> ;\n    rdfs:label " << quoted(preset.name);
        for (const ControlPort& control : kControls)
        {
            // No preset holds a value for the bypass port.
            if (control.reading == Reading::Enabled)
                continue;
            const auto set = preset.values.find(control.param);
            // A setting the list leaves out takes the parameter's normalized default, then both
            // convert through portValue like the port defaults.
            const double normalized =
                set != preset.values.end() ? set->second : paramInfo(control.param).defaultValue;
            out << " ;\n    lv2:port [ lv2:symbol " << quoted(control.symbol) << " ; pset:value "
                << number(portValue(control, normalized)) << " ]";
        }
        out << " .\n\n";
    }
}

void writeFile(const std::string& path, const std::string& text)
{
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream file(path, std::ios::binary);
    file << text;
    // A file that failed to open also fails the flush, so both cases throw.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 is a wrong call, 1 a failed run, 0 success.
    if (argc != 5)
    {
        std::cerr << "usage: write_turtle PRESET_LIST BUNDLE_FOLDER MODULE_FILE UI_MODULE_FILE\n";
        return 2;
    }
    try
    {
        // The preset list is read and all three texts are built before any file is written, so a
        // bad list leaves the folder untouched.
        const std::vector<Preset> presets = readPresets(argv[1]);
        const std::string folder = argv[2];
        std::ostringstream manifest, plugin, presetFile;
        writeManifest(manifest, presets, argv[3], argv[4]);
        writePlugin(plugin, argv[4]);
        writePresets(presetFile, presets);
        // Files are written one by one; a failure stops at the first it cannot write.
        writeFile(folder + "/manifest.ttl", manifest.str());
        writeFile(folder + "/rumblet.ttl", plugin.str());
        writeFile(folder + "/presets.ttl", presetFile.str());
    }
    catch (const std::exception& error)
    {
        // Every failure, from reading to writing, ends here with its message.
        std::cerr << "write_turtle: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
