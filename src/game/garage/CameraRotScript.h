#pragma once
/// The garage camera: orbits the truck on display while the player drags (the drag turns the
/// pivot at the truck, which the follow camera chases, and raises or lowers the view, its
/// height kept within 0–2), and jumps to a fixed close-up of the number plate while the plate
/// shop's plate view is on.
///
/// The follow camera is the vehicle package's chase camera, left disabled and stepped from
/// here while the garage is open.

#include "engine/engine.h"

class NumberPlateCus;
namespace kestrel {
class ChaseCamera;
}

class CameraRotScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(CameraRotScript)
public:
    CameraRotScript() = default;
    CameraRotScript(const CameraRotScript&) = default;

    kestrel::Ref<NumberPlateCus> NumberPlateCusScript;
    /// The camera pose of the plate view (local position and rotation).
    kestrel::Ref<kestrel::GameObject> NumberPlateViewCamPos;
    kestrel::Ref<kestrel::ChaseCamera> SmoothFollowCamera;
    /// The orbit pivot at the truck.
    kestrel::Ref<kestrel::GameObject> CarCamObj;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Click1();
    void click2();
    void GarageClick();
    void GarageBackclick();

    void Reflect(kestrel::Reflector& r) override;

private:
    bool PlateView() const;

    bool clicked = false;
    bool Garageclicked = false;
    float xAxis = 0.0f;
    float yAxis = 1.0f;
    float xSpeed = 65.0f;
    float yspeed = 10.0f;
};
