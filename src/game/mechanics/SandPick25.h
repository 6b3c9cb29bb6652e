#pragma once
/// The four-load sand run of scene 27: four separate heaps at four digging spots, one pit
/// station per return trip, four trench sections to fill; the switch after the fourth dump
/// clears the mission. No tutorial.

#include "game/mechanics/SandRun.h"

class SandPick25 : public SandRun {
    KESTREL_COMPONENT(SandPick25)
public:
    SandPick25() = default;
    SandPick25(const SandPick25&) = default;

    /// The fourth heap, drop station, hole heap, target and dumping zone.
    kestrel::Ref<kestrel::GameObject> StaticSandDumb4, SandDropCollider4, Sand4dModel4,
        SandUpTarget4, SandDropPoint4AreaCollider4;
    /// The pit stations of the second to fourth return trips.
    kestrel::Ref<kestrel::GameObject> SandPickCollider2, SandPickCollider3, SandPickCollider4;

    /// First frame: work mode at the first heap (the fourth drop station is left as the scene
    /// has it).
    void Start() override;
    void Update() override;

    void CarControlsBtnClick();
    /// Does nothing.
    void MudHighLighterManager(int spot);

    void Reflect(kestrel::Reflector& r) override;
};
