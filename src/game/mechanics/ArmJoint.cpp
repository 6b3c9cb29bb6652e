#include "game/mechanics/ArmJoint.h"

namespace arm {

using kestrel::Quaternion;
using kestrel::Vector3;

float JointQx(const kestrel::Transform& joint) {
    return joint.localRotation().x;
}

void TurnJoint(kestrel::Transform& joint, float degrees, float limit) {
    const Quaternion start = joint.localRotation();
    const auto turned = [&](float share) {
        return start * Quaternion::AngleAxis(degrees * share, Vector3::right());
    };
    const auto within = [&](const Quaternion& q) {
        return degrees < 0.0f ? q.x >= limit : q.x <= limit;
    };
    Quaternion end = turned(1.0f);
    if (!within(end)) {
        // The largest share of the step that stays on the allowed side (q.x is monotonic over
        // one step of a joint that turns well inside half a turn).
        float inside = 0.0f, outside = 1.0f;
        for (int i = 0; i < 24; ++i) {
            const float mid = 0.5f * (inside + outside);
            (within(turned(mid)) ? inside : outside) = mid;
        }
        end = turned(inside);
    }
    joint.SetLocalRotation(end);
}

int SceneIndex() {
    return kestrel::SceneManager::activeBuildIndex();
}

void ShowOptional(const kestrel::Ref<kestrel::GameObject>& object, bool shown) {
    if (kestrel::GameObject* o = object.get())
        o->SetActive(shown);
}

}  // namespace arm
