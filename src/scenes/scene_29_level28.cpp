// Build index 29, level 28: three boulders in the mouth of the new tunnel. The excavator starts
// at the city's edge, drives about 250 m along the new approach road to the rock-breaker
// station, and the press swaps in the excavator with the rock breaker. It breaks the boulders
// one after another: each break hands the driving controls back, and the next boulder stands
// 12 m further on at the same height, inside the yellow ring round the last two.
//
// Layout (ground level 0 along the road x = 0): the approach road from z = −20 to the portal at
// z = 300, cut into the hillside that rises on both sides from z = 180; the boulders at z = 258,
// 270 and 282. Only a press that ends in a break counts toward the next boulder.
//
// Time allowance 390 s: an expert needs about 111 s (250 m at 3.5 m/s, the button, lowering the
// breaker, three drillings of 5 s, 24 m on and the 3.5 s until the mouth counts as clear), so
// three stars need about 156 s and two about 235 s.
//
// Markers for drivers and tests: "CrushStation", "Boulder1" … "Boulder3", "Boulder2Reach",
// "Boulder3Reach".

#include <algorithm>
#include <cmath>
#include <string>

#include "scenes/builders/excavator.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/rock_strings.h"
#include "scenes/builders/rock_work.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 390.0f;
const Vector3 kStart{0.0f, 0.0f, 0.0f};
const Vector3 kFirstBoulder{0.0f, 0.0f, 258.0f};

// The road's cutting: flat within 9 m of x = 0, the hillside rising beside it from z = 180 and
// closing over the portal at z = 300.
float Height(float x, float z) {
    const float hill = terrain::SmoothStep(150.0f, 260.0f, z) * 18.0f;
    const float side = terrain::SmoothStep(9.0f, 16.0f, std::fabs(x));
    const float front = terrain::SmoothStep(296.0f, 304.0f, z);
    return hill * std::max(side, front);
}

Color GroundColor(Vector3 p, float slope) {
    const Color asphalt{0.29f, 0.30f, 0.32f, 1.0f};
    const Color rockFace{0.50f, 0.46f, 0.42f, 1.0f};
    const Color grass{0.38f, 0.52f, 0.27f, 1.0f};
    if (slope > 0.35f)
        return rockFace;
    if (std::fabs(p.x) < 6.0f && p.y < 0.2f)
        return asphalt;
    return Color::Lerp(grass, rockFace, 0.3f + 0.3f * terrain::Noise(p.x * 0.2f, p.z * 0.2f));
}

void BuildTunnel(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level28Terrain";
    spec.origin = {-80.0f, -1.0f, -40.0f};
    spec.size = {160.0f, 22.0f, 360.0f};
    spec.resolution = 97;
    spec.height = Height;
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    // The portal: a concrete frame round the dark bore.
    const Color concrete{0.74f, 0.73f, 0.70f, 1.0f};
    terrain::SolidBox(world, "PortalLeft", {-7.5f, 4.5f, 299.0f}, {2.0f, 9.0f, 3.0f}, concrete);
    terrain::SolidBox(world, "PortalRight", {7.5f, 4.5f, 299.0f}, {2.0f, 9.0f, 3.0f}, concrete);
    terrain::SolidBox(world, "PortalTop", {0.0f, 9.8f, 299.0f}, {17.0f, 1.8f, 3.0f}, concrete);
    terrain::SolidBox(world, "Bore", {0.0f, 4.5f, 301.5f}, {13.0f, 9.0f, 2.0f},
                      {0.06f, 0.06f, 0.07f, 1.0f});
    // Crash barriers along the cutting and the city's last blocks behind the start.
    for (float z = 60.0f; z < 290.0f; z += 8.0f) {
        terrain::SolidBox(world, "Barrier", {-7.2f, 0.4f, z}, {0.2f, 0.8f, 7.6f}, concrete);
        terrain::SolidBox(world, "Barrier", {7.2f, 0.4f, z}, {0.2f, 0.8f, 7.6f}, concrete);
    }
    const Color walls[] = {
        {0.82f, 0.76f, 0.66f, 1.0f}, {0.66f, 0.58f, 0.54f, 1.0f}, {0.86f, 0.86f, 0.82f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        const float x = -70.0f + 28.0f * static_cast<float>(i);
        if (std::fabs(x) < 12.0f)
            continue;
        const float h = 10.0f + 4.0f * static_cast<float>(i % 3);
        terrain::SolidBox(world, "CityBlock" + std::to_string(i + 1), {x, h * 0.5f, -6.0f},
                          {20.0f, h, 16.0f}, walls[i % 3]);
    }
    for (float z = -10.0f; z < 150.0f; z += 16.0f) {
        terrain::SolidBox(world, "Lamp", {-8.5f, 3.0f, z}, {0.2f, 6.0f, 0.2f},
                          {0.35f, 0.36f, 0.38f, 1.0f});
    }
}

}  // namespace

void BuildScene29(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = RockStrings::Get("objective_level28");
    spec.failReason = RockStrings::Get("fail_level28");
    spec.description = RockStrings::Get("description_level28");
    spec.truckStart = kStart + Vector3(-30.0f, 0.0f, -20.0f);  // no truck works here
    spec.sky = Color(0.60f, 0.72f, 0.84f, 1.0f);
    spec.fogStart = 80.0f;
    spec.farPlane = 300.0f;
    MissionScene m = BuildMission(world, spec);
    BuildTunnel(world);

    ExcavatorSpec x;
    x.ground = kStart;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    FollowExcavator(m.camera->gameObject(), rig);

    ExcavatorSpec xr;
    xr.ground = kFirstBoulder;
    RockBreaker breaker = BuildRockBreaker(world, m, xr, true);
    BreakSiteSpec site;
    site.first = kFirstBoulder;
    site.boulders = 3;
    site.spacing = 12.0f;
    site.size = {2.8f, 2.4f, 2.6f};
    BuildBreakSite(world, m, rig, breaker, site);

    AddBreakerKeysHelp(world, m.dialogues.PauseDialogue_English);
    city::AddMissionTraffic(world, m, city::MissionTrafficPlan(29));
}

}  // namespace kestrel::scenes
