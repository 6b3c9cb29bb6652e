#pragma once
/// The loading-run kit of the excavator's sand and rock runs: the pit (a pile in three stages,
/// its "SandObj" volume, the pit station with its marker and up to four working poses around
/// the pile) and the drop holes (a pothole or trench, the heap that rises in it with its
/// target, the "SandDropObj" dumping zone, the drop station with its working pose), the
/// falling-sand effect, and the wiring of a three-load `SandPick` run on the excavator rig.
///
/// Working poses stand kExcavatorRestHeight above flat ground and face the pile or the hole
/// from kReach away (where the bucket of a lowered arm comes down), the stations a little
/// behind them, so the drive-mode excavator that a switch puts on a working pose stands clear
/// of every station volume. Stations, zones and markers are built inactive: the run shows each
/// when its step comes.

#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/hud.h"
#include "scenes/builders/mission.h"

class ControlChnageExcuvatorCarToSandPick;
class SandDropScript;
class SandDropStation;
class SandPick;
class SandPick25;

namespace kestrel::scenes {

/// Distance from a working pose to the middle of what it works (pile or hole), along its
/// heading, and the arm's sideways offset (the boom sits right of the cab).
inline constexpr float kPileReach = 6.3f;
inline constexpr float kHoleReach = 7.6f;
inline constexpr float kArmOffset = 0.6f;

struct SandPit {
    ControlChnageExcuvatorCarToSandPick* station = nullptr;
    GameObject* stationObject = nullptr;
    GameObject* SandPickBtn = nullptr;
    GameObject* pickPoint = nullptr;
    std::array<GameObject*, 4> poses{};
    std::array<GameObject*, 3> stages{};
    GameObject* pile = nullptr;
    /// With separate digging spots: each spot's heap and its highlighter (inactive).
    std::vector<GameObject*> spots, highlighters;
};

struct SandPitSpec {
    std::string name = "SandPit";
    /// Ground point in the pile's middle.
    Vector3 pile;
    /// Headings of the working poses (signed, within ±30°); the first also places the station.
    std::vector<float> poseYaws{0.0f, -18.0f, 18.0f};
    /// Separate digging spots instead of one pile (ground points, one working pose facing each
    /// from the south, the station south of them all).
    std::vector<Vector3> spots;
};

SandPit BuildSandPit(World& world, const HudParts& hud, const ExcavatorRig& rig,
                     const SandPitSpec& spec);

struct DropHole {
    SandDropStation* station = nullptr;
    GameObject* stationObject = nullptr;
    GameObject* SandDropBtn = nullptr;
    GameObject* zone = nullptr;
    GameObject* heap = nullptr;
    GameObject* target = nullptr;
    GameObject* pose = nullptr;
    GameObject* marker = nullptr;
};

struct DropHoleSpec {
    std::string name = "Hole1";
    /// Which station class: 1, 2 or 3.
    int station = 1;
    /// Ground point in the hole's middle, and the heading of its working pose.
    Vector3 hole;
    float yaw = 0.0f;
    /// Hole size across and along the heading.
    Vector2 size{2.4f, 2.0f};
    /// The heap's height, and where its base ends against the ground (it starts out of sight
    /// below that by its height and a bit).
    float heapHeight = 0.55f;
    float heapBase = -0.42f;
};

DropHole BuildDropHole(World& world, const HudParts& hud, const ExcavatorRig& rig,
                       const DropHoleSpec& spec);

/// The picking arrows ("pickingArrows") over the pile at `pile`, hidden; the first hole's
/// station (a SandDropsOnHolePoint1) shows them once that hole is being worked.
GameObject* AddPickingArrows(World& world, Vector3 pile, const DropHole& first);

/// A station's marker: a guidance arrow pointing down 4.5 m over `parent` (the station), bobbing
/// 1.3 m (`ArrowAnim`); it shows and hides with the station.
GameObject* StationMarker(World& world, const std::string& name, Transform* parent);

/// The falling-sand effect template (inactive): a few grains that fall and fade.
GameObject* BuildSandEffect(World& world);

struct SandRunParts {
    SandPick* run = nullptr;
    GameObject* SwitchToBtn = nullptr;
};

/// Puts `SandPick` on the rig's bucket sensor and wires it to the pit, the three holes, the
/// switch button (built here) and the effect.
SandRunParts BuildSandRun(World& world, const HudParts& hud, const ExcavatorRig& rig,
                          const SandPit& pit, const std::array<DropHole, 3>& holes);

/// The four-load run (`SandPick25`) on a pit of four digging spots and four holes; the one pit
/// station stands for all four return trips.
struct SandRun25Parts {
    SandPick25* run = nullptr;
    GameObject* SwitchToBtn = nullptr;
};
SandRun25Parts BuildSandRun25(World& world, const HudParts& hud, const ExcavatorRig& rig,
                              const SandPit& pit, const std::array<DropHole, 4>& holes);

/// A sand tipper on a truck rig's trailer, in place of its crates: the tipper body on a pivot at
/// the trailer's rear (turning it about x by a negative angle lifts its front), the load in it
/// (a slab and a cone that shrink while it runs out), the heap that grows behind the trailer
/// and the point on the ground it ends at (both move with the trailer).
struct TrailerTipper {
    GameObject* tipper = nullptr;
    GameObject* load = nullptr;
    GameObject* cone = nullptr;
    GameObject* loadTarget = nullptr;
    GameObject* heap = nullptr;
    GameObject* heapTarget = nullptr;
};
TrailerTipper AddTrailerTipper(World& world, const TruckRig& rig);

struct TipZone {
    SandDropScript* script = nullptr;
    GameObject* zone = nullptr;
    GameObject* SandDropBtn = nullptr;
    Camera* camera = nullptr;
};

/// The tipping zone of the truck's sand run: a trigger volume of `size` at `centre` (ground)
/// turned by `yaw`, a yellow pad, the tip button, a camera watching the tipping from beside
/// the zone, the heap left on the ground and the falling-sand effect; `SandDropScript` wired to
/// the rig of the stored truck ("Truck", the first when out of range), whose trailer carries a
/// tipper added here on every rig.
TipZone BuildTipZone(World& world, const MissionScene& m, Vector3 centre, float yaw, Vector3 size);

/// A grain of the falling-sand effect: falls from where it was made, spreading a little.
class FallingGrain : public Behaviour {
    KESTREL_COMPONENT(FallingGrain)
public:
    FallingGrain() = default;
    FallingGrain(const FallingGrain&) = default;

    Vector3 velocity{0.0f, -2.5f, 0.0f};

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes
