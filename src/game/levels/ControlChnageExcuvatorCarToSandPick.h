#pragma once
/// The sand-pit station: a trigger volume on the way to the pile. The drive-mode excavator
/// rolling in is stopped and offered `SandPickBtn`; the press puts the work-mode excavator at
/// the next working pose of the pit and hides the driving controls. The station stays and
/// counts its visits: in scenes 8, 17 and 22 visits 1–3 take poses 1–3, in scene 27 visits 1–4
/// take poses 1–4 and light the digging spot's highlighter, elsewhere every visit takes pose 1.

#include "engine/engine.h"

class ControlChnageExcuvatorCarToSandPick : public kestrel::Behaviour {
    KESTREL_COMPONENT(ControlChnageExcuvatorCarToSandPick)
public:
    ControlChnageExcuvatorCarToSandPick() = default;
    ControlChnageExcuvatorCarToSandPick(const ControlChnageExcuvatorCarToSandPick&) = default;

    kestrel::Ref<kestrel::GameObject> SandPickBtn;
    /// Drive-mode excavator (with its rigid body) and the work-mode copy.
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls, ExcuvatorPickControls;
    /// The working poses.
    kestrel::Ref<kestrel::GameObject> ExcuvatorPickPos1, ExcuvatorPickPos2, ExcuvatorPickPos3,
        ExcuvatorPickPos4;
    /// Highlights of the four digging spots of scene 27.
    kestrel::Ref<kestrel::GameObject> MudHighLighter1, MudHighLighter2, MudHighLighter3,
        MudHighLighter4;
    /// The station's marker, hidden after each use.
    kestrel::Ref<kestrel::GameObject> pickPoint;
    /// Not acted on.
    kestrel::Ref<kestrel::GameObject> controls, Hand1, MainCarCamera;

    void Start() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void SandPickBtnClick();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// Presses so far.
    int pickPointCounter = 0;
};
