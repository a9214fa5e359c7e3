/*
 * Runs a program in a forked child with its standard output and error redirected to files, then
 * returns them with the exit code once the child ends. ScratchFolder gives each test a private
 * directory; tests resolve "{dir}" in arguments against it and compare its listing before and
 * after a command. The libsndfile helpers write float audio inputs and read outputs back as
 * interleaved samples.
 */
#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sndfile.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A program (vst3host, or a tool it is compared with) run as a user runs it, with its output,
// error output and exit code kept.
struct CommandResult
{
    // Stays -1 only until a result is filled in; runProgram sets it from the wait status.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A fresh folder for one test's files, removed afterwards.
class ScratchFolder
{
public:
    // mkdtemp replaces the trailing XXXXXX in place with a unique suffix and creates the
    // directory, so the pattern must be a writable buffer, hence data().
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vst3host-XXXXXX");
        path = mkdtemp(pattern.data());
    }
    // Removes the folder together with everything left in it.
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    // Copies are deleted because each copy's destructor would remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Returns a string, so results drop straight into argument lists.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    // The arguments with "{dir}" standing for this folder.
    std::vector<std::string> resolve(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> resolved;
        for (std::string argument : arguments)
        {
            // Replaces each "{dir}" (five characters); for example, "{dir}/a.json" becomes the
            // folder's path followed by "/a.json".
            for (size_t at = argument.find("{dir}"); at != std::string::npos;
                 at = argument.find("{dir}", at))
                argument.replace(at, 5, path.string());
            resolved.push_back(argument);
        }
        return resolved;
    }
    // Only names directly inside the folder are listed, not subfolder contents.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            found.insert(entry.path().filename().string());
        return found;
    }

    std::filesystem::path path;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// A variable to set in vst3host's environment, or without a value to remove.
struct EnvironmentChange
{
    std::string name;
    std::optional<std::string> value;
};

// Called in the forked child, so the changes reach only the program about to run, never the test
// process.
inline void applyEnvironment(const std::vector<EnvironmentChange>& environment)
{
    for (const EnvironmentChange& change : environment)
        if (change.value)
            setenv(change.name.c_str(), change.value->c_str(), 1);
        else
            unsetenv(change.name.c_str());
}

// Any program run as a user runs it; `program` is its path.
inline CommandResult runProgram(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::vector<EnvironmentChange>& environment = {})
{
    // The captured streams go to a folder of their own, so they never appear in the listing of the
    // test's folder.
    ScratchFolder capture;
    const std::string outPath = capture / "out", errPath = capture / "err";
    const pid_t child = fork();
    if (child == 0)
    {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The child's standard output and error now go to the files, which the parent reads after
        // waitpid.
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        applyEnvironment(environment);
        // argv[0] is the program's path, and the list ends with the null pointer that execv
        // requires.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails. 127 is the code shells use for a command that could not be
        // run, and _exit skips the test process's exit handlers in the child.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    CommandResult result;
    // A program killed by a signal reports 128 plus the signal number, so SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readText(outPath);
    result.err = readText(errPath);
    return result;
}

inline CommandResult runVst3host(const std::vector<std::string>& arguments,
                                 const std::vector<EnvironmentChange>& environment = {})
{
    return runProgram(VST3HOST_PATH, arguments, environment);
}

struct AudioData
{
    int channels = 0;
    int sampleRate = 0;
    // readAudio fills this from the file; writeAudio ignores it and takes its format as a
    // parameter.
    int format = 0;
    std::vector<float> interleaved;
};

inline void writeAudio(const std::string& path, const AudioData& audio,
                       int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
{
    SF_INFO info{};
    info.channels = audio.channels;
    info.samplerate = audio.sampleRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // Frames are samples divided by channels: 2000 interleaved samples in 2 channels write 1000
    // frames.
    sf_writef_float(file, audio.interleaved.data(),
                    sf_count_t(audio.interleaved.size() / size_t(audio.channels)));
    sf_close(file);
}

inline AudioData readAudio(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    AudioData audio;
    // A file libsndfile cannot open gives zero channels and no samples.
    if (!file)
        return audio;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    audio.format = info.format;
    // Room for every frame of every channel, filled interleaved.
    audio.interleaved.resize(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(file, audio.interleaved.data(), info.frames);
    sf_close(file);
    return audio;
}
