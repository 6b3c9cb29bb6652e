#pragma once
/// The family's house: the bulldozer rolling in is stopped and offered `RescueBtn`. The press
/// puts the bulldozer at the rescue pose, switches from the vehicle camera to the rescue's own
/// camera and sends both family members running; the bulldozer is left free to move and the
/// house's trigger goes.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}
class FamilyAnim;

class RescueFamily : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueFamily)
public:
    RescueFamily() = default;
    RescueFamily(const RescueFamily&) = default;

    kestrel::Ref<kestrel::GameObject> RescueBtn;
    /// The bulldozer (with its rigid body) and the pose it takes for the rescue.
    kestrel::Ref<kestrel::GameObject> CaterPillarPos, CaterPillarTempPos;
    kestrel::Ref<kestrel::GameObject> AnimationCam;
    kestrel::Ref<kestrel::Camera> VehicleCamera;
    kestrel::Ref<FamilyAnim> BoyScript, FemaleScript;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void RescueBtn_Click();

    void Reflect(kestrel::Reflector& r) override;
};
