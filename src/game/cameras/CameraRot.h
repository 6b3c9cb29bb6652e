#pragma once
/// The menu's showcase camera: the pivot `CarCamObj` circles at 7.5 degrees a second while the
/// player is not dragging; a drag turns it by hand and raises or lowers the follower's height
/// within 0..2. Releasing the drag resumes circling from where the pivot stands.

#include "engine/engine.h"

class SmoothFollowMenu;

class CameraRot : public kestrel::Behaviour {
    KESTREL_COMPONENT(CameraRot)
public:
    kestrel::Ref<SmoothFollowMenu> SmoothFollowCamera;
    kestrel::Ref<kestrel::Transform> CarCamObj;

    /// The pointer went down on the drag area / was released.
    void Click1();
    void click2();

    void Start() override;
    void LateUpdate() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    bool clicked = false;
    bool AutoRotate = true;
    float xAxis = 0.0f;
    float yAxis = 0.0f;
    float xSpeed = 0.0f;
    float yspeed = 0.0f;
};
