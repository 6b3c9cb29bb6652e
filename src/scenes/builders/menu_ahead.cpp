/*
 * Lets framesBefore updates pass, one with the default of 1, then prepares the menu and disables
 * itself.
 */
#include "scenes/builders/menu_ahead.h"

#include "scenes/scene_list.h"

namespace kestrel::scenes {

void MenuAhead::Update() {
    if (framesBefore > 0) {
        --framesBefore;
        return;
    }
    PrepareScene01();
    SetEnabled(false);
}

void MenuAhead::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(framesBefore);
}

}  // namespace kestrel::scenes
