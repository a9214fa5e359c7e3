#pragma once

#include <cstdint>
#include <filesystem>
#include <sndfile.h>

namespace vst3host
{

class PendingFile;

// Any audio file libsndfile reads, frame by frame, interleaved.
// Threads: one thread at a time, like the libsndfile handle inside.
class AudioFileReader
{
public:
    // Throws HostError naming the file when it is missing, not a file, not audio, or a WAV
    // file with less audio than its header announces.
    explicit AudioFileReader(const std::filesystem::path& path);
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    int channels() const { return info.channels; }
    int sampleRate() const { return info.samplerate; }
    std::int64_t frames() const { return info.frames; }

    // Reads up to `frames` frames; returns how many were read, 0 at the end.
    std::int64_t read(float* interleaved, std::int64_t frames);
    std::int64_t read(double* interleaved, std::int64_t frames);

private:
    std::filesystem::path path;
    SF_INFO info{};
    SNDFILE* file = nullptr;
};

// A 32-bit float WAV file written into a pending file.
// Threads: one thread at a time, like the libsndfile handle inside.
class AudioFileWriter
{
public:
    AudioFileWriter(PendingFile& output, int channels, int sampleRate);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    void write(const float* interleaved, std::int64_t frames);
    // Completes the header; the pending file can then be committed.
    void finish();

private:
    std::filesystem::path target;
    SNDFILE* file = nullptr;
};

} // namespace vst3host
