#pragma once
/// A view marker on a vehicle for the follow camera: a child object whose pose the camera takes
/// in the fixed views, or, with `mode` FirstPerson, the seat the player looks around from.
///
///     models::Pivot(world, "SeatView", body, seat)->AddComponent<ChildCameraPosition2N>()
///         ->mode = CameraMode2::FirstPerson;

#include "engine/engine.h"

enum class CameraMode2 : int { Chase = 0, Fixed = 1, FirstPerson = 2 };

class ChildCameraPosition2N : public kestrel::Behaviour {
    KESTREL_COMPONENT(ChildCameraPosition2N)
public:
    CameraMode2 mode = CameraMode2::Fixed;

    void Reflect(kestrel::Reflector& r) override;
};
