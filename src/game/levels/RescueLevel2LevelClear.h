#pragma once
/// The second flood rescue mission's goal. For now only its flag, which the mission manager
/// polls like the career goals' flags; the goal's fields, trigger behaviour and confirm button
/// come with the rescue missions.

#include "engine/engine.h"

class RescueLevel2LevelClear : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel2LevelClear)
public:
    /// This goal has been confirmed and the mission manager has not consumed it yet.
    static bool LevelClear;
};
