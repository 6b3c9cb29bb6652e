#pragma once
/// The bulldozer blade's lift joint, worked with two hold buttons (Down, Up). The joint turns
/// about its local x axis; its ends are tests on q.x of its local rotation: lowered at
/// q.x ≤ −0.005367468, raised at q.x ≥ −0.004921379. The rate of a movement grows by 2 degrees
/// per second every frame while it runs, so a held button starts the blade gently (the drive is
/// `BladeJoint`'s).
///
/// Lowering the blade to its end while the bulldozer is inside the drop point sets
/// `dropStones`, which `BladeStonePick` reads to leave its load there.

#include "engine/engine.h"
#include "game/mechanics/BladeJoint.h"

class CatterpillarBladeMove : public BladeJoint {
    KESTREL_COMPONENT(CatterpillarBladeMove)
public:
    // The negative turn lowers the blade (Down), the positive one raises it (Up).

    /// Hint pointers over the Up and the Down button.
    kestrel::Ref<kestrel::GameObject> Hand1;
    kestrel::Ref<kestrel::GameObject> Hand2;
    /// Hint timers running, and their values (seconds × 3).
    bool starter = false;
    bool downstarter = false;
    float counter = 0.0f;
    float counterdown = 0.0f;

    /// The blade is at its raised end.
    static bool RotationBladeBool;
    /// The blade reached its lowered end while the bulldozer was at the drop point.
    static bool dropStones;

    static constexpr float kRaisedFlag = -0.00494379f;
    static constexpr float kLoweredEnd = -0.005367468f;
    static constexpr float kRaisedEnd = -0.004921379f;

    CatterpillarBladeMove() = default;
    CatterpillarBladeMove(const CatterpillarBladeMove&) = default;

    void Start() override;
    void Update() override;

    void NewDownBtnClickDown();
    void NewDownBtnClickUp();
    void NewUPBtnClickDown();
    void NewUpBtnClickUp();

    void Reflect(kestrel::Reflector& r) override;
};
