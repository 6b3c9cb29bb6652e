/*
 * Takes all its behaviour from SandDropStation and adds no fields or overrides.
 */
#pragma once
/// The drop station at hole 2.

#include "game/mechanics/SandDropStation.h"

class SandDropsOnHolePoint2 : public SandDropStation {
    KESTREL_COMPONENT(SandDropsOnHolePoint2)
public:
    SandDropsOnHolePoint2() = default;
    SandDropsOnHolePoint2(const SandDropsOnHolePoint2&) = default;
};
