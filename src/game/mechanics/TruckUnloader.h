#pragma once
/// The unloading place at the hopper: the first truck (tagged "PlayerTruck") to enter is held
/// there (kinematic, put at this object's pose), the view goes to the tipper camera, the
/// driving controls hide and the station hides itself. One second later `isUnloadedPosition` is
/// set, which starts the lid (`LidRotationManager`). That delayed call is due after the station
/// was hidden: delayed calls keep running on a hidden object, and the lid waits for it.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class TruckUnloader : public kestrel::Behaviour {
    KESTREL_COMPONENT(TruckUnloader)
public:
    /// The truck stands at the unloading place.
    static bool isUnloadedPosition;

    TruckUnloader() = default;
    TruckUnloader(const TruckUnloader&) = default;

    kestrel::Ref<kestrel::Camera> mainCamera, dumBinCamera;
    kestrel::Ref<kestrel::GameObject> controls;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void BoolManager();

    void Reflect(kestrel::Reflector& r) override;
};
