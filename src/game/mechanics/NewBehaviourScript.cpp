/*
 * Registers nothing of its own beyond the base class's reflection.
 */
#include "game/mechanics/NewBehaviourScript.h"

void NewBehaviourScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
