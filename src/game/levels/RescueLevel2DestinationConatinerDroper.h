#pragma once
/// The container-drop station: the container excavator's press here swaps in the work-mode copy
/// that sets the container down (`ExacuvatorDropControl`), hides the driving controls, shows
/// the hint pointer `Hand1` and the final marker. The station goes half a second after the
/// press.

#include "game/levels/ContainerArmStation.h"

class RescueLevel2DestinationConatinerDroper : public ContainerArmStation {
    KESTREL_COMPONENT(RescueLevel2DestinationConatinerDroper)
public:
    RescueLevel2DestinationConatinerDroper() = default;
    RescueLevel2DestinationConatinerDroper(const RescueLevel2DestinationConatinerDroper&) = default;

    kestrel::Ref<kestrel::GameObject> ExacuvatorDropControl;
    kestrel::Ref<kestrel::GameObject> FinalCollider;
    /// Not acted on.
    kestrel::Ref<kestrel::GameObject> firstarrows, secondarrow;

    void SwitchtoExcavatorDropperBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
