#pragma once
/// The bulldozer blade's stone load. Sits on the blade, with its solid collider: each stone (a
/// body tagged "stone") the blade touches while not full is counted and removed; at 20 the
/// blade is full. Driving into the drop point (`StoneDropPoint`) with a full blade holds the
/// bulldozer still and switches to the front camera; lowering the blade to its end there
/// (`CatterpillarBladeMove::dropStones`) leaves a stone heap at `StoneSetPosition`, and 2.5 s
/// later the bulldozer is released for the next load. The mission clears on the frame after
/// the third drop.
///
/// Only a full blade is held at the drop point: a visit with a partial load arms nothing (no
/// hold, no front camera, no drop armed by lowering there), so the player can always drive on
/// and finish the load.

#include "engine/engine.h"

namespace kestrel {
class Rigidbody;
class RectTransform;
class Scrollbar;
}  // namespace kestrel

class BladeStonePick : public kestrel::Behaviour {
    KESTREL_COMPONENT(BladeStonePick)
public:
    /// Stones on the blade, 0 to 20.
    int counter = 0;
    /// The blade holds a full load.
    bool FullBool = false;
    /// Loads delivered.
    int MissionCompletecounter = 0;
    /// The mission has not been cleared by this object yet.
    bool MissionClearBool = true;
    /// Loads that reached full, and whether the current load is counted in it.
    int Int_Rocks = 0;
    bool Rocks_bool = false;
    /// First full load seen; drop in progress; last load delivered.
    bool isFirstTimePick = false;
    bool isReached = false;
    bool LastTimelaoderImage = false;

    /// Load models on the blade: full, half, little.
    kestrel::Ref<kestrel::GameObject> StoneFull, HalfFull, VeryHalf;
    /// Load gauge (its size, 0..1).
    kestrel::Ref<kestrel::Scrollbar> FillFuel;
    /// Shown once the blade is full.
    kestrel::Ref<kestrel::GameObject> StoneDropCollider;
    /// Template and place of the stone heap left at the drop point.
    kestrel::Ref<kestrel::GameObject> StoneSetPrefab, StoneSetPosition;
    /// This object copies its local pose every frame.
    kestrel::Ref<kestrel::GameObject> PosCubeStone;
    /// The loose stones, hidden after the third full load.
    kestrel::Ref<kestrel::GameObject> Rocks;
    /// Tilt and lift button groups.
    kestrel::Ref<kestrel::GameObject> RotationBladeButtons, MoveBladeButtons;
    /// The bulldozer.
    kestrel::Ref<kestrel::Rigidbody> caterPillar;
    /// The driving controls.
    kestrel::Ref<kestrel::GameObject> controls;
    /// Objects carrying the normal and the front camera.
    kestrel::Ref<kestrel::GameObject> mainCam, fronCam;
    /// Two button panels moved on screen at the drop point.
    kestrel::Ref<kestrel::RectTransform> gear1, gear2;
    kestrel::Ref<kestrel::GameObject> DropText, NotDropText, BladeFullMsg, BladeGroundMsg;
    kestrel::Ref<kestrel::GameObject> hand1, hand2, hand3;
    kestrel::Ref<kestrel::GameObject> loadImage, unloadImage, loadFirstTimeArrows;
    /// Hidden at start.
    kestrel::Ref<kestrel::GameObject> ParkMsg;

    static constexpr int kFullLoad = 20;

    BladeStonePick() = default;
    BladeStonePick(const BladeStonePick&) = default;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const kestrel::Collision& collision) override;
    void DelayFullBoolFalse();
    void Reflect(kestrel::Reflector& r) override;

private:
    void ShowDropPointView(bool atDropPoint);
    void ShowLoadModels(bool full, bool half, bool little);
    void SetGauge(float size);
};
