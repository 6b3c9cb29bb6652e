/*
 * Answers the base station's request for picking arrows by showing one object in five scenes, and
 * does nothing in the others.
 */
#include "game/mechanics/SandDropsOnHolePoint1.h"

#include "game/levels/SceneRefs.h"

void SandDropsOnHolePoint1::ShowPickingArrows() {
    const int scene = kestrel::SceneManager::activeBuildIndex();
    if (scene == 17 || scene == 18 || scene == 22 || scene == 24 || scene == 31)
        SetShown(pickingArrows, true, *this);
}

void SandDropsOnHolePoint1::Reflect(kestrel::Reflector& r) {
    SandDropStation::Reflect(r);
    KESTREL_FIELD(pickingArrows);
}
