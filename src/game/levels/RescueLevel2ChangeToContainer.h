#pragma once
/// The excavator-to-truck station at the trailer in the container missions. The container
/// excavator rolling in hides the arrow that led it back and, in scene 3, offers
/// `ExcavatorChangeBtn`. The press brings the drivable truck out where it stands, hands the
/// vehicle camera on, parks the excavator as its static copy, shows the container on the
/// trailer, the next goal and the message; the station goes half a second later.

#include "engine/engine.h"

namespace kestrel {
class ChaseCamera;
}

class RescueLevel2ChangeToContainer : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel2ChangeToContainer)
public:
    RescueLevel2ChangeToContainer() = default;
    RescueLevel2ChangeToContainer(const RescueLevel2ChangeToContainer&) = default;

    kestrel::Ref<kestrel::GameObject> CarMainCamera;
    kestrel::Ref<kestrel::ChaseCamera> cARcAMsCRIPT;
    kestrel::Ref<kestrel::GameObject> ExcavatorChangeBtn;
    kestrel::Ref<kestrel::GameObject> TruckControl, TruckTemp, TruckControlPos;
    kestrel::Ref<kestrel::GameObject> ExacuvatorControl, ExacuvatorTemp;
    /// The container shown on the trailer, the next goal, the message.
    kestrel::Ref<kestrel::GameObject> TrailerChildSandBin;
    kestrel::Ref<kestrel::GameObject> DestinationTrailer;
    kestrel::Ref<kestrel::GameObject> DisplayMsg;
    /// The arrow leading the excavator back to the trailer.
    kestrel::Ref<kestrel::GameObject> exvatrreturnArow;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void SwitchtoContainerTruckBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
