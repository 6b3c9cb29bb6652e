/*
 * Turns a pivot with the mouse while a drag is held, and uses vertical movement to set the follow
 * camera's height. Click1 and click2 begin and end the drag, while GarageClick and GarageBackclick
 * decide whether this script runs the follow camera's late update. The number-plate view suspends
 * both and holds the camera at a fixed pose instead.
 */
#include "game/garage/CameraRotScript.h"

#include "game/garage/NumberPlateCus.h"
#include "vehicle/chase_camera.h"

using kestrel::Mathf;
using kestrel::Time;

bool CameraRotScript::PlateView() const {
    return NumberPlateCusScript && NumberPlateCusScript->NumberPlateViewBool;
}

// These values replace anything loaded into the fields beforehand, so the speeds have to be tuned
// here.
void CameraRotScript::Start() {
    xSpeed = 65.0f;
    yspeed = 10.0f;
    yAxis = 1.0f;
}

void CameraRotScript::Update() {
    if (PlateView())
        return;
    if (!CarCamObj)
        return;
    kestrel::Transform* pivot = CarCamObj->transform();
    if (!clicked) {
        // The next drag continues from the angle shown.
        xAxis = pivot->eulerAngles().y;
        return;
    }
    // An axis reading of 1 at speed 65 over 0.02 s turns the pivot by 1.3 degrees.
    xAxis += kestrel::Input::GetAxis("Mouse X") * xSpeed * Time::deltaTime();
    yAxis -= kestrel::Input::GetAxis("Mouse Y") * yspeed * Time::deltaTime();
    pivot->SetEulerAngles({0.0f, xAxis, 0.0f});
    // Clamping the stored value, not just the one passed on, means a drag past either end leaves
    // no excess to undo before the height moves back.
    yAxis = Mathf::Clamp(yAxis, 0.0f, 2.0f);
    if (SmoothFollowCamera)
        SmoothFollowCamera->height = yAxis;
}

void CameraRotScript::LateUpdate() {
    if (PlateView()) {
        if (NumberPlateViewCamPos) {
            kestrel::Transform* pose = NumberPlateViewCamPos->transform();
            // The pose is copied in local space, so the two objects coincide in the world only if
            // their parents' frames match.
            transform()->SetLocalPosition(pose->localPosition());
            transform()->SetLocalRotation(pose->localRotation());
        }
        return;
    }
    // By now Update has set this frame's height, so the follow camera uses the new value without a
    // frame's delay.
    if (Garageclicked && SmoothFollowCamera)
        SmoothFollowCamera->LateUpdate();
}

void CameraRotScript::Click1() {
    clicked = true;
}
void CameraRotScript::click2() {
    clicked = false;
}
void CameraRotScript::GarageClick() {
    Garageclicked = true;
}
void CameraRotScript::GarageBackclick() {
    Garageclicked = false;
}

void CameraRotScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(NumberPlateCusScript);
    KESTREL_FIELD(NumberPlateViewCamPos);
    KESTREL_FIELD(SmoothFollowCamera);
    KESTREL_FIELD(CarCamObj);
    KESTREL_FIELD(clicked);
    KESTREL_FIELD(Garageclicked);
    KESTREL_FIELD(xAxis);
    KESTREL_FIELD(yAxis);
    KESTREL_FIELD(xSpeed);
    KESTREL_FIELD(yspeed);
    KESTREL_METHOD(Click1);
    KESTREL_METHOD(click2);
    KESTREL_METHOD(GarageClick);
    KESTREL_METHOD(GarageBackclick);
}
