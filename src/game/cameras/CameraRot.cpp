/*
 * Turns a pivot by drag or by itself, after the frame's updates. Click1 and click2 switch between
 * the two modes, and both share xAxis as the yaw.
 */
#include "game/cameras/CameraRot.h"

#include "game/cameras/SmoothFollowMenu.h"

// Overwrites any values the scene stored in these fields.
void CameraRot::Start() {
    xSpeed = 65.0f;
    yspeed = 10.0f;
    yAxis = 1.0f;
}

void CameraRot::Click1() {
    clicked = true;
    AutoRotate = false;
}

void CameraRot::click2() {
    clicked = false;
    AutoRotate = true;
}

void CameraRot::LateUpdate() {
    kestrel::Transform* pivot = CarCamObj.get();
    if (!pivot)
        return;
    const float dt = kestrel::Time::deltaTime();
    if (clicked) {
        xAxis += kestrel::Input::GetAxis("Mouse X") * xSpeed * dt;
        yAxis -= kestrel::Input::GetAxis("Mouse Y") * yspeed * dt;
        pivot->SetRotation(kestrel::Quaternion::Euler(0.0f, xAxis, 0.0f));
        // Clamping the stored value keeps excess drag from piling up: 2.3 becomes 2.0, so dragging
        // back works at once.
        yAxis = kestrel::Mathf::Clamp(yAxis, 0.0f, 2.0f);
        if (SmoothFollowMenu* follow = SmoothFollowCamera.get())
            follow->height = yAxis;
    } else {
        // Re-reading the pivot's yaw lets the next drag start where it stands, without a jump.
        xAxis = pivot->eulerAngles().y;
    }
    if (AutoRotate) {
        xAxis += dt * 7.5f;
        pivot->SetRotation(kestrel::Quaternion::Euler(0.0f, xAxis, 0.0f));
    }
}

void CameraRot::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(SmoothFollowCamera);
    KESTREL_FIELD(CarCamObj);
    KESTREL_FIELD(clicked);
    KESTREL_FIELD(AutoRotate);
    KESTREL_FIELD(xAxis);
    KESTREL_FIELD(yAxis);
    KESTREL_FIELD(xSpeed);
    KESTREL_FIELD(yspeed);
    KESTREL_METHOD(Click1);
    KESTREL_METHOD(click2);
}
