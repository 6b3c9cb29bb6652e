#pragma once
/// The container drop on the work-mode drop copy: once the boom (local q.x in −0.46…−0.16) and
/// the grab (local q.x in 0.4…0.5) have each been in their range, the drop position counts as
/// reached (`isRotated`) and the drop button shows; the press sets the container down, hands
/// the driving back and clears the mission.
///
/// `isRotated` is a static that is cleared only when a DropController first becomes active:
/// it stays set for the rest of the scene and into the next ones, where it keeps the grab of
/// the container arm (`ExcuvatorPartMove3`) from turning down.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class DropController : public kestrel::Behaviour {
    KESTREL_COMPONENT(DropController)
public:
    /// The drop position has been reached.
    static bool isRotated;

    DropController() = default;
    DropController(const DropController&) = default;

    /// The arm joints whose angles are tested.
    kestrel::Ref<kestrel::GameObject> Part1, Part3;
    /// The drop button.
    kestrel::Ref<kestrel::GameObject> ContainerPickBtn;
    kestrel::Ref<kestrel::GameObject> controls;
    kestrel::Ref<kestrel::GameObject> ExacuvatorContainerPick, ExacuvatorControls;
    /// The container as it hung before the press, and as it stands set down.
    kestrel::Ref<kestrel::GameObject> SandBinTemp, DumbinChild;
    kestrel::Ref<kestrel::GameObject> Gear1DropButton, Gear2DropButton, Gear3DropButton;
    /// The drop volume, hidden after the drop.
    kestrel::Ref<kestrel::GameObject> DropCollider;
    kestrel::Ref<kestrel::Camera> MainCam;

    void Start() override;
    void Update() override;

    void ContainerDropBtnClick();
    /// The same drop without the debug line (the handler scene 21's button calls).
    void ContainerDropBtnClickLevel20();

    void Reflect(kestrel::Reflector& r) override;

private:
    void Drop();

    bool Conditionbool1 = false;
    bool Conditionbool3 = false;
    bool PickBool = false;
};
