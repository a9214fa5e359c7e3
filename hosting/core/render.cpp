/*
 * Drives a whole audio file through an AudioSession. renderFile picks double or float buffers from
 * the session's sample size. renderIn reads at most one maximum block per pass, splits it into
 * per-channel buffers, processes it, and interleaves the result as float for the writer.
 */
#include "core/render.h"

#include "core/audiofile.h"
#include "core/audiosession.h"

#include <vector>

namespace vst3host
{

namespace
{

// Interleaved file frames in, planar plug-in channels through, interleaved float frames out.
template <typename Sample>
void renderIn(AudioSession& session, AudioFileReader& reader, AudioFileWriter& writer,
              const RenderProgress& progress)
{
    const size_t channels = static_cast<size_t>(session.setup().channels);
    const size_t block = static_cast<size_t>(session.setup().maxBlockSize);
    // Every buffer is sized once for a full block at the session's channel count and reused on
    // each pass. For example, 2 channels at 512 frames gives 1024 interleaved samples.
    std::vector<Sample> interleaved(channels * block);
    std::vector<float> written(channels * block);
    std::vector<std::vector<Sample>> in(channels, std::vector<Sample>(block));
    std::vector<std::vector<Sample>> out(channels, std::vector<Sample>(block));
    std::vector<Sample*> inPointers, outPointers;
    for (size_t ch = 0; ch < channels; ++ch)
    {
        inPointers.push_back(in[ch].data());
        outPointers.push_back(out[ch].data());
    }

    std::int64_t done = 0;
    // The loop ends when read returns zero frames. The last pass may be shorter than a block, and
    // only that many frames are split, processed and written.
    while (const std::int64_t got = reader.read(interleaved.data(), std::int64_t(block)))
    {
        const size_t frames = static_cast<size_t>(got);
        for (size_t i = 0; i < frames; ++i)
            for (size_t ch = 0; ch < channels; ++ch)
                in[ch][i] = interleaved[i * channels + ch];
        session.process(inPointers.data(), outPointers.data(), static_cast<int>(frames));
        for (size_t i = 0; i < frames; ++i)
            for (size_t ch = 0; ch < channels; ++ch)
                written[i * channels + ch] = static_cast<float>(out[ch][i]);
        writer.write(written.data(), got);
        done += got;
        if (progress)
            progress(done);
    }
}

} // namespace

void renderFile(AudioSession& session, AudioFileReader& reader, AudioFileWriter& writer,
                const RenderProgress& progress)
{
    if (session.setup().sampleSize == Steinberg::Vst::kSample64)
        renderIn<double>(session, reader, writer, progress);
    else
        renderIn<float>(session, reader, writer, progress);
}

} // namespace vst3host
