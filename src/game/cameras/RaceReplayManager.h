#pragma once
/// Our stand-in for a racing kit's replay manager, optional in a scene: only whether a replay
/// is playing, which the follow camera asks when its view cycle returns to the chase view.

#include "engine/engine.h"

class RaceReplayManager : public kestrel::Behaviour {
    KESTREL_COMPONENT(RaceReplayManager)
public:
    bool playing = false;

    bool IsPlaying() const { return playing; }

    void Reflect(kestrel::Reflector& r) override;
};
