#pragma once
/// The first flood rescue mission's goal, a volume without a button: the truck's trailer
/// reaching it clears the mission, and in scene 3 so does the container excavator (the
/// container carried there by excavator). The mission manager polls the flag like the career
/// goals' flags and writes it back to false.

#include "engine/engine.h"

class RescueLevel1Clear : public kestrel::Behaviour {
    KESTREL_COMPONENT(RescueLevel1Clear)
public:
    RescueLevel1Clear() = default;
    RescueLevel1Clear(const RescueLevel1Clear&) = default;

    /// This goal has been reached and the mission manager has not consumed it yet.
    static bool LevelClear;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;

    void Reflect(kestrel::Reflector& r) override;
};
