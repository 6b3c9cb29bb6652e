#pragma once
/// The truck-to-excavator station of the container missions. The truck's trailer rolling in
/// offers `ExcavatorChangeBtn`; the press parks the truck's static copy at the fixed pose
/// `TruckTempPos`, hands the vehicle camera on, brings the container excavator out at its
/// static copy's place and shows the pick station, the message and `excavator`. The station
/// goes half a second after the press.

#include "engine/engine.h"

namespace kestrel {
class ChaseCamera;
}

class RescueLevel2DestinationConatinerPicker : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel2DestinationConatinerPicker)
public:
    RescueLevel2DestinationConatinerPicker() = default;
    RescueLevel2DestinationConatinerPicker(const RescueLevel2DestinationConatinerPicker&) = default;

    kestrel::Ref<kestrel::GameObject> CarMainCamera;
    kestrel::Ref<kestrel::ChaseCamera> cARcAMsCRIPT;
    kestrel::Ref<kestrel::GameObject> ExcavatorChangeBtn;
    kestrel::Ref<kestrel::GameObject> TruckControl, TruckTemp;
    /// Where the truck's static copy stands after the switch.
    kestrel::Ref<kestrel::GameObject> TruckTempPos;
    kestrel::Ref<kestrel::GameObject> ExacuvatorControl, ExacuvatorTemp;
    /// The next goal, the message and an object shown with the excavator.
    kestrel::Ref<kestrel::GameObject> ExcuvatorConatinerPickDestination;
    kestrel::Ref<kestrel::GameObject> MsgDisplay;
    kestrel::Ref<kestrel::GameObject> excavator;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void SwitchtoExcavatorBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
