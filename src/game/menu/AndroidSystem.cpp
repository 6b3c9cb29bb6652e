#include "game/menu/AndroidSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"

namespace AndroidSystem {

namespace {
std::function<void(int)>& Handler() {
    static std::function<void(int)> handler;
    return handler;
}
}  // namespace

void Exit(int status) {
    kestrel::Debug::Log("[menu] system exit " + std::to_string(status));
    kestrel::PlayerPrefs::Save();
    if (Handler()) {
        Handler()(status);
        return;
    }
    std::fflush(nullptr);
    // At once: no destructors of statics, no window teardown, as the runtime's exit does.
    std::_Exit(status);
}

void SetExitHandler(std::function<void(int)> handler) {
    Handler() = std::move(handler);
}

}  // namespace AndroidSystem
