#pragma once
/// The stone-gathering missions' common part (the quarry road, build index 6, and the upper
/// terrace, 15): the bulldozer with its blade controls, the loose stones in lanes, the drop
/// point on the spoil heap with the heap left by each load, the blade's stone load with every
/// reference wired, the load gauge, the messages and (in the tutorial) the hint pointers.
///
/// Names the walkthroughs use: "Bulldozer" (the rig), "LiftUpBtn", "LiftDownBtn", "TiltUpBtn",
/// "TiltDownBtn", "Lane<k>Start" / "Lane<k>End" (k = 1, 2, 3), "HeapFoot" (where the ramp up
/// to the drop point starts, facing it), "DropPoint", "Rocks", "LoadGauge", the pointer's
/// targets "FieldTarget" (over the stones until the blade is first full) and
/// "StoneDropCollider" (the drop point's arrow, from then on), "FrontCamPivot" (`Rotate`).

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "scenes/builders/bulldozer.h"

class BladeStonePick;
class CatterpillarBladeMove;

namespace kestrel::scenes {

struct MissionScene;

struct StoneGatheringLayout {
    /// Ground height of the scene at (x, z).
    std::function<float(float x, float z)> height;
    Vector3 dozerStart;
    float dozerYaw = 0.0f;
    /// Stone lanes on the ground plane: each `stonesPerLane` stones scattered across
    /// `laneHalfWidth` of the line from `from` to `to`.
    struct Lane {
        Vector2 from, to;
    };
    std::vector<Lane> lanes;
    int stonesPerLane = 25;
    float laneHalfWidth = 1.2f;
    /// The drop point volume on top of the spoil heap (ground point of its centre and size),
    /// and the foot of the ramp that leads up to it.
    Vector3 dropCentre;
    Vector3 dropSize{9.0f, 4.0f, 9.0f};
    Vector3 heapFoot;
    float heapFootYaw = 0.0f;
    /// The tutorial's hint pointers (false: empty placeholders) and tutorial marker.
    bool hints = true;
    /// The tilt buttons stay usable (the tutorial teaches them); else they go at the start.
    bool keepTiltButtons = true;
};

struct StoneGathering {
    BulldozerRig rig;
    BladeControls controls;
    BladeStonePick* pick = nullptr;
    GameObject* rocks = nullptr;
    GameObject* dropPoint = nullptr;
    /// The tutorial's ground arrows from the start to the first lane (null without hints).
    GameObject* tutorialArrows = nullptr;
};

StoneGathering BuildStoneGathering(World& world, const MissionScene& m,
                                   const StoneGatheringLayout& layout);

/// Gathers the HUD's seven driving controls under one "DrivingControls" object (same layout),
/// so a mechanic can hide and show them together.
GameObject* GroupDrivingControls(World& world, const MissionScene& m);

}  // namespace kestrel::scenes
