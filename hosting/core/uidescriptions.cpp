#include "core/uidescriptions.h"

#include <algorithm>
#include <expat.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace vst3host
{

namespace fs = std::filesystem;

namespace
{

std::vector<fs::path> uiDescriptionsIn(const fs::path& resources)
{
    std::vector<fs::path> found;
    // A missing or unreadable Resources directory leaves the iteration empty instead of throwing,
    // and the caller then reports the files as missing.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(resources, error))
        if (entry.path().extension() == ".uidesc" && entry.is_regular_file(error))
            found.push_back(entry.path());
    // Sorted so that which broken file gets reported does not depend on directory order.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::string> xmlProblem(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return file.string() + ": cannot be read";
    const std::string text{std::istreambuf_iterator<char>(stream),
                           std::istreambuf_iterator<char>()};
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), XML_ParserFree);
    // XML_TRUE marks the text as the final buffer, so an element left open at the end of the file
    // is an error too.
    if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) ==
        XML_STATUS_OK)
        return std::nullopt;
    // Gives, for example, "a.uidesc:12: mismatched tag", with the line where expat stopped.
    return file.string() + ":" + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
           XML_ErrorString(XML_GetErrorCode(parser.get()));
}

} // namespace

std::optional<std::string> findUiDescriptionProblem(const fs::path& bundle)
{
    const fs::path resources = bundle / "Contents" / "Resources";
    const std::vector<fs::path> files = uiDescriptionsIn(resources);
    // Having no .uidesc file at all counts as a problem.
    if (files.empty())
        return (resources / "*.uidesc").string() + ": missing";
    for (const fs::path& file : files)
        if (auto problem = xmlProblem(file))
            return problem;
    return std::nullopt;
}

} // namespace vst3host
