#pragma once
/// The truck-to-excavator station of the rescue missions. The truck's trailer rolling in offers
/// `ExcavatorChangeBtn`; the press parks a static copy of the truck where it stands, hands the
/// vehicle camera on, brings the drivable excavator out at its static copy's place and shows
/// the next goal and the message. In scene 4 the station switches by itself 2 s after the start
/// and stays; elsewhere it is removed half a second after the press.

#include "engine/engine.h"

namespace kestrel {
class ChaseCamera;
}

class RescueLevel2Destination : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel2Destination)
public:
    RescueLevel2Destination() = default;
    RescueLevel2Destination(const RescueLevel2Destination&) = default;

    kestrel::Ref<kestrel::GameObject> CarMainCamera;
    kestrel::Ref<kestrel::ChaseCamera> cARcAMsCRIPT;
    kestrel::Ref<kestrel::GameObject> ExcavatorChangeBtn;
    kestrel::Ref<kestrel::GameObject> TruckControl, TruckTemp;
    kestrel::Ref<kestrel::GameObject> ExacuvatorControl, ExacuvatorTemp;
    /// The next goal and the message shown with it.
    kestrel::Ref<kestrel::GameObject> ExcuvatorDestinationCollider;
    kestrel::Ref<kestrel::GameObject> DisplayMsg;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void SwitchtoExcavatorBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
