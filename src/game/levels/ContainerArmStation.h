#pragma once
/// What the container excavator's two work-mode stations share: the container excavator rolling
/// in is stopped and offered `ExcavatorChangeBtn`, which is hidden again when it leaves. The
/// press (each station's own handler) swaps in a work-mode copy for the arm work.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class ContainerArmStation : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> ExcavatorChangeBtn;
    /// The driving-control panel.
    kestrel::Ref<kestrel::GameObject> controls;
    /// The drive-mode excavator (with its rigid body).
    kestrel::Ref<kestrel::GameObject> ExacuvatorControl;
    /// The camera of the drive view.
    kestrel::Ref<kestrel::Camera> MainCam;
    kestrel::Ref<kestrel::GameObject> Hand1;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void Reflect(kestrel::Reflector& r) override;

protected:
    ContainerArmStation() = default;
    ContainerArmStation(const ContainerArmStation&) = default;
};
