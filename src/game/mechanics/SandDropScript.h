#pragma once
/// Tipping the truck's load (scenes 7 and 28): the trailer parked in the drop zone offers
/// `SandDropBtn`; the press hands over to the tipping camera, the tipper rises for 7.5 s, the
/// load runs out into a heap, the tipper lowers, and 7.5 s after the heap arrived the driving
/// controls come back. In scene 28 that clears the mission; elsewhere the goal volume and the
/// parking message are shown.
///
/// The two delayed steps are scheduled once each: scheduling them on every frame, as the rise
/// and the lowering run, would bring hundreds of calls due that re-show the driving controls
/// over the completion dialogue.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class SandDropScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(SandDropScript)
public:
    SandDropScript() = default;
    SandDropScript(const SandDropScript&) = default;

    /// The player's trailer (with its rigid body) and the pose it takes in scene 28.
    kestrel::Ref<kestrel::GameObject> TruckTrailer, truckTempPosition;
    kestrel::Ref<kestrel::GameObject> SandDropBtn;
    /// The tipper body that turns, and the heap that grows out of it toward `Target1`.
    kestrel::Ref<kestrel::GameObject> SandDropObject, Sand3dModel, Target1;
    /// The load in the tipper, shrunk while tipping, and where it slides to.
    kestrel::Ref<kestrel::GameObject> SandDropReduce, SandConeReduce, SandDropReduceTarget;
    kestrel::Ref<kestrel::GameObject> SandDropParticles, SandPrefab, SandDropPosition;
    kestrel::Ref<kestrel::Camera> CarCamera, AnimationCamera;
    /// The heap left on the ground, the drop zone, and what is shown afterwards.
    kestrel::Ref<kestrel::GameObject> SandStatic, SandDropCollider, LevelClearCollider, ParkMsg;

    /// Tipper turning rate, degrees per second.
    float speed = 15.0f;
    float SandMovespeed = 0.5f;
    float SandParticleMovespeed = 0.2f;
    float ReduceValue = 3.877229f;
    float ConeReduceValue = 1.369405f;
    bool SandStaticBool = true;
    bool SandDropBtnBool = false;
    bool fillsand = false;
    bool fillsandonGround = false;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;
    void Update() override;

    void SandDropBtnClick();
    /// The rise is over: the load runs out.
    void DelayBool();
    /// The lowering is over: the heap stays and the driving controls come back.
    void ControlsTrue();

    void Reflect(kestrel::Reflector& r) override;

private:
    void SetCameras(bool vehicleCamera);

    /// The delayed steps have been scheduled.
    bool delayScheduled = false;
    bool controlsScheduled = false;
};
