#pragma once

#include <string>
#include <sys/types.h>

namespace vst3host
{

// A private X server (Xvfb) for drawing without a display: started on the first free display
// number, stopped by destruction. While it runs, SIGINT, SIGTERM and SIGHUP stop it before the
// handlers that were installed before it run; should this process die otherwise, the kernel
// stops it (parent-death signal).
// Threading: the thread that starts it stops it; one virtual display at a time.
class VirtualDisplay
{
public:
    // One screen of at least width x height pixels, 24 bits deep. Returns once the server
    // accepts connections; throws std::runtime_error with a one-line reason otherwise.
    VirtualDisplay(int width, int height);
    ~VirtualDisplay() noexcept;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The value for DISPLAY, such as ":1".
    const std::string& getName() const { return name; }
    pid_t getProcessID() const { return pid; }

private:
    std::string name;
    pid_t pid{-1};
};

} // namespace vst3host
