/*
 * Puts the scene's vehicles at rest, starts the one at the active index for display, and swings
 * the stage's camera rig with two held buttons. Awake fills the list that Start indexes, so it has
 * to run first. The button handlers only set or clear flags; Update reads them and does the
 * turning.
 */
#include "game/garage/CarChange.h"

#include "vehicle/camera_manager.h"
#include "vehicle/car_controller.h"
#include "vehicle/chase_camera.h"

using kestrel::CarController;

void CarChange::Awake() {
    for (CarController* car : kestrel::FindObjectsOfType<CarController>(true))
        objects.emplace_back(car->gameObject());
    for (const auto& o : objects) {
        auto* car = o->GetComponent<CarController>();
        car->canControl = false;
        car->engineRunning = false;
    }
    mainCamera = kestrel::Camera::main();
}

void CarChange::Start() {
    // A scene without vehicles leaves the list empty, so even index 0 is out of range here; the
    // entry itself is checked as well before it is dereferenced.
    if (activeObjectIdx < 0 || activeObjectIdx >= static_cast<int>(objects.size()) ||
        !objects[static_cast<std::size_t>(activeObjectIdx)])
        return;  // no vehicle on the stage
    kestrel::GameObject* vehicle = objects[static_cast<std::size_t>(activeObjectIdx)].get();
    vehicle->GetComponent<CarController>()->KillOrStartEngine();
    if (auto* manager = gameObject()->GetComponent<kestrel::CameraManager>()) {
        manager->SetEnabled(true);
        manager->SetTarget(vehicle->transform());
    }
}

void CarChange::Update() {
    if (TargetFollowSrcipt && TargetFollowSrcipt->enabled())
        return;
    const float target = Rightbool ? 90.0f : (Leftbool ? -40.0f : 0.0f);
    // The frame time is the blend fraction, so the turn slows as it nears its target: from 0
    // towards 90 with 0.02 s frames, MoveValue goes to 1.8, then 3.564. Keeping the angle in
    // MoveValue lets a released button ease back from wherever the rig stands.
    MoveValue = kestrel::Mathf::LerpAngle(MoveValue, target, kestrel::Time::deltaTime());
    kestrel::Transform* t = transform();
    const kestrel::Vector3 e = t->localEulerAngles();
    t->SetLocalEulerAngles({e.x, MoveValue, e.z});
}

void CarChange::CamRightDown() {
    Rightbool = true;
}
void CarChange::CamRightUp() {
    Rightbool = false;
}
void CarChange::CamLeftDown() {
    Leftbool = true;
}
void CarChange::CamLeftUp() {
    Leftbool = false;
}

void CarChange::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(TargetFollowSrcipt);
    KESTREL_FIELD(objects);
    KESTREL_FIELD(activeObjectIdx);
    KESTREL_FIELD(mainCamera);
    KESTREL_FIELD(Rightbool);
    KESTREL_FIELD(Leftbool);
    KESTREL_FIELD(MoveValue);
    KESTREL_METHOD(CamRightDown);
    KESTREL_METHOD(CamRightUp);
    KESTREL_METHOD(CamLeftDown);
    KESTREL_METHOD(CamLeftUp);
}
