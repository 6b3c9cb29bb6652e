#pragma once
/// The excavator's rock work in the mission scenes.
///
/// The rock breaker (BuildRockBreaker): a drivable excavator whose third joint carries a
/// hydraulic breaker instead of the bucket. It is the drive-mode machine of an excavator rig
/// (tracks, rigid body, "ExcuvatorTag") with the arm's hold joints on its own joints, so it works
/// its arm where it stands and drives on with the arm as it was left. The bit at the chisel's
/// tip is the drill (`StoneCrusher`, a small kinematic trigger); the drill button
/// ("DrillingBtn", a hold button at the left with its ON and OFF pictures and a hint pointer) is
/// offered while a boulder's work volume is in reach. While it works the arm (driving controls
/// hidden) the machine is held in place and its own work camera looks over the arm; the keys
/// work the arm (ArmKeys) and F holds the drill.
///
/// The break site (BuildBreakSite): up to three boulders in a row along the working heading,
/// each with its work volume (tagged "stone", a child of the boulder so it goes with it; the
/// first shown by the drill, the others by its delayed steps), the template of its pieces with a
/// dust burst and where they go; the ring round boulders 2–3 (`StoneDropPoint2`); the station
/// (`StoneCrushPoint1`) 10 m short of the working pose, with its button and its marker bobbing
/// over it. The station and then each boulder's volume carry the one "ArrowTarget" in turn.
///
/// The rock run (BuildRockRun): `StoneDrop` on the excavator's bucket sensor over the
/// loading-run kit's pit and drop holes, the pile and the loads in grey rock, a rock set at each
/// drop point and the falling-rock effect.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"

class StoneCrusher;
class StoneCrushPoint1;
class StoneDrop;

namespace kestrel::scenes {

struct RockBreaker {
    /// The rig whose drive-mode machine is the rock breaker (its work copy stays unused).
    ExcavatorRig rig;
    GameObject* root = nullptr;
    /// The drill bit and its behaviour.
    GameObject* bit = nullptr;
    StoneCrusher* crusher = nullptr;
    ArmButtons buttons;
    GameObject* DrillingBtn = nullptr;
    GameObject* ONImage = nullptr;
    GameObject* OFFImage = nullptr;
    GameObject* Fingeringimg = nullptr;
    GameObject* RockDrillingEffect = nullptr;
    GameObject* Drilling_SoundEffect = nullptr;
    Camera* workCamera = nullptr;
};

/// Builds the rock breaker (inactive) at `spec`'s place. `sandBoom`: the boom is worked by
/// `ExcuvatorSandPart1Move` (else `ExcuvatorPart1Move`); stick `ExcuvatorPartMove2`, breaker
/// `ExcuvatorSandPart3`. The mission camera follows it while it is active.
RockBreaker BuildRockBreaker(World& world, MissionScene& m, ExcavatorSpec spec, bool sandBoom);

struct BreakSiteSpec {
    /// Ground point of the first boulder and the heading the breaker works along; the others
    /// follow `spacing` metres further along it.
    Vector3 first;
    float yaw = 0.0f;
    int boulders = 1;
    float spacing = 15.0f;
    /// Boulder size (concrete blocks are boxes, boulders rounded).
    Vector3 size{2.6f, 2.4f, 2.6f};
    bool concrete = false;
};

struct BreakSite {
    StoneCrushPoint1* station = nullptr;
    GameObject* stationObject = nullptr;
    GameObject* StoneCrushBtn = nullptr;
    GameObject* pose = nullptr;
    std::array<GameObject*, 3> boulders{};
    std::array<GameObject*, 3> volumes{};
    /// Where the breaker stands to reach boulders 2 and 3 by driving on (markers).
    std::array<GameObject*, 3> reachPoints{};
    GameObject* ring = nullptr;
};

/// Builds the site and wires the station (drive-mode excavator `x` → the breaker) and the
/// breaker's drill to it. The breaker is put on its working pose.
BreakSite BuildBreakSite(World& world, const MissionScene& m, const ExcavatorRig& x,
                         RockBreaker& breaker, const BreakSiteSpec& spec);

/// The breaker's keys, as a line ("BreakerKeysHelp") at the foot of the pause dialogue.
void AddBreakerKeysHelp(World& world, GameObject* pauseDialogue);

struct RockRunParts {
    StoneDrop* run = nullptr;
    GameObject* SwitchToBtn = nullptr;
    std::array<GameObject*, 3> rockSets{};
};

/// Puts `StoneDrop` on the rig's bucket sensor and wires it to the pit, the three drop holes
/// (their sand heaps are not used), the switch button (built here), the rock sets and the
/// falling-rock effect; the pile and the loads in the buckets turn to rock.
RockRunParts BuildRockRun(World& world, const HudParts& hud, const ExcavatorRig& rig,
                          const SandPit& pit, const std::array<DropHole, 3>& holes);

/// A whole rock-delivery mission on the mission base: the excavator at its start, the arm's
/// buttons, the pit with its rock pile, three drop points, the rock run, the picking arrows over
/// the pile (turned on by the first drop station, seen while the pit station is), the stations'
/// markers bobbing (`ArrowAnim`), the keys' help in the pause dialogue; the scene's own ground
/// and scenery come from `scenery`, called after the base is built.
struct RockDeliverySpec {
    /// Level number (build index − 1): picks the texts "objective_level<L>" and so on.
    int level = 17;
    float timeAllowance = 440.0f;
    Vector3 start;
    float startYaw = 0.0f;
    ArmSet arm = ArmSet::SandArm;
    Vector3 pile;
    std::vector<float> poseYaws{0.0f, -18.0f, 18.0f};
    std::array<Vector3, 3> holes{};
    float holeYaw = 0.0f;
    Vector2 holeSize{3.0f, 2.4f};
    Color sky{0.62f, 0.76f, 0.90f, 1.0f};
    float fogStart = 70.0f;
    float farPlane = 280.0f;
    std::function<void(World&, MissionScene&)> scenery;
};

struct RockDelivery {
    MissionScene mission;
    ExcavatorRig rig;
    ArmButtons buttons;
    SandPit pit;
    std::array<DropHole, 3> holes;
    RockRunParts run;
    GameObject* pickingArrows = nullptr;
};

RockDelivery BuildRockDelivery(World& world, const RockDeliverySpec& spec);

/// The rock breaker's own controls: holds the machine (no driving input) and turns its work
/// camera on while the arm is worked, and holds the drill from the F key while the drill button
/// is offered.
class BreakerControls : public Behaviour {
    KESTREL_COMPONENT(BreakerControls)
public:
    BreakerControls() = default;
    BreakerControls(const BreakerControls&) = default;

    Ref<CarController> vehicle;
    Ref<Camera> workCamera;
    Ref<StoneCrusher> drill;
    Ref<GameObject> drillButton;
    bool keyHeld = false;

    void Update() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

/// A puff of dust that grows and thins out, then hides (`life` seconds); with `loop` it swells
/// and shrinks for as long as it is shown.
class DustPuff : public Behaviour {
    KESTREL_COMPONENT(DustPuff)
public:
    DustPuff() = default;
    DustPuff(const DustPuff&) = default;

    float life = 1.6f;
    bool loop = false;
    float age = 0.0f;
    Vector3 baseScale = Vector3::one();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes
