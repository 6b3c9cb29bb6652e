/*
 * Drives one joint angle from a touched slider, with the end angle, step fraction and bands
 * supplied by the derived class.
 */
#include "game/mechanics/SliderJoint.h"

#include "game/mechanics/ArmJoint.h"

using namespace kestrel;

void SliderJoint::Start() {
    if (arm::SceneIndex() == 4)
        return;
    if (SliderUPDown2)
        SliderUPDown2->SetValue(0.0f);
    UpDownValue2 = 0.0f;
}

void SliderJoint::Update() {
    // After a release the joint keeps the last applied angle, while UpDownValue2 already holds the
    // one the next touch starts from.
    if (!ActionBool)
        return;
    UpDownValue2 = Mathf::LerpAngle(UpDownValue2, EndAngle(), Fraction(Time::deltaTime()));
    Vector3 euler = transform()->localEulerAngles();
    euler.x = UpDownValue2;
    transform()->SetLocalEulerAngles(euler);
    // Replaces the stepped value, so steps do not add up: from 0 toward 40 at fraction 0.1 the
    // frame applies 4, then the band's angle takes over. Without a slider they do add up.
    if (SliderUPDown2)
        UpDownValue2 = BandAngle(SliderUPDown2->value(), UpDownValue2);
}

void SliderJoint::BtnClickDown() {
    ActionBool = true;
}

void SliderJoint::BtnClickUp() {
    ActionBool = false;
}

void SliderJoint::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(SliderUPDown2);
    KESTREL_FIELD(UpDownValue2);
    KESTREL_FIELD(ActionBool);
    KESTREL_METHOD(BtnClickDown);
    KESTREL_METHOD(BtnClickUp);
}
