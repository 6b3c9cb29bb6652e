#pragma once
/// The device facts a platform keeps and answers from (the platform it runs as, memory,
/// language, screen size, reachability, installed apps), each settable: the base of the desktop
/// platform and of the tests' fake.

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"

namespace kestrel {

class DeviceFactsPlatform : public PlatformServices {
public:
    RuntimePlatform platform() const override { return platform_; }
    int systemMemorySize() const override { return memoryMb_; }
    SystemLanguage systemLanguage() const override { return language_; }
    int screenWidth() const override { return screenWidth_; }
    int screenHeight() const override { return screenHeight_; }
    NetworkReachability internetReachability() const override { return reachability_; }
    /// Whether the package name is one of the installed apps set.
    bool isAppInstalled(std::string_view packageName) const override;

    void setPlatform(RuntimePlatform platform) { platform_ = platform; }
    void setSystemLanguage(SystemLanguage language) { language_ = language; }
    /// 1280 × 720 until set.
    void setScreenSize(int width, int height);
    void setInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }
    /// Package names that count as installed; none by default.
    void setInstalledApps(std::vector<std::string> packageNames);

protected:
    /// A Linux player on a local network, with that memory and language.
    DeviceFactsPlatform(int memoryMb, SystemLanguage language)
        : memoryMb_(memoryMb), language_(language) {}

    void setSystemMemorySize(int megabytes) { memoryMb_ = megabytes; }

private:
    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    int memoryMb_;
    SystemLanguage language_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<std::string> installedApps_;
};

}  // namespace kestrel
