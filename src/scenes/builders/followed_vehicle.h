#pragma once
/// The vehicle the mission camera follows: the follow camera's target where the mission has the
/// follow camera, else the vehicle package's camera manager's. The HUD's readouts show that
/// vehicle, so they go with every switch of vehicle.

#include "engine/engine.h"
#include "game/cameras/PlayerFollowCamN.h"
#include "vehicle/camera_manager.h"

namespace kestrel::scenes {

inline Transform* FollowedVehicle(const CameraManager* cameras, const PlayerFollowCamN* follow) {
    if (follow)
        return follow->target.get();
    return cameras ? cameras->target.get() : nullptr;
}

}  // namespace kestrel::scenes
