#pragma once
/// The container pick on the work-mode excavator: once the boom (world q.x in −0.09…−0.04) and
/// the stick (world q.x in −0.3…−0.05) have each been in their range, the pick button shows; the
/// press lifts the container and hands the driving over to the drive-mode excavator that
/// carries it. The ranges latch: a joint that passed through its range once still counts.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

class PickController : public kestrel::Behaviour {
    KESTREL_COMPONENT(PickController)
public:
    PickController() = default;
    PickController(const PickController&) = default;

    /// The arm joints whose angles are tested.
    kestrel::Ref<kestrel::GameObject> Part1, Part2;
    kestrel::Ref<kestrel::GameObject> ContainerPickBtn;
    /// The driving controls.
    kestrel::Ref<kestrel::GameObject> controls;
    /// The work-mode and the drive-mode excavator.
    kestrel::Ref<kestrel::GameObject> ExacuvatorContainerPick, ExacuvatorControls;
    /// The container as it stood, and as it hangs from the excavator after the press.
    kestrel::Ref<kestrel::GameObject> SandBinTemp, DumbinChild;
    kestrel::Ref<kestrel::GameObject> Gear1Button, Gear2Button, Gear3Button;
    /// Where the container goes, shown after the pick.
    kestrel::Ref<kestrel::GameObject> DestinationTrailer;
    kestrel::Ref<kestrel::Camera> MainCam;

    void Start() override;
    void Update() override;

    void ContainerPickBtnClick();

    void Reflect(kestrel::Reflector& r) override;

private:
    bool Conditionbool1 = false;
    bool Conditionbool2 = false;
    bool PickBool = false;
};
