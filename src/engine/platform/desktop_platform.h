#pragma once
/// The platform of the desktop build (Linux).
///
/// Device facts come from the system where it has them (memory, locale, clock) and from the
/// front-end otherwise (screen size). Allowed addresses are handed to an opener program
/// (`xdg-open` by default) started without a shell; the opener is never waited for: finished
/// openers are collected by `reapFinishedOpeners()`, which the front-end calls once a frame
/// and every open calls too.

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/device_facts_platform.h"

namespace kestrel {

class DesktopPlatform : public DeviceFactsPlatform {
public:
    /// Reads the memory size and the locale (LC_ALL, LC_MESSAGES, LANG) of this process.
    DesktopPlatform();
    /// Collects openers that have finished; ones still running are left to the system.
    ~DesktopPlatform() override;

    LocalDateTime now() const override;
    /// There is no review prompt on the desktop: the request is a log line.
    void requestReview() override;

    // setPlatform: the platform the game is told it runs on (`--platform`); setScreenSize: the
    // window's drawable size, from the front-end.

    /// The program allowed addresses are given to, looked up on PATH. Empty: addresses are only
    /// recorded and logged (the headless runner uses this).
    void setOpenerCommand(std::string program) { opener_ = std::move(program); }

    /// Collects finished openers without waiting; logs one that failed.
    void reapFinishedOpeners();
    /// Openers started and not collected yet.
    std::size_t runningOpeners() const { return openers_.size(); }

protected:
    bool launchUrl(const std::string& url) override;

private:
    struct Opener {
        pid_t pid;
        std::string url;
    };

    std::string opener_ = "xdg-open";
    std::vector<Opener> openers_;
};

/// Physical memory of this machine in MB, 0 (with a log line) when the system cannot tell.
int ReadSystemMemoryMb();

}  // namespace kestrel
