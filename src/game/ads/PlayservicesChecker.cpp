#include "game/ads/PlayservicesChecker.h"

#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"

using namespace kestrel;

void PlayservicesChecker::Awake() {
    // The platform answers false when the query fails: that counts as not installed.
    isPlayStoreInstalled = Application::isAppInstalled(kStorePackage);
}

void PlayservicesChecker::Start() {
    PlayerPrefs::SetInt("PServicesDB", isPlayStoreInstalled ? 0 : 1);
}

void PlayservicesChecker::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(isPlayStoreInstalled);
}
