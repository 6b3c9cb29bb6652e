/*
 * Drives a car along a list of waypoints using wheel torque, steering and brakes, with forward
 * rays, a horn and indicator lights. Each frame Drive works out the speed and sets torque and
 * brakes, then Sensors may brake over that result. Each physics step Steer picks the angle and the
 * waypoint, TorqueLimit refreshes the torque Drive will use, and Indicators sets the lights.
 * Trigger zones only change stored values, which these steps pick up later. Timed calls made by
 * method name re-arm the horn, lift the freeze and switch the lights.
 */
#include "game/levels/AICarScript.h"

#include <cmath>

#include "game/levels/PathO.h"

using kestrel::Vector3;

namespace {

// Below this distance the car is on its waypoint and has no direction to steer in.
constexpr float kNoLookDistance = 1e-4f;

}  // namespace

void AICarScript::Awake() {
    CarRigidbdy = GetComponent<kestrel::Rigidbody>();
    if (kestrel::Rigidbody* body = CarRigidbdy.get())
        body->SetCenterOfMass(centerOfmass);
}

void AICarScript::Start() {
    // Start overwrites the torque, the path and the braking value, so whatever the scene stored in
    // those fields is lost here.
    requiredmaxtorque = 1500.0f;
    Increase = false;
    path = PathO::Waypoints(PathGroup.get());
    decellerationSpeed = 10000000.0f;
    ShowLights(false, false);
}

void AICarScript::Update() {
    // The order matters: Drive clears the brakes on a normal frame, and Sensors then sets them
    // again if something is ahead. Swapped, Drive would wipe out that braking in the same frame.
    Drive();
    Sensors();
}

void AICarScript::FixedUpdate() {
    Steer();
    TorqueLimit();
    Indicators();
}

void AICarScript::Drive() {
    kestrel::WheelCollider* rl = wheelRL.get();
    kestrel::WheelCollider* rr = wheelRR.get();
    // Speed comes from the rear left wheel alone, rounded to a whole number: radius 0.5 at 200 rpm
    // gives 0.5 * 6 * 200 * 60 / 2000 = 18. Without that wheel the last value stays.
    if (rl != nullptr)
        currentSpeed = static_cast<float>(
            kestrel::Mathf::RoundToInt(rl->radius * 6.0f * rl->rpm() * 60.0f / 2000.0f));
    if (currentSpeed <= topSpeed && !inSector) {
        const float torque = reversing ? -maxTorque : maxTorque;
        if (rl != nullptr)
            rl->motorTorque = torque;
        if (rr != nullptr)
            rr->motorTorque = torque;
        SetBrakes(0.0f);
    } else if (currentSpeed > topSpeed) {
        for (kestrel::WheelCollider* w : {rl, rr}) {
            if (w != nullptr) {
                w->motorTorque = 0.0f;
                w->brakeTorque = decellerationSpeed2;
            }
        }
    }
}

void AICarScript::Sensors() {
    kestrel::Transform* t = transform();
    const Vector3 forward = t->forward();
    const Vector3 start =
        t->position() + forward * frontSensorstartpoint + Vector3::up() * sensorPlace;
    const Vector3 side = t->right() * frontSensorSideDist;
    const Vector3 origins[] = {start, start + side, start - side};
    bool found[3] = {};
    kestrel::RaycastHit hits[3];
    kestrel::Physics::RaycastEach(origins, forward, found, hits, sensorLength);
    for (int i = 0; i < 3; ++i) {
        if (!found[i])
            continue;
        const kestrel::GameObject* seen = hits[i].collider->gameObject();
        const bool player = seen->CompareTag("Player") || seen->CompareTag("Trailer");
        if (!player && !seen->CompareTag("Traffic") && !seen->CompareTag("StopTraffic"))
            continue;
        SetBrakes(decellerationSpeed);
        // HornPlayBool drops at the first sighting, so two rays hitting the player in one frame
        // sound the horn once.
        if (player && HornPlayBool) {
            if (kestrel::AudioSource* source = GetComponent<kestrel::AudioSource>())
                source->PlayOneShot(HornSound, 1.0f);
            HornPlayBool = false;
            Invoke("HornPlayAgain", 10.0f);
        }
    }
}

void AICarScript::Steer() {
    // Without a waypoint there is nowhere to drive to.
    if (path.empty())
        return;
    // currentPathobj is a public field and may hold any number; a value outside the path starts
    // the lap over instead of indexing past the end.
    if (currentPathobj < 0 || currentPathobj >= static_cast<int>(path.size()))
        currentPathobj = 0;
    kestrel::Transform* t = transform();
    // Starting from the car's own position means a missing waypoint gives distance 0: the wheels
    // go straight and, with distFrompath at 0 or more, the car moves on to the next one.
    Vector3 target = t->position();
    if (kestrel::Transform* waypoint = path[static_cast<std::size_t>(currentPathobj)].get()) {
        target = waypoint->position();
        target.y = t->position().y;
    }
    const Vector3 local = t->InverseTransformPoint(target);
    const float distance = local.magnitude();
    // local.x / distance is the sine of the angle to the waypoint, so the steering stays within
    // maxSteer to either side. With maxSteer 20 and a waypoint 3 right and 4 ahead it is 20 * 3 /
    // 5 = 12 degrees; one straight behind gives 0.
    const float steer = distance > kNoLookDistance ? maxSteer * local.x / distance : 0.0f;
    if (kestrel::WheelCollider* w = wheelFL.get())
        w->steerAngle = steer;
    if (kestrel::WheelCollider* w = wheelFR.get())
        w->steerAngle = steer;
    if (distance > distFrompath)
        return;
    currentPathobj += 1;
    if (currentPathobj < static_cast<int>(path.size()))
        return;
    currentPathobj = 0;
    if (FreezeBool) {
        if (kestrel::Rigidbody* body = CarRigidbdy.get())
            body->constraints = kestrel::RigidbodyConstraints::FreezeAll;
        Invoke("DelayUnfreezecall", 0.2f);
        FreezeBool = false;
    }
    if (kestrel::Transform* reset = ResetPoint.get())
        t->SetPositionAndRotation(reset->position(), reset->rotation());
}

