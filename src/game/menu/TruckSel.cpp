/*
 * Polls the truck browser's counter every frame and hands it to a shared display helper, so the
 * browser need not announce changes.
 */
#include "game/menu/TruckSel.h"

#include "game/menu/MenuObjects.h"
#include "game/menu/MyMenu.h"

void TruckSel::Update() {
    if (!MainMenuScript)
        return;
    // Browser truck c (1–5) shows TruckModel c; any other c changes nothing.
    const int c = MainMenuScript->truckCounter;
    // Counter 3 becomes index 2, TruckModel3, so the list must stay in model order.
    MenuObjects::ShowOnly({&TruckModel1, &TruckModel2, &TruckModel3, &TruckModel4, &TruckModel5},
                          c - 1);
}

void TruckSel::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(MainMenuScript);
    KESTREL_FIELD(TruckModel1);
    KESTREL_FIELD(TruckModel2);
    KESTREL_FIELD(TruckModel3);
    KESTREL_FIELD(TruckModel4);
    KESTREL_FIELD(TruckModel5);
}
