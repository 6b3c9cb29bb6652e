#pragma once
/// The first flood rescue mission's goal. For now only its flag, which the mission manager
/// polls like the career goals' flags; the goal's trigger behaviour comes with the rescue
/// missions.

#include "engine/engine.h"

class RescueLevel1Clear : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel1Clear)
public:
    /// This goal has been reached and the mission manager has not consumed it yet.
    static bool LevelClear;
};
