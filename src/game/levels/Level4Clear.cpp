/*
 * Defines the goal's flag and swaps its removal for deactivation.
 */
#include "game/levels/Level4Clear.h"

bool Level4Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level4Clear, LevelClear);

void Level4Clear::RemoveGoal() {
    gameObject()->SetActive(false);
    kestrel::Debug::Log("Yess");
}
