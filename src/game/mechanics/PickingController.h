#pragma once
/// The family climbing onto the bulldozer: when shown (by the running family figures) it swaps
/// the running figures for the ones sitting on the bulldozer and offers OK; the press frees the
/// bulldozer, goes back to the vehicle camera and shows the mission's final goal.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class PickingController : public kestrel::Behaviour {
    KESTREL_COMPONENT(PickingController)
public:
    PickingController() = default;
    PickingController(const PickingController&) = default;

    kestrel::Ref<kestrel::GameObject> okBtn;
    /// The bulldozer (with a rigid body).
    kestrel::Ref<kestrel::GameObject> CaterPillar;
    kestrel::Ref<kestrel::GameObject> AnimationCam;
    kestrel::Ref<kestrel::Camera> VehicleCamera;
    /// The running family figures, and the figures sitting on the bulldozer.
    kestrel::Ref<kestrel::GameObject> BoyAnim, FemaleAnim, BoyChildObj, FemaleChidlObj;
    kestrel::Ref<kestrel::GameObject> LevelClearCollider;

    void Start() override;
    void OkBtn_Click();

    void Reflect(kestrel::Reflector& r) override;
};
