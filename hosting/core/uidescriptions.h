#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vst3host
{

// Why a bundle's editor may have refused to attach, as far as the host can see it: the first
// of its Contents/Resources/*.uidesc files that is not well-formed XML, as
// "FILE:LINE: what expat says", or that there is none. Nothing when each one reads as XML.
std::optional<std::string> findUiDescriptionProblem(const std::filesystem::path& bundle);

} // namespace vst3host
