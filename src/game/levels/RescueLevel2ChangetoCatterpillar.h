#pragma once
/// The excavator-to-bulldozer station. The drive-mode excavator rolling in is stopped and
/// offered `CatterpillarChangeBtn` (a scene that left `ExacuvatorControl` empty has the first
/// excavator to enter adopted as it). The press releases and parks the excavator as its static
/// copy, hands the vehicle camera on, brings the bulldozer out at its static copy's place,
/// free to move, and shows the next goal and the message; the station goes half a second
/// later. In scene 4 the vehicle the chase camera follows at the press is moved to the
/// bulldozer's place as well.

#include "engine/engine.h"

namespace kestrel {
class ChaseCamera;
}

class RescueLevel2ChangetoCatterpillar : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel2ChangetoCatterpillar)
public:
    RescueLevel2ChangetoCatterpillar() = default;
    RescueLevel2ChangetoCatterpillar(const RescueLevel2ChangetoCatterpillar&) = default;

    kestrel::Ref<kestrel::GameObject> CarMainCamera;
    kestrel::Ref<kestrel::ChaseCamera> cARcAMsCRIPT;
    kestrel::Ref<kestrel::GameObject> CatterpillarChangeBtn;
    /// May be left empty: the first excavator to enter is taken.
    kestrel::Ref<kestrel::GameObject> ExacuvatorControl, ExacuvatorTemp;
    kestrel::Ref<kestrel::GameObject> CatterpillarControl, CatterpillarTemp;
    /// The next goal and the message shown with it.
    kestrel::Ref<kestrel::GameObject> DestinationPoint;
    kestrel::Ref<kestrel::GameObject> DisplayMsg;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void SwitchtoCatterPillarBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
