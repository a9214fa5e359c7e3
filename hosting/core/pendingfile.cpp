#include "core/pendingfile.h"

#include "core/hosterror.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vst3host
{

namespace fs = std::filesystem;

namespace
{

// The temporary names of live pending files, for removal from a signal handler. Lock-free
// pointer slots, since the handler may interrupt any code.
std::array<std::atomic<const char*>, 16> temporaryNames{};

int registerTemporary(const char* name)
{
    for (size_t i = 0; i < temporaryNames.size(); ++i)
    {
        const char* empty = nullptr;
        if (temporaryNames[i].compare_exchange_strong(empty, name))
            return int(i);
    }
    return -1; // more files than slots: those are not removed on a signal
}

std::string describe(const fs::path& path, const char* what)
{
    return quoted(path) + ": " + what + ": " + std::strerror(errno);
}

// mkstemp creates 0600; the finished file gets the usual permissions under the umask.
void applyUmaskPermissions(int fd)
{
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

// Holds off every signal for its lifetime, so the handler never sees half of a change.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous;
};

} // namespace

PendingFile::PendingFile(fs::path target) : targetPath(std::move(target))
{
    std::error_code error;
    if (fs::is_directory(targetPath, error))
        throw HostError(quoted(targetPath) + ": is a folder, not a file name");
    const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : ".";
    std::string hiddenName(1, '.');
    hiddenName += targetPath.filename().string();
    hiddenName += ".XXXXXX";
    const std::string pattern = (folder / hiddenName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    {
        // A signal between creating the file and registering its name would leave it behind.
        const SignalsHeld held;
        fd = mkstemp(name.data());
        if (fd >= 0)
        {
            temporaryPath = name.data();
            registrySlot = registerTemporary(temporaryPath.c_str());
        }
    }
    if (fd < 0)
        throw HostError(describe(targetPath, "cannot create the output"));
    applyUmaskPermissions(fd);
}

// Unlinked before its name is forgotten: a signal in between finds nothing left to remove.
PendingFile::~PendingFile()
{
    if (fd >= 0)
        close(fd);
    if (!committed && !temporaryPath.empty())
        unlink(temporaryPath.c_str());
    forgetTemporary();
}

void PendingFile::forgetTemporary()
{
    if (registrySlot >= 0)
        temporaryNames[size_t(registrySlot)].store(nullptr);
    registrySlot = -1;
}

void PendingFile::removeAllTemporaries()
{
    for (auto& name : temporaryNames)
        if (const char* path = name.load())
            unlink(path);
}

void PendingFile::write(std::span<const char> bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw HostError(describe(targetPath, "cannot write"));
        done += static_cast<size_t>(written);
    }
}

void PendingFile::commit()
{
    if (fsync(fd) != 0)
        throw HostError(describe(targetPath, "cannot write"));
    const int closing = fd;
    fd = -1;
    if (close(closing) != 0)
        throw HostError(describe(targetPath, "cannot write"));
    if (rename(temporaryPath.c_str(), targetPath.c_str()) != 0)
        throw HostError(describe(targetPath, "cannot replace"));
    committed = true;
    forgetTemporary();
}

} // namespace vst3host
