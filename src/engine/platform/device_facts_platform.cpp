/*
 * Stores the screen size and the list of installed apps, and answers whether a package is in that
 * list.
 */
#include "engine/platform/device_facts_platform.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace kestrel {

bool DeviceFactsPlatform::isAppInstalled(std::string_view packageName) const {
    // Needs an exact, case-sensitive match.
    return std::find(installedApps_.begin(), installedApps_.end(), packageName) !=
           installedApps_.end();
}

void DeviceFactsPlatform::setScreenSize(int width, int height) {
    assert(width >= 0 && height >= 0);
    screenWidth_ = width;
    screenHeight_ = height;
}

// Replaces the whole list instead of adding to it.
void DeviceFactsPlatform::setInstalledApps(std::vector<std::string> packageNames) {
    installedApps_ = std::move(packageNames);
}

}  // namespace kestrel
