#pragma once
/// The tipping parts of a solo truck for the quarry run: the tipper body turns about a hinge at
/// its rear floor edge ("TipperPivot", carrying `DumperRotationManager`), and the tailgate swings
/// out backwards about its top edge ("TailgatePivot", carrying `LidRotationManager`), in a mount
/// turned to face backwards so that the lid's turn toward −90° about x opens it outwards.

#include "engine/engine.h"
#include "scenes/builders/truck.h"

namespace kestrel::scenes {

struct TipperPivots {
    GameObject* tipper = nullptr;
    GameObject* tailgate = nullptr;
};

/// Regroups the truck's tipper, load and tailgate under the two pivots and adds the lid and
/// tipper behaviours.
TipperPivots AddTipperPivots(World& world, const TruckRig& rig, int truckIndex);

}  // namespace kestrel::scenes
