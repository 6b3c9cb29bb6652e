/*
 * Runs a member to its target once `counter` becomes 1, which has to be set from outside these
 * methods. Each Update moves the object, turns `_me` and then tests for arrival, so arrival is
 * noticed in the same frame as the last step.
 */
#include "game/levels/FamilyAnim.h"

#include "engine/anim/animator.h"
#include "game/levels/SceneRefs.h"

using namespace kestrel;

void FamilyAnim::Start() {
    if (!_me)
        _me = transform();
    if (ModelAnim)
        ModelAnim->SetInteger("Anim", 0);
}

void FamilyAnim::Update() {
    const Transform* target = Target1.get();
    if (target == nullptr)
        return;
    if (counter == 1) {
        if (RunAnimBool) {
            if (ModelAnim)
                ModelAnim->SetInteger("Anim", 1);
            RunAnimBool = false;
        }
        // The step is capped at the remaining distance, so the last one lands on the target and
        // the position test below can succeed.
        transform()->SetPosition(Vector3::MoveTowards(transform()->position(), target->position(),
                                                      speed * Time::deltaTime()));
        if (Transform* me = _me.get()) {
            const Quaternion look = Quaternion::LookRotation(target->position() - me->position());
            // Turns by a share of the remaining angle: a 0.02 s frame covers 0.02 * 9 = 0.18 of
            // it, so the turn slows as it closes.
            const Quaternion turned =
                Quaternion::Slerp(me->rotation(), look, Time::deltaTime() * 9.0f);
            // Keeps only the yaw, so a higher or lower target does not tilt the model.
            me->SetRotation(Quaternion::Euler(0.0f, turned.eulerAngles().y, 0.0f));
        }
    }
    // Tested whatever `counter` is, so a member already on the target arrives without running.
    if (transform()->position() == target->position()) {
        SetShown(PickingControllerObj, true, *this);
        counter = 2;
    }
}

void FamilyAnim::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Target1);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(counter);
    KESTREL_FIELD(_me);
    KESTREL_FIELD(ModelAnim);
    KESTREL_FIELD(PickingControllerObj);
    KESTREL_FIELD(RunAnimBool);
}
