// Build index 14, level 13: a boulder on the forest road. The excavator starts at the south end
// of a gravel road through a pine forest, drives about 150 m north through an S-bend to the
// rock-breaker station before the boulder, and the press swaps in the excavator with the rock
// breaker. Lower the breaker onto the boulder and hold the drill for five seconds: the boulder
// breaks into pieces and the road is clear.
//
// Layout (ground level 0 along the road): the road runs north from (0, 0) and bends east to
// x = 14 between z = 40 and z = 100; the boulder stands on it at (14, 175), the station 9 m
// short of it. The forest keeps 10 m from the road's middle.
//
// Time allowance 230 s: an expert needs about 65 s (160 m at 3.5 m/s, the button, lowering the
// breaker, 5 s of drilling and the 4.5 s until the road counts as clear), so three stars need
// about 92 s and two about 138 s.
//
// Markers for drivers and tests: "RoadBend1", "RoadBend2", "CrushStation", "Boulder1".

#include <algorithm>
#include <cmath>
#include <string>

#include "game/mechanics/StoneCrusher.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rock_strings.h"
#include "scenes/builders/rock_work.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 230.0f;
const Vector3 kStart{0.0f, 0.0f, 0.0f};
const Vector3 kBoulder{14.0f, 0.0f, 175.0f};

/// The road's middle at z.
float RoadX(float z) {
    return 14.0f * terrain::SmoothStep(40.0f, 100.0f, z);
}

float Height(float x, float z) {
    const float off = std::fabs(x - RoadX(z)) - 9.0f;
    const float rise = terrain::SmoothStep(0.0f, 35.0f, off);
    return rise * (6.0f + 4.0f * terrain::Noise(x * 0.04f, z * 0.04f));
}

Color GroundColor(Vector3 p, float slope) {
    const Color moss{0.24f, 0.40f, 0.20f, 1.0f};
    const Color needles{0.40f, 0.32f, 0.20f, 1.0f};
    const Color gravel{0.58f, 0.54f, 0.46f, 1.0f};
    const float n = terrain::Noise(p.x * 0.25f, p.z * 0.25f);
    Color c = Color::Lerp(moss, needles, 0.45f + 0.35f * n);
    const float road = 1.0f - terrain::SmoothStep(3.2f, 4.4f, std::fabs(p.x - RoadX(p.z)));
    c = Color::Lerp(c, gravel, road * (p.z > -12.0f && p.z < 200.0f ? 1.0f : 0.0f));
    return Color::Lerp(c, Color(0.45f, 0.45f, 0.42f, 1.0f),
                       terrain::SmoothStep(0.35f, 0.7f, slope));
}

void BuildForest(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level13Terrain";
    spec.origin = {-70.0f, -1.0f, -40.0f};
    spec.size = {160.0f, 14.0f, 260.0f};
    spec.resolution = 97;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    int tree = 0;
    for (float z = -30.0f; z < 215.0f; z += 9.0f) {
        for (float x = -60.0f; x < 85.0f; x += 9.0f) {
            const float jx = x + 3.5f * terrain::Noise(x * 0.9f, z * 0.9f);
            const float jz = z + 3.5f * terrain::Noise(z * 0.9f + 3.0f, x * 0.9f);
            const float off = std::fabs(jx - RoadX(jz));
            if (off < 10.5f || off > 38.0f)
                continue;  // the road stays clear; the far hills are bare
            terrain::Tree(world, "Pine" + std::to_string(++tree), {jx, Height(jx, jz) - 0.2f, jz},
                          1.5f + 0.5f * terrain::Noise(jx, jz));
        }
    }
    // Rocks from the same fall beside the road, and a warning sign before the bend.
    terrain::Rock(world, "FallenRock1", {RoadX(185.0f) - 6.5f, 0.0f, 185.0f}, {1.8f, 1.4f, 1.6f});
    terrain::Rock(world, "FallenRock2", {RoadX(168.0f) + 6.0f, 0.0f, 168.0f}, {1.2f, 1.0f, 1.3f});
    terrain::Rock(world, "FallenRock3", {RoadX(190.0f) + 5.5f, 0.0f, 190.0f}, {2.2f, 1.6f, 2.0f});
    terrain::SolidBox(world, "SignPost", {5.5f, 1.1f, 30.0f}, {0.15f, 2.2f, 0.15f},
                      {0.45f, 0.45f, 0.47f, 1.0f});
    terrain::SolidBox(world, "RockfallSign", {5.5f, 2.4f, 30.0f}, {1.2f, 1.0f, 0.08f},
                      {0.95f, 0.75f, 0.10f, 1.0f});
}

}  // namespace

void BuildScene14(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = RockStrings::Get("objective_level13");
    spec.failReason = RockStrings::Get("fail_level13");
    spec.description = RockStrings::Get("description_level13");
    spec.truckStart = kStart + Vector3(-30.0f, 0.0f, -20.0f);  // no truck works here
    spec.sky = Color(0.62f, 0.72f, 0.80f, 1.0f);
    spec.fogStart = 55.0f;
    spec.farPlane = 240.0f;
    MissionScene m = BuildMission(world, spec);
    BuildForest(world);
    models::Pivot(world, "RoadBend1", nullptr, {RoadX(60.0f), 0.0f, 60.0f});
    models::Pivot(world, "RoadBend2", nullptr, {RoadX(110.0f), 0.0f, 110.0f});

    ExcavatorSpec x;
    x.ground = kStart;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    FollowExcavator(m.camera->gameObject(), rig);

    ExcavatorSpec xr;
    xr.ground = kBoulder;
    RockBreaker breaker = BuildRockBreaker(world, m, xr, false);
    BreakSiteSpec site;
    site.first = kBoulder;
    site.boulders = 1;
    site.size = {3.0f, 2.6f, 2.8f};
    BuildBreakSite(world, m, rig, breaker, site);

    AddBreakerKeysHelp(world, m.dialogues.PauseDialogue_English);
}

}  // namespace kestrel::scenes
