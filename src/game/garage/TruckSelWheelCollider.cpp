#include "game/garage/TruckSelWheelCollider.h"

void TruckSelWheelCollider::Update() {
    if (!mywheelCollider)
        return;
    kestrel::WheelCollider& wheel = *mywheelCollider;
    kestrel::Transform* model = transform();
    // Spin with the wheel's speed.
    model->Rotate(kestrel::Time::deltaTime() * (wheel.rpm() / 60.0f * 360.0f), 0.0f, 0.0f);
    // Steer: a model turned 180° in roll for the other side steers with the same angle.
    const kestrel::Vector3 e = model->localEulerAngles();
    model->SetLocalEulerAngles({e.x, wheel.steerAngle - e.z, e.z});
    // Sit where the suspension holds the wheel.
    kestrel::Transform* w = wheel.transform();
    const kestrel::Vector3 up = w->up();
    kestrel::RaycastHit hit;
    if (kestrel::Physics::Raycast(w->position(), -up, hit, wheel.radius + wheel.suspensionDistance))
        model->SetPosition(hit.point + up * wheel.radius);
    else
        model->SetPosition(w->position() - up * wheel.suspensionDistance);
}

void TruckSelWheelCollider::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(mywheelCollider);
}
