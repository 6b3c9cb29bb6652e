#include "vehicle/chase_camera.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace kestrel {

namespace {
void PlaceBehind(Transform& cam, const Transform& target, float yaw, float y, float distance,
                 float lookAtHeight) {
    const Vector3 t = target.position();
    const Vector3 back = Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3::forward() * distance;
    cam.SetPosition(Vector3(t.x - back.x, y, t.z - back.z));
    cam.LookAt(t + Vector3::up() * lookAtHeight);
}
}  // namespace

void ChaseCamera::Snap() {
    Transform* t = target.get();
    if (!t)
        return;
    PlaceBehind(*transform(), *t, t->eulerAngles().y, t->position().y + height, distance,
                lookAtHeight);
}

void ChaseCamera::LateUpdate() {
    Transform* t = target.get();
    if (!t)
        return;
    Transform& cam = *transform();
    const float dt = Time::deltaTime();
    const float yaw =
        Mathf::LerpAngle(cam.eulerAngles().y, t->eulerAngles().y, rotationDamping * dt);
    const float y = Mathf::Lerp(cam.position().y, t->position().y + height, heightDamping * dt);
    PlaceBehind(cam, *t, yaw, y, distance, lookAtHeight);
}

void ChaseCamera::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(target);
    KESTREL_FIELD(distance);
    KESTREL_FIELD(height);
    KESTREL_FIELD(lookAtHeight);
    KESTREL_FIELD(heightDamping);
    KESTREL_FIELD(rotationDamping);
    KESTREL_METHOD(Snap);
}

}  // namespace kestrel
