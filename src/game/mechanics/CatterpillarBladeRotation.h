#pragma once
/// The bulldozer blade's tilt joint, worked with two hold buttons like the lift
/// (`CatterpillarBladeMove`, both driven by `BladeJoint`): it turns about its local x axis between
/// q.x ≤ −0.26 (tilted fully, the load tipped forward) and q.x ≥ 1.112419e-8 (upright), its rate
/// growing by 2 degrees per second every frame of a movement. A movement flag is cleared only at
/// its end.
///
/// In the stone-gathering mission (build index 6) the buttons also drive two hint pointers:
/// holding Down for a second moves the hint from `hand1` to `hand2`, holding Up for a second
/// hides `hand2`.

#include "engine/engine.h"
#include "game/mechanics/BladeJoint.h"

class CatterpillarBladeRotation : public BladeJoint {
    KESTREL_COMPONENT(CatterpillarBladeRotation)
public:
    // The negative turn tilts the blade (Down), the positive one sets it upright (Up).

    kestrel::Ref<kestrel::GameObject> hand1;
    kestrel::Ref<kestrel::GameObject> hand2;
    bool starter = false;
    bool Starterdown = false;
    float counter = 0.0f;
    float counterdown = 0.0f;

    /// The blade is tilted fully.
    static bool StoneDropBool;

    static constexpr float kTiltedFlag = -0.2602105f;
    static constexpr float kTiltedEnd = -0.26f;
    static constexpr float kUprightEnd = 1.112419e-8f;

    CatterpillarBladeRotation() = default;
    CatterpillarBladeRotation(const CatterpillarBladeRotation&) = default;

    void Start() override;
    void Update() override;

    void NewDownBtnClickDown();
    void NewDownBtnClickUp();
    void NewUPBtnClickDown();
    void NewUPBtnClickUp();

    void Reflect(kestrel::Reflector& r) override;
};
