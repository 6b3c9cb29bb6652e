#pragma once
/// A private X display for tests, benchmarks and screenshots without a screen: starts Xvfb on
/// a free display number and ends it again. Drawing there goes through Mesa's software
/// renderer (llvmpipe), so frames are the same on every machine of a kind.

#include <sys/types.h>
#include <memory>
#include <string>

namespace kestrel::frontend {

class VirtualDisplay {
public:
    /// Starts `Xvfb` (found on PATH) with one screen of this size and waits until it accepts
    /// clients; nullptr (logged) when it cannot. On success DISPLAY points at it and GL is
    /// forced to Mesa's software renderer for this process.
    static std::unique_ptr<VirtualDisplay> Start(int width = 1280, int height = 720);
    /// Stops the server it started.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// ":N".
    const std::string& name() const { return name_; }

private:
    VirtualDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}
    pid_t pid_;
    std::string name_;
};

}  // namespace kestrel::frontend
