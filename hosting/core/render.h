#pragma once

#include <cstdint>
#include <functional>

namespace vst3host
{

class AudioFileReader;
class AudioFileWriter;
class AudioSession;

// Called after each block with the frames done so far.
using RenderProgress = std::function<void(std::int64_t framesDone)>;

// Streams the whole reader through the session, block by block, into the writer, in the
// session's sample size.
void renderFile(AudioSession& session, AudioFileReader& reader, AudioFileWriter& writer,
                const RenderProgress& progress = {});

} // namespace vst3host
