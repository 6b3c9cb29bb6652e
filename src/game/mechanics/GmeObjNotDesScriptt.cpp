/*
 * Holds one instance in a static reference and marks its object to survive scene loads. Awake and
 * Instance can both register it, whichever runs first.
 */
#include "game/mechanics/GmeObjNotDesScriptt.h"

kestrel::Ref<GmeObjNotDesScriptt> GmeObjNotDesScriptt::_instance;

static ::kestrel::StaticFieldRegistrar kestrel_static_GmeObjNotDesScriptt__instance(
    "GmeObjNotDesScriptt._instance",
    static_cast<kestrel::RefBase*>(&GmeObjNotDesScriptt::_instance));

GmeObjNotDesScriptt* GmeObjNotDesScriptt::Instance() {
    if (!_instance) {
        if (auto* found = kestrel::FindObjectOfType<GmeObjNotDesScriptt>()) {
            _instance = found;
            kestrel::DontDestroyOnLoad(found->gameObject());
        }
    }
    // Null when none is registered and the search finds none.
    return _instance.get();
}

// Instance may have registered this object before its Awake ran; without the identity test it
// would then destroy itself.
void GmeObjNotDesScriptt::Awake() {
    if (!_instance) {
        _instance = this;
        kestrel::DontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
        kestrel::Destroy(gameObject());
    }
}

void GmeObjNotDesScriptt::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
