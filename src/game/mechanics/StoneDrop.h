#pragma once
/// The three-load rock delivery (scenes 18, 22 and 31): the same run as the sand run, with rock
/// instead of sand. The behaviour sits on a sensor volume that moves with the work-mode
/// excavator's bucket. Inside the pile (a volume tagged "SandObj") with the bucket held level it
/// fills the bucket and takes the pile a stage down; inside a dumping zone ("SandDropObj") with
/// the bucket curled it empties it, and the current load's rock set appears at its drop point,
/// once. The switch button (`CarControlsBtnClick`) hands over to driving and advances the load
/// counter: an even value 2i means load i+1 is to be scooped, an odd value that it is carried;
/// the switch after the third dump clears the mission.
///
/// Nothing is simulated as loose material: the pile stages, the rock in the buckets and the rock
/// sets are scene objects switched on and off. Each dump makes one falling-material copy of
/// `SandPrefab`, except in scenes 22 and 31.

#include "engine/engine.h"

class StoneDrop : public kestrel::Behaviour {
    KESTREL_COMPONENT(StoneDrop)
public:
    StoneDrop() = default;
    StoneDrop(const StoneDrop&) = default;

    /// The bucket whose orientation is tested.
    kestrel::Ref<kestrel::GameObject> EcuvatorHandObj;
    /// Rock shown in the work-mode and in the drive-mode excavator's bucket.
    kestrel::Ref<kestrel::GameObject> EcuvatorSandPickFillHandSand, EcuvatorCarFillHandSand;
    /// The pile's three stages: full, reduced, last.
    kestrel::Ref<kestrel::GameObject> StaticSandDumb1, StaticSandDumb2, StaticSandDumb3;
    /// Switches from work mode to driving.
    kestrel::Ref<kestrel::GameObject> SwitchToBtn;
    /// Drive-mode excavator and the work-mode copy.
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls, ExcuvatorPickControls;
    /// The drop stations (a station that has removed itself counts as not set).
    kestrel::Ref<kestrel::GameObject> SandDropCollider, SandDropCollider2, SandDropCollider3;
    /// The dumping zones at the drop points.
    kestrel::Ref<kestrel::GameObject> SandDropPoint1AreaCollider, SandDropPoint2AreaCollider2,
        SandDropPoint3AreaCollider3;
    /// The rock sets shown at drop points 1–3.
    kestrel::Ref<kestrel::GameObject> StaticRockSet1, StaticRockSet2, StaticRockSet3;
    /// The falling-material effect and where its copies appear.
    kestrel::Ref<kestrel::GameObject> SandPrefab, SandDropPosition;
    /// The pick-up station to drive back to.
    kestrel::Ref<kestrel::GameObject> SandPickCollider;
    /// Hidden when the mission is cleared.
    kestrel::Ref<kestrel::GameObject> ButtonCheckObject;

    /// First frame: work mode at the full pile.
    void Start() override;
    /// Shown again (the work copy at a station): the bucket's last frame is not this visit's.
    void OnEnable() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;
    /// The scoop test, then the dump test. The scoop window is narrower than one frame's turn of
    /// a long hold, so the scoop counts when the bucket's world q.x reached the window at any
    /// point between the last frame and this one (it passed through level), not only when it
    /// rests inside it.
    void Update() override;

    /// The switch button: back to driving with the next load state.
    void CarControlsBtnClick();

    void Reflect(kestrel::Reflector& r) override;

private:
    void Show(const kestrel::Ref<kestrel::GameObject>& object, bool shown);
    /// Shows a drop station when it is set and has not removed itself.
    static void ShowStation(const kestrel::Ref<kestrel::GameObject>& station);

    bool SandPick_Bool = false;
    bool SandDrop_Bool = false;
    /// The load counter.
    int EcuvatorCarFillHandSandCounter = 0;
    /// The rock set of load 1, 2, 3 has not been shown yet.
    bool Stone1DropBool = true;
    bool Stone2DropBool = true;
    bool Stone3DropBool = true;
    /// The bucket's world q.x in the last frame of this visit, when there was one.
    float lastWorldQx = 0.0f;
    bool haveLastWorldQx = false;
};
