#pragma once
/// The drop station at the first hole. In scenes 17, 18, 22, 24 and 31 its press also shows
/// the picking arrows.

#include "game/mechanics/SandDropStation.h"

class SandDropsOnHolePoint1 : public SandDropStation {
    KESTREL_COMPONENT(SandDropsOnHolePoint1)
public:
    SandDropsOnHolePoint1() = default;
    SandDropsOnHolePoint1(const SandDropsOnHolePoint1&) = default;

    kestrel::Ref<kestrel::GameObject> pickingArrows;

    void Reflect(kestrel::Reflector& r) override;

protected:
    void ShowPickingArrows() override;
};
