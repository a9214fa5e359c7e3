#pragma once

#include <filesystem>
#include <span>

namespace vst3host
{

// A file written under a temporary name in its final folder and renamed into place by
// commit(), so the target is either untouched or complete. Destroyed uncommitted, it leaves
// nothing behind.
// Threads: one thread uses a pending file; only removeAllTemporaries may run in a signal
// handler, at any moment.
class PendingFile
{
public:
    // Throws HostError when the folder cannot take a new file.
    explicit PendingFile(std::filesystem::path target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    int descriptor() const { return fd; }
    const std::filesystem::path& target() const { return targetPath; }

    void write(std::span<const char> bytes);
    // Flushes, closes and renames; throws HostError on failure.
    void commit();

    // Removes the temporary files of all pending files. Async-signal-safe: for a handler of
    // an interrupting signal that then ends the process.
    static void removeAllTemporaries();

private:
    void forgetTemporary();

    std::filesystem::path targetPath;
    std::filesystem::path temporaryPath;
    int fd = -1;
    bool committed = false;
    int registrySlot = -1;
};

} // namespace vst3host
