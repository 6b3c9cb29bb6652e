#pragma once
/// The rock breaker's drill bit, a trigger volume at the tip of the breaker's arm (scenes 14, 26
/// and 29). The drill button is offered while a body tagged "stone" (a boulder's work volume) is
/// in reach; holding it spins the bit, shows the dust and counts the seconds of uninterrupted
/// drilling, and five of them break a boulder: it is removed, a copy of its pieces' template
/// takes its place and the crush sound plays. Which boulder breaks, and what follows, depends on
/// the scene: one boulder in 14; two in 26, the driving controls returning between them; three
/// in 29, chosen by the number of presses of the drill button.
///
/// In scene 29 a press counts toward that choice only when it ends in a break: a press released
/// before its boulder breaks is taken back, so early releases cannot push the count past the
/// last boulder and leave the mission unwinnable.

#include "engine/engine.h"

class StoneCrusher : public kestrel::Behaviour {
    KESTREL_COMPONENT(StoneCrusher)
public:
    StoneCrusher() = default;
    StoneCrusher(const StoneCrusher&) = default;

    /// The drill button is held.
    bool ONBool = false;
    /// A body tagged "stone" is in the drill's volume.
    bool BreakBool = false;
    /// Seconds of uninterrupted drilling, and their whole seconds.
    float breakTimeFloat = 0.0f;
    int BreakTime = 0;
    /// Presses of the drill button.
    int instanBoolCounter = 0;
    /// Boulder 1, 2, 3 is still to be broken.
    bool Instan_Bool = true;
    bool Instan_Bool2 = false;
    bool Instan_Bool3 = false;
    /// Drill state pictures.
    kestrel::Ref<kestrel::GameObject> ONImage, OFFImage;
    /// The drill button, offered while a stone is in reach.
    kestrel::Ref<kestrel::GameObject> DrillingBtn;
    /// Drilling sound and dust, shown while drilling.
    kestrel::Ref<kestrel::GameObject> Drilling_SoundEffect, RockDrillingEffect;
    /// Played once per broken boulder.
    kestrel::AudioClip StoneCrushEffect;
    /// The boulders, the templates of their pieces and where the pieces go.
    kestrel::Ref<kestrel::GameObject> BreakableStone1, BreakableStone2, BreakableStone3;
    kestrel::Ref<kestrel::GameObject> BreakableStone1_Prefab, BreakableStone2_Prefab,
        BreakableStone3_Prefab;
    kestrel::Ref<kestrel::GameObject> BreakableStone1_Pos, BreakableStone2_Pos, BreakableStone3_Pos;
    /// The boulders' work volumes.
    kestrel::Ref<kestrel::GameObject> BreakableStoneCollider, BreakableStoneCollider2,
        BreakableStoneCollider3;
    /// Hidden at start except in scene 29.
    kestrel::Ref<kestrel::GameObject> StoneDropPoint2;
    /// Hint picture, hidden a little after the first press.
    kestrel::Ref<kestrel::GameObject> Fingeringimg;
    /// Hint timer.
    bool starter = false;
    float counter = 0.0f;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;
    void Update() override;

    /// The drill button pressed and released.
    void DownBtnClick();
    void UpBtnClick();
    /// Delayed steps: the next boulder's work volume appears; the mission is cleared.
    void CrushPointManager();
    void CrushPointManager2();
    void DropPointActive();

    void Reflect(kestrel::Reflector& r) override;

private:
    void Show(const kestrel::Ref<kestrel::GameObject>& object, bool shown);
    /// The scene's break for the boulder due now, if any.
    void Break();
    /// Removes boulder `n` (1–3), puts its pieces in its place and plays the crush sound.
    void BreakBoulder(int n);

    /// The press under way has not been released yet, and it has broken a boulder.
    bool pressOpen = false;
    bool pressBroke = false;
};
