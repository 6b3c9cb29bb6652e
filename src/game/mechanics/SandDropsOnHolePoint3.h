/*
 * Takes all its behaviour from SandDropStation and adds no fields or overrides.
 */
#pragma once
/// The drop station at hole 3.

#include "game/mechanics/SandDropStation.h"

class SandDropsOnHolePoint3 : public SandDropStation {
    KESTREL_COMPONENT(SandDropsOnHolePoint3)
public:
    SandDropsOnHolePoint3() = default;
    SandDropsOnHolePoint3(const SandDropsOnHolePoint3&) = default;
};
