#pragma once
/// The three-load sand run (scenes 8, 17 and 24): scoop at the pile, switch to driving, dump at
/// drop points 1–3 in turn; the switch after the third dump clears the mission. The pile shows
/// three stages, one less after each scoop. In scene 8 the run is the sand tutorial: it moves
/// the arm's hint pointers from joint to joint, says when to fill the bucket again and points
/// the arrows to the pile or to the hole.

#include "game/mechanics/SandRun.h"

class ExcuvatorPartMove2;
class ExcuvatorSandPart3;

class SandPick : public SandRun {
    KESTREL_COMPONENT(SandPick)
public:
    SandPick() = default;
    SandPick(const SandPick&) = default;

    /// Tutorial message and the two guidance arrows (scene 8).
    kestrel::Ref<kestrel::GameObject> FillbucketAgain, picksandArrow, DropSandArrow;
    /// The arm's stick and bucket, whose hint pointers the tutorial switches.
    kestrel::Ref<ExcuvatorPartMove2> excavatorMove2;
    kestrel::Ref<ExcuvatorSandPart3> exvatorMove3;

    /// First frame: work mode at the full pile.
    void Start() override;
    /// The scoop test, then the dump test.
    void Update() override;

    /// The switch button: back to driving with the next load state.
    void CarControlsBtnClick();

    void Reflect(kestrel::Reflector& r) override;

private:
    void HideArmHints();
    void ShowArmHints(bool bucketFirst, bool bucketSecond);
};
