/*
 * Runs the tipping of a trailer as a chain of flags advanced in Update. The button press sets
 * fillsand, which raises the tipper and queues DelayBool; that sets fillsandonGround, which moves
 * the heap to its target; arrival lowers the tipper and queues ControlsTrue, which gives the
 * driving view back. SandDropBtnBool blocks the trigger handlers after the press, and
 * SandStaticBool stays true until the final step has settled the heap.
 */
#include "game/mechanics/SandDropScript.h"

#include "engine/render/camera.h"
#include "game/levels/BodyFreeze.h"
#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

namespace {
constexpr float kStepDelay = 7.5f;
constexpr float kEffectLifetime = 4.5f;
}  // namespace

// One flag drives both cameras in opposite directions, so with both set exactly one is enabled.
void SandDropScript::SetCameras(bool vehicleCamera) {
    if (CarCamera)
        CarCamera->SetEnabled(vehicleCamera);
    if (AnimationCamera)
        AnimationCamera->SetEnabled(!vehicleCamera);
}

void SandDropScript::Start() {
    SetShown(SandDropBtn, false, *this);
    SetShown(SandDropParticles, false, *this);
    SandDropBtnBool = false;
    SetCameras(true);
    SetShown(SandStatic, false, *this);
    SetShown(ParkMsg, false, *this);
    SetShown(Sand3dModel, false, *this);
    // Arms the lowering in Update and the one-time part of ControlsTrue.
    SandStaticBool = true;
}

void SandDropScript::OnTriggerEnter(Collider* other) {
    // After the press the trailer is still in the zone, so the flag keeps a new entry from
    // offering the button or freezing the body again.
    if (SandDropBtnBool || other == nullptr || !other->CompareTag("PlayerTruckTrailer"))
        return;
    SetShown(SandDropBtn, true, *this);
    FreezeBody(TruckTrailer.get(), *this);
}

void SandDropScript::OnTriggerExit(Collider* other) {
    if (SandDropBtnBool || other == nullptr || !other->CompareTag("PlayerTruckTrailer"))
        return;
    SetShown(SandDropBtn, false, *this);
}

void SandDropScript::SandDropBtnClick() {
    // In scene 28 the trailer is first put at a fixed pose, so the tipping starts from the same
    // place however it was parked.
    if (SceneManager::activeBuildIndex() == 28 && truckTempPosition) {
        if (GameObject* trailer = GameObject::FindWithTag("PlayerTruckTrailer")) {
            const Transform& pose = *truckTempPosition->transform();
            trailer->transform()->SetPositionAndRotation(pose.position(), pose.rotation());
        }
    }
    GameManagerzz::MobileControlCounter = 0;
    SetCameras(false);
    fillsand = true;
    SetShown(Sand3dModel, true, *this);
    // Lifts the freeze set on entry; the body is then made kinematic below, so physics forces do
    // not move it while the tipper turns.
    ReleaseBody(TruckTrailer.get(), *this);
    SetShown(SandDropBtn, false, *this);
    SandDropBtnBool = true;
    if (TruckTrailer) {
        if (auto* body = TruckTrailer->GetComponent<Rigidbody>())
            body->SetKinematic(true);
    }
}

