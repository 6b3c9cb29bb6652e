#pragma once
/// The garage stage's set-up: every vehicle of the scene stands without control and with its
/// engine off; on the first frame the first one's engine is started and it is handed to the
/// package camera manager on this object, when there is one (the package camera keeps its own
/// target: on the stage it follows the orbit pivot). While the package's vehicle camera is
/// disabled, the stage's camera rig turns right (90°) or left (−40°) while one of two camera
/// buttons is held (right wins), and back to 0 when both are released.
///
/// The garage trucks stay without control on the first frame too, so keys pressed in the menu
/// never drive a truck off the stage.

#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"

namespace kestrel {
class ChaseCamera;
}

class CarChange : public kestrel::Behaviour {
    KESTREL_COMPONENT(CarChange)
public:
    CarChange() = default;
    CarChange(const CarChange&) = default;

    /// The package's vehicle camera: while it is disabled, the buttons turn the rig.
    kestrel::Ref<kestrel::ChaseCamera> TargetFollowSrcipt;

    void Awake() override;
    void Start() override;
    void Update() override;

    void CamRightDown();
    void CamRightUp();
    void CamLeftDown();
    void CamLeftUp();

    void Reflect(kestrel::Reflector& r) override;

private:
    std::vector<kestrel::Ref<kestrel::GameObject>> objects;
    int activeObjectIdx = 0;
    kestrel::Ref<kestrel::Camera> mainCamera;
    bool Rightbool = false;
    bool Leftbool = false;
    float MoveValue = 0.0f;
};
