/*
 * Adds up frame time and, past the delay, activates a whole object tree.
 */
#include "game/mechanics/activateWithDelay.h"

#include <vector>

namespace {

void ActivateWithChildren(kestrel::GameObject* go) {
    go->SetActive(true);
    // The list is held in a local copy, so children added or removed by the activation do not
    // disturb the loop.
    const std::vector<kestrel::Transform*> children = go->transform()->children();
    for (kestrel::Transform* child : children)
        ActivateWithChildren(child->gameObject());
}

}  // namespace

void activateWithDelay::Update() {
    delayTime += kestrel::Time::deltaTime();
    if (delayTime > delay && activateThis)
        ActivateWithChildren(activateThis.get());
}

void activateWithDelay::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(activateThis);
    KESTREL_FIELD(delay);
    KESTREL_FIELD(delayTime);
}
