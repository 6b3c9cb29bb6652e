#pragma once
/// The container-pick station: the container excavator's press here swaps in the work-mode copy
/// that lifts the container (`ExacuvatorPickControl`), hides the driving controls and, in
/// scene 3, shows the hint pointer `Hand2`. The station goes half a second after the press.

#include "game/levels/ContainerArmStation.h"

class RescueLevel2DestinationChangetoConatinerPick : public ContainerArmStation {
    KESTREL_COMPONENT(RescueLevel2DestinationChangetoConatinerPick)
public:
    RescueLevel2DestinationChangetoConatinerPick() = default;
    RescueLevel2DestinationChangetoConatinerPick(
        const RescueLevel2DestinationChangetoConatinerPick&) = default;

    kestrel::Ref<kestrel::GameObject> ExacuvatorPickControl;
    kestrel::Ref<kestrel::GameObject> Hand2;

    void SwitchtoExcavatorBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