void AICarScript::TorqueLimit() {
    if (currentSpeed <= topSpeed) {
        // Brings back the torque that the other branch zeroed once the car is slow enough, and is
        // how a change of requiredmaxtorque reaches Drive.
        maxTorque = requiredmaxtorque;
    } else {
        maxTorque = 0.0f;
        SetBrakes(200.0f);
    }
}

void AICarScript::Indicators() {
    switch (IndicatorStatus) {
        case 0:
            ShowLights(false, false);
            break;
        case 1:
            ShowLights(true, false);
            Invoke("All_LightsFALSEE", 0.1f);
            break;
        case 2:
            ShowLights(false, true);
            Invoke("All_LightsFALSEE", 0.1f);
            break;
        default:
            break;
    }
}

void AICarScript::OnTriggerEnter(kestrel::Collider* other) {
    if (other == nullptr)
        return;
    const kestrel::GameObject* zone = other->gameObject();
    if (zone->CompareTag("Increase")) {
        // The same zone tag alternates: the first entry gives 2000, the second 500, the third 2000
        // again. The starting 1500 does not come back unless Start runs.
        requiredmaxtorque = Increase ? 500.0f : 2000.0f;
        Increase = !Increase;
    } else if (zone->CompareTag("Traffic_LeftIndicator")) {
        IndicatorStatus = 1;
    } else if (zone->CompareTag("Traffic_RightIndicator")) {
        IndicatorStatus = 2;
    } else if (zone->CompareTag("Traffic_OFFIndicator")) {
        IndicatorStatus = 0;
    }
}

void AICarScript::OnDisable() {
    CancelInvoke("DelayUnfreezecall");
    CancelInvoke("All_LightsFALSEE");
    CancelInvoke("Left_LightsFALSEE");
    CancelInvoke("Right_LightsFALSEE");
}

void AICarScript::HornPlayAgain() {
    HornPlayBool = true;
}

void AICarScript::DelayUnfreezecall() {
    if (kestrel::Rigidbody* body = CarRigidbdy.get())
        body->constraints = kestrel::RigidbodyConstraints::None;
}

void AICarScript::All_LightsFALSEE() {
    ShowLights(false, false);
    if (IndicatorStatus == 1)
        Invoke("Left_LightsFALSEE", 0.1f);
    else if (IndicatorStatus == 2)
        Invoke("Right_LightsFALSEE", 0.1f);
}

// Despite its name this lights the left side again, after All_LightsFALSEE has put both out.
void AICarScript::Left_LightsFALSEE() {
    ShowLights(true, false);
}

void AICarScript::Right_LightsFALSEE() {
    ShowLights(false, true);
}

void AICarScript::SetBrakes(float torque) {
    for (kestrel::WheelCollider* w : {wheelFL.get(), wheelFR.get(), wheelRL.get(), wheelRR.get()}) {
        if (w != nullptr)
            w->brakeTorque = torque;
    }
}

void AICarScript::ShowLights(bool left, bool right) {
    if (kestrel::GameObject* l = LftIndicator.get())
        l->SetActive(left);
    if (kestrel::GameObject* r = RhtIndicator.get())
        r->SetActive(right);
}

void AICarScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(path);
    KESTREL_FIELD(PathGroup);
    KESTREL_FIELD(maxSteer);
    KESTREL_FIELD(currentPathobj);
    KESTREL_FIELD(distFrompath);
    KESTREL_FIELD(maxTorque);
    KESTREL_FIELD(currentSpeed);
    KESTREL_FIELD(topSpeed);
    KESTREL_FIELD(decellerationSpeed);
    KESTREL_FIELD(decellerationSpeed2);
    KESTREL_FIELD(inSector);
    KESTREL_FIELD(sensorPlace);
    KESTREL_FIELD(sensorLength);
    KESTREL_FIELD(frontSensorstartpoint);
    KESTREL_FIELD(frontSensorSideDist);
    KESTREL_FIELD(reversing);
    KESTREL_FIELD(wheelFL);
    KESTREL_FIELD(wheelFR);
    KESTREL_FIELD(wheelRL);
    KESTREL_FIELD(wheelRR);
    KESTREL_FIELD(centerOfmass);
    r.field("HornSound", HornSound.name);  // the clip is reflected by its name
    KESTREL_FIELD(ResetPoint);
    KESTREL_FIELD(LftIndicator);
    KESTREL_FIELD(RhtIndicator);
    KESTREL_FIELD(IndicatorStatus);
    KESTREL_FIELD(CarRigidbdy);
    KESTREL_FIELD(Increase);
    KESTREL_FIELD(requiredmaxtorque);
    KESTREL_FIELD(HornPlayBool);
    KESTREL_FIELD(FreezeBool);
    // These are the methods Invoke calls by name, so renaming one means changing its string too.
    KESTREL_METHOD(HornPlayAgain);
    KESTREL_METHOD(DelayUnfreezecall);
    KESTREL_METHOD(All_LightsFALSEE);
    KESTREL_METHOD(Left_LightsFALSEE);
    KESTREL_METHOD(Right_LightsFALSEE);
}
