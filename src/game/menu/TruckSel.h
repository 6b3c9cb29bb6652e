#pragma once
/// A second set of showroom models that follows the truck browser, keyed one higher than the
/// browser's own models: browser truck c (1–5) shows TruckModel c; for any other c (0
/// included) nothing changes.

#include "engine/engine.h"

class MyMenu;

class TruckSel : public kestrel::Behaviour {
    KESTREL_COMPONENT(TruckSel)
public:
    TruckSel() = default;
    TruckSel(const TruckSel&) = default;

    /// The truck browser.
    kestrel::Ref<MyMenu> MainMenuScript;
    kestrel::Ref<kestrel::GameObject> TruckModel1;
    kestrel::Ref<kestrel::GameObject> TruckModel2;
    kestrel::Ref<kestrel::GameObject> TruckModel3;
    kestrel::Ref<kestrel::GameObject> TruckModel4;
    kestrel::Ref<kestrel::GameObject> TruckModel5;

    void Update() override;

    void Reflect(kestrel::Reflector& r) override;
};