void SandDropScript::Update() {
    const float dt = Time::deltaTime();
    // The tipper rises until the delayed step ends the rise.
    if (fillsand) {
        // With the default 15 degrees per second, 7.5 s of rise turns the tipper about 112.5°
        // around its own x axis.
        if (SandDropObject)
            SandDropObject->transform()->Rotate(Vector3::right(), -speed * dt, Space::Self);
        // The rise runs every frame, but the step that ends it must be queued once.
        if (!delayScheduled) {
            delayScheduled = true;
            Invoke("DelayBool", kStepDelay);
        }
    }

    // The load runs out into the heap, then the tipper lowers.
    if (fillsandonGround && Sand3dModel && Target1) {
        Transform& heap = *Sand3dModel->transform();
        const Vector3 goal = Target1->transform()->position();
        // Kept from before the move, because the arrival test below compares the distance that was
        // left with this frame's step.
        const Vector3 from = heap.position();
        heap.SetPosition(Vector3::MoveTowards(from, goal, SandMovespeed * dt));
        if (SandDropReduce && SandDropReduceTarget) {
            Transform& load = *SandDropReduce->transform();
            load.SetPosition(Vector3::MoveTowards(load.position(),
                                                  SandDropReduceTarget->transform()->position(),
                                                  SandParticleMovespeed * dt));
        }
        // At speed 0.5 and Δt 0.02 the step is 0.01, so a heap 0.008 away reaches its goal and
        // counts as arrived in this same frame. The second test covers a heap already at the goal
        // to within 1e-4.
        const bool arrived = Vector3::Distance(from, goal) <= SandMovespeed * dt ||
                             Vector3::Distance(heap.position(), goal) <= 1e-4f;
        if (!arrived) {
            // Both widths shrink only while the heap travels: after 2 s ReduceValue has gone from
            // 3.877229 to about 2.977.
            ReduceValue -= 0.45f * dt;
            ConeReduceValue -= 0.1f * dt;
            if (SandPrefab && SandDropPosition) {
                const Transform& at = *SandDropPosition->transform();
                // One grain is made per frame, so its lifetime bounds how many exist: about 270 at
                // 60 frames per second.
                GameObject* grain = Instantiate(*SandPrefab, at.position(), at.rotation());
                grain->SetActive(true);
                Destroy(grain, kEffectLifetime);
            }
        } else {
            SetShown(SandDropReduce, false, *this);
            SetShown(SandConeReduce, false, *this);
            // Turns back at the rate of the rise until ControlsTrue clears SandStaticBool 7.5 s
            // later, which undoes about the same angle.
            if (SandStaticBool && SandDropObject)
                SandDropObject->transform()->Rotate(Vector3::right(), speed * dt, Space::Self);
            // fillsandonGround stays true, so this branch is reached on every later frame and the
            // flag keeps ControlsTrue to one call.
            if (!controlsScheduled) {
                controlsScheduled = true;
                Invoke("ControlsTrue", kStepDelay);
            }
        }
    }

    // The load's look follows its shrinking values.
    if (SandDropReduce)
        SandDropReduce->transform()->SetLocalScale({ReduceValue, 1.0f, 7.164972f});
    if (SandConeReduce)
        SandConeReduce->transform()->SetLocalScale({ConeReduceValue, 2.083765f, 1.738412f});
    if (SandDropBtnBool && SandDropBtn && SandDropBtn->activeSelf())
        SandDropBtn->SetActive(false);
}

void SandDropScript::DelayBool() {
    SetShown(SandDropParticles, true, *this);
    fillsandonGround = true;
    // Ends the rise in the same call that starts the run-out, so the two phases do not overlap.
    fillsand = false;
}

void SandDropScript::ControlsTrue() {
    // The settling part runs once; clearing the flag inside also stops the lowering in Update.
    if (SandStaticBool) {
        if (SandStatic && Sand3dModel) {
            const Transform& heap = *Sand3dModel->transform();
            // The static heap takes the moving heap's pose before that one is hidden, so the pile
            // stays where it came to rest.
            SandStatic->transform()->SetPositionAndRotation(heap.position(), heap.rotation());
            SandStatic->SetActive(true);
        }
        SetShown(Sand3dModel, false, *this);
        SandStaticBool = false;
        if (SceneManager::activeBuildIndex() == 28) {
            GameManagerzz::LevelClear = true;
        } else {
            if (TruckTrailer) {
                // Undoes the kinematic state set by the press so the truck can be driven on; in
                // scene 28 the body stays kinematic because the mission is over.
                if (auto* body = TruckTrailer->GetComponent<Rigidbody>())
                    body->SetKinematic(false);
            }
            SetShown(LevelClearCollider, true, *this);
            SetShown(ParkMsg, true, *this);
        }
    }
    GameManagerzz::MobileControlCounter = 1;
    SetCameras(true);
    SetShown(SandDropCollider, false, *this);
}

void SandDropScript::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(TruckTrailer);
    KESTREL_FIELD(truckTempPosition);
    KESTREL_FIELD(SandDropBtn);
    KESTREL_FIELD(SandDropObject);
    KESTREL_FIELD(Sand3dModel);
    KESTREL_FIELD(Target1);
    KESTREL_FIELD(SandDropReduce);
    KESTREL_FIELD(SandConeReduce);
    KESTREL_FIELD(SandDropReduceTarget);
    KESTREL_FIELD(SandDropParticles);
    KESTREL_FIELD(SandPrefab);
    KESTREL_FIELD(SandDropPosition);
    KESTREL_FIELD(CarCamera);
    KESTREL_FIELD(AnimationCamera);
    KESTREL_FIELD(SandStatic);
    KESTREL_FIELD(SandDropCollider);
    KESTREL_FIELD(LevelClearCollider);
    KESTREL_FIELD(ParkMsg);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(SandMovespeed);
    KESTREL_FIELD(SandParticleMovespeed);
    KESTREL_FIELD(ReduceValue);
    KESTREL_FIELD(ConeReduceValue);
    KESTREL_FIELD(SandStaticBool);
    KESTREL_FIELD(SandDropBtnBool);
    KESTREL_FIELD(fillsand);
    KESTREL_FIELD(fillsandonGround);
    KESTREL_FIELD(delayScheduled);
    KESTREL_FIELD(controlsScheduled);
    KESTREL_METHOD(SandDropBtnClick);
    KESTREL_METHOD(DelayBool);
    KESTREL_METHOD(ControlsTrue);
}
