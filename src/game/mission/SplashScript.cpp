#include "game/mission/SplashScript.h"

#include "engine/platform/platform.h"
#include "game/mission/LoadingRoutine.h"

namespace {
constexpr int kMenuBuildIndex = 1;
constexpr float kSplashSeconds = 1.0f;
}  // namespace

void SplashScript::Awake() {
    // Normal speed and the loading spinner.
    kestrel::Time::SetTimeScale(1.0f);
    StartCoroutine(Load());
}

void SplashScript::Start() {
    // Normal speed, spinner on, the menu a second later.
    kestrel::Time::SetTimeScale(1.0f);
    kestrel::Handheld::StartActivityIndicator();
    Invoke("LevelLoadCall", kSplashSeconds);
}

void SplashScript::LevelLoadCall() {
    kestrel::SceneManager::LoadScene(kMenuBuildIndex);
}

void SplashScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_METHOD(LevelLoadCall);
}
