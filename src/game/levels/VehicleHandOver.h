#pragma once
/// The steps the flood-rescue stations share when the player moves from one vehicle to the
/// next: a static copy taking a vehicle's pose, the vehicle camera handed on, and the rigid
/// body of a vehicle whose drivable form is a root above its body.

#include "engine/engine.h"

namespace kestrel {
class ChaseCamera;
}

/// Copies the position and rotation of `poseOf` to `shown` and shows it. An empty `poseOf`
/// leaves `shown` where it stands.
void ShowAtPose(const kestrel::Ref<kestrel::GameObject>& shown,
                const kestrel::Ref<kestrel::GameObject>& poseOf, const kestrel::Component& owner);

/// Hands the vehicle camera on: detaches `carMainCamera` from its parent (it becomes a
/// top-level object), enables the chase camera and sets the camera manager found in the scene
/// to its first view.
void HandOverVehicleCamera(const kestrel::Ref<kestrel::GameObject>& carMainCamera,
                           const kestrel::Ref<kestrel::ChaseCamera>& chase);

/// The object carrying the vehicle's rigid body: `vehicle` itself, else the first of its
/// children that has one (a rig's root above its body), else `vehicle` (the freeze helpers
/// then log the missing body).
kestrel::GameObject* VehicleBodyObject(kestrel::GameObject* vehicle);
