#pragma once
/// The bulldozer blade's lift joint, worked with two hold buttons (Down, Up). The joint turns
/// about its local x axis; its ends are tests on q.x of its local rotation: lowered at
/// q.x ≤ −0.005367468, raised at q.x ≥ −0.004921379. The rate of a movement grows by 2 degrees
/// per second every frame while it runs, so a held button starts the blade gently.
///
/// A movement flag is cleared only when its end is reached, not when the button is released:
/// after an early release the indicator keeps that direction (and its rate keeps growing without
/// a turn) until a later press carries the blade to that end.
///
/// Lowering the blade to its end while the bulldozer is inside the drop point sets
/// `dropStones`, which `BladeStonePick` reads to leave its load there.

#include "engine/engine.h"

class CatterpillarBladeMove : public kestrel::Behaviour {
    KESTREL_COMPONENT(CatterpillarBladeMove)
public:
    /// Rates of the negative (lowering) and the positive (raising) turn, degrees per second.
    float speed = 0.0f;
    float speed2 = 0.0f;
    /// The Down / the Up button is held and the joint is not yet at that end.
    bool ActiobBool = false;
    bool ActiobBool2 = false;
    /// A lowering / raising movement is under way.
    bool isGearImage1 = false;
    bool isGearImage2 = false;
    /// Direction indicator.
    kestrel::Ref<kestrel::GameObject> ForwardImage;
    kestrel::Ref<kestrel::GameObject> NeutralImage;
    kestrel::Ref<kestrel::GameObject> ReverseImage;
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

private:
    float JointX() const;
    void ShowIndicator(bool forward, bool neutral, bool reverse);
};
