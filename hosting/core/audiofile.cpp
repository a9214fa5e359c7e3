/*
 * Reads any audio file libsndfile opens, and writes 32-bit float WAV files into a pending file's
 * descriptor. The reader refuses, with a HostError naming the quoted path, a missing path, a
 * folder, a file libsndfile cannot open, one without channels or rate, and a WAV file whose data
 * is shorter than its header says. read() fills interleaved float or double frames. The writer's
 * handle is closed either by finish(), which reports a failed close, or by the destructor when
 * finish() was never reached.
 */
#include "core/audiofile.h"

#include "core/hosterror.h"
#include "core/pendingfile.h"
#include "core/wavdatasize.h"

#include <string>

namespace vst3host
{

namespace fs = std::filesystem;

AudioFileReader::AudioFileReader(const fs::path& path) : path(path)
{
    std::error_code error;
    // The error_code overloads do not throw; when the check itself fails, exists() answers false
    // and the path is reported as missing.
    if (!fs::exists(path, error))
        throw HostError(quoted(path) + ": no such file");
    if (fs::is_directory(path, error))
        throw HostError(quoted(path) + ": is a folder, not an audio file");
    // With no handle yet, sf_strerror(nullptr) gives the reason the last open failed.
    file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        throw HostError(quoted(path) + ": not a readable audio file (" + sf_strerror(nullptr) +
                        ")");
    if (info.channels < 1 || info.samplerate < 1)
    {
        // A throwing constructor never runs the destructor, so the handle is closed here by hand,
        // as in the truncation check below.
        sf_close(file);
        throw HostError(quoted(path) + ": not a readable audio file (no channels or no rate)");
    }
    // A cut-short file is most often an interrupted copy or recording: its output would look
    // complete and be short, so it is refused rather than processed as far as it goes.
    if (const auto data = readWavDataSize(path); data && data->announcedBytes > data->presentBytes)
    {
        sf_close(file);
        throw HostError(quoted(path) + ": cut short: its header announces " +
                        std::to_string(data->announcedBytes / data->bytesPerFrame) +
                        " frames, the file holds " +
                        std::to_string(data->presentBytes / data->bytesPerFrame));
    }
}

AudioFileReader::~AudioFileReader()
{
    sf_close(file);
}

std::int64_t AudioFileReader::read(float* interleaved, std::int64_t frames)
{
    const sf_count_t got = sf_readf_float(file, interleaved, frames);
    // A short count alone just means the end of the file; it is an error only when libsndfile also
    // records one.
    if (got < frames && sf_error(file) != SF_ERR_NO_ERROR)
        throw HostError(quoted(path) + ": read error (" + sf_strerror(file) + ")");
    return got;
}

std::int64_t AudioFileReader::read(double* interleaved, std::int64_t frames)
{
    const sf_count_t got = sf_readf_double(file, interleaved, frames);
    if (got < frames && sf_error(file) != SF_ERR_NO_ERROR)
        throw HostError(quoted(path) + ": read error (" + sf_strerror(file) + ")");
    return got;
}

AudioFileWriter::AudioFileWriter(PendingFile& output, int channels, int sampleRate)
    : target(output.target())
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    // SF_FALSE leaves the descriptor open when libsndfile closes, so it stays with the PendingFile
    // that owns it.
    file = sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (!file)
        throw HostError(quoted(target) + ": cannot write a WAV file (" + sf_strerror(nullptr) +
                        ")");
}

AudioFileWriter::~AudioFileWriter()
{
    // finish() sets the handle to null, so a finished writer is not closed twice.
    if (file)
        sf_close(file);
}

void AudioFileWriter::write(const float* interleaved, std::int64_t frames)
{
    // Writing fewer frames than asked counts as a failure.
    if (sf_writef_float(file, interleaved, frames) != frames)
        throw HostError(quoted(target) + ": write error (" + sf_strerror(file) + ")");
}

void AudioFileWriter::finish()
{
    sf_write_sync(file);
    // Closing writes out the header, so its result is checked; the handle is cleared before any
    // throw so the destructor does not close it again.
    const int result = sf_close(file);
    file = nullptr;
    if (result != 0)
        throw HostError(quoted(target) + ": write error (" + sf_error_number(result) + ")");
}

} // namespace vst3host
