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

#include "engine/platform/platform.h"

namespace kestrel {

class DesktopPlatform : public PlatformServices {
public:
    /// Reads the memory size and the locale (LC_ALL, LC_MESSAGES, LANG) of this process.
    DesktopPlatform();
    /// Collects openers that have finished; ones still running are left to the system.
    ~DesktopPlatform() override;

    RuntimePlatform platform() const override { return platform_; }
    int systemMemorySize() const override { return memoryMb_; }
    SystemLanguage systemLanguage() const override { return language_; }
    int screenWidth() const override { return screenWidth_; }
    int screenHeight() const override { return screenHeight_; }
    NetworkReachability internetReachability() const override { return reachability_; }
    bool isAppInstalled(std::string_view packageName) const override;
    LocalDateTime now() const override;
    /// There is no review prompt on the desktop: the request is a log line.
    void requestReview() override;

    /// The platform the game is told it runs on (`--platform`); Linux player by default.
    void setPlatform(RuntimePlatform platform) { platform_ = platform; }
    void setSystemLanguage(SystemLanguage language) { language_ = language; }
    /// The window's drawable size, from the front-end; 1280 × 720 until set.
    void setScreenSize(int width, int height);
    void setInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    /// Package names that count as installed; none by default.
    void setInstalledApps(std::vector<std::string> packageNames);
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

    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    int memoryMb_ = 0;
    SystemLanguage language_ = SystemLanguage::Unknown;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> installedApps_;
    std::string opener_ = "xdg-open";
    std::vector<Opener> openers_;
};

/// Physical memory of this machine in MB, 0 (with a log line) when the system cannot tell.
int ReadSystemMemoryMb();

}  // namespace kestrel
