#include "game/menu/TruckSel.h"

#include <array>
#include <cstddef>

#include "game/menu/MyMenu.h"

void TruckSel::Update() {
    if (!MainMenuScript)
        return;
    const int c = MainMenuScript->truckCounter;
    const std::array<const kestrel::Ref<kestrel::GameObject>*, 5> models = {
        &TruckModel1, &TruckModel2, &TruckModel3, &TruckModel4, &TruckModel5};
    if (c < 1 || c > static_cast<int>(models.size()))
        return;
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (*models[i])
            (*models[i])->SetActive(static_cast<int>(i) + 1 == c);
    }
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
