/*
 * Reads a saved number once at start and switches on the matching model; it hides none of the
 * others.
 */
#include "game/menu/TrailerModelSel.h"

#include <array>
#include <cstddef>

#include "engine/store/player_prefs.h"

void TrailerModelSel::Start() {
    const int n = kestrel::PlayerPrefs::GetInt("TruckSelected");
    const std::array<const kestrel::Ref<kestrel::GameObject>*, 5> models = {
        &TrailerModel1, &TrailerModel2, &TrailerModel3, &TrailerModel4, &TrailerModel5};
    // Must precede the subtraction: 5 gives index 4, while 0 would become a huge unsigned index.
    if (n < 1 || n > static_cast<int>(models.size()))
        return;
    if (const kestrel::Ref<kestrel::GameObject>& model = *models[static_cast<std::size_t>(n - 1)])
        model->SetActive(true);
}

void TrailerModelSel::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(TrailerModel1);
    KESTREL_FIELD(TrailerModel2);
    KESTREL_FIELD(TrailerModel3);
    KESTREL_FIELD(TrailerModel4);
    KESTREL_FIELD(TrailerModel5);
}
