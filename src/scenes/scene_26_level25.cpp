// Build index 26, level 25: two concrete blocks in the way of the new road. The excavator starts
// at the end of the finished carriageway on the city's edge, drives about 200 m north along the
// road works to the rock-breaker station, and the press swaps in the excavator with the rock
// breaker. It breaks the first block, the driving controls come back, it drives on 15 m with the
// breaker held where it was to the second block at the same height and breaks that one too.
//
// Layout (ground level 0): the finished road from z = −20 to z = 60, the new road's gravel bed
// on to z = 260, both 12 m wide along x = 0; site fences, stacked kerbs and a site office beside
// it, the first blocks of a new estate to the east. The blocks stand at (0, 212) and (0, 227).
//
// Time allowance 320 s: an expert needs about 90 s (200 m at 3.5 m/s, the button, lowering the
// breaker, two drillings of 5 s, 15 m on and the 4.5 s until the road counts as clear), so three
// stars need about 130 s and two about 190 s.
//
// Markers for drivers and tests: "CrushStation", "Boulder1", "Boulder2", "Boulder2Reach".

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

constexpr float kTimeAllowance = 320.0f;
const Vector3 kStart{0.0f, 0.0f, 0.0f};
const Vector3 kFirstBlock{0.0f, 0.0f, 212.0f};

Color GroundColor(Vector3 p, float slope) {
    (void)slope;
    const Color asphalt{0.27f, 0.28f, 0.30f, 1.0f};
    const Color gravel{0.60f, 0.56f, 0.48f, 1.0f};
    const Color earth{0.50f, 0.40f, 0.30f, 1.0f};
    const Color lawn{0.40f, 0.56f, 0.30f, 1.0f};
    const float n = terrain::Noise(p.x * 0.3f, p.z * 0.3f);
    if (std::fabs(p.x) < 6.0f && p.z > -25.0f && p.z < 265.0f)
        return p.z < 60.0f ? asphalt : Color::Lerp(gravel, earth, 0.2f + 0.2f * n);
    if (std::fabs(p.x) < 11.0f)
        return Color::Lerp(earth, gravel, 0.4f + 0.3f * n);
    return Color::Lerp(lawn, earth, p.z > 60.0f ? 0.35f + 0.2f * n : 0.1f);
}

void BuildRoadWorks(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level25Terrain";
    spec.origin = {-90.0f, -1.0f, -40.0f};
    spec.size = {180.0f, 2.0f, 320.0f};
    spec.resolution = 61;
    spec.height = [](float, float) { return 0.0f; };
    spec.color = GroundColor;
    terrain::BuildField(world, spec);

    // The site's fences along both sides of the new road, kerbs waiting to be laid, the office.
    const Color fence{0.90f, 0.50f, 0.12f, 1.0f};
    for (float z = 64.0f; z < 260.0f; z += 8.0f) {
        terrain::SolidBox(world, "SiteFence", {-12.5f, 0.6f, z}, {0.12f, 1.2f, 7.6f}, fence);
        terrain::SolidBox(world, "SiteFence", {12.5f, 0.6f, z}, {0.12f, 1.2f, 7.6f}, fence);
    }
    for (int i = 0; i < 6; ++i) {
        terrain::SolidBox(world, "KerbStack" + std::to_string(i + 1),
                          {-9.0f, 0.4f, 90.0f + 24.0f * static_cast<float>(i)}, {1.6f, 0.8f, 3.0f},
                          {0.75f, 0.74f, 0.70f, 1.0f});
    }
    terrain::SolidBox(world, "SiteOffice", {-22.0f, 1.5f, 70.0f}, {8.0f, 3.0f, 3.0f},
                      {0.22f, 0.48f, 0.72f, 1.0f});
    // The new estate east of the road and the old town behind the start.
    const Color walls[] = {
        {0.86f, 0.80f, 0.70f, 1.0f}, {0.72f, 0.60f, 0.52f, 1.0f}, {0.84f, 0.85f, 0.82f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        const float z = 40.0f + 38.0f * static_cast<float>(i);
        const float h = 8.0f + 5.0f * static_cast<float>(i % 3);
        terrain::SolidBox(world, "Estate" + std::to_string(i + 1), {34.0f, h * 0.5f, z},
                          {16.0f, h, 22.0f}, walls[i % 3]);
    }
    for (int i = 0; i < 5; ++i) {
        const float x = -60.0f + 30.0f * static_cast<float>(i);
        if (std::fabs(x) < 14.0f)
            continue;
        terrain::SolidBox(world, "OldTown" + std::to_string(i + 1), {x, 7.0f, -30.0f},
                          {20.0f, 14.0f, 12.0f}, walls[(i + 1) % 3]);
    }
    // Lamps along the finished stretch.
    for (float z = -10.0f; z < 60.0f; z += 14.0f) {
        terrain::SolidBox(world, "Lamp", {-7.0f, 3.0f, z}, {0.2f, 6.0f, 0.2f},
                          {0.35f, 0.36f, 0.38f, 1.0f});
    }
}

}  // namespace

void BuildScene26(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = RockStrings::Get("objective_level25");
    spec.failReason = RockStrings::Get("fail_level25");
    spec.description = RockStrings::Get("description_level25");
    spec.truckStart = kStart + Vector3(-30.0f, 0.0f, -20.0f);  // no truck works here
    spec.sky = Color(0.64f, 0.77f, 0.90f, 1.0f);
    spec.fogStart = 80.0f;
    spec.farPlane = 280.0f;
    MissionScene m = BuildMission(world, spec);
    BuildRoadWorks(world);

    ExcavatorSpec x;
    x.ground = kStart;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    FollowExcavator(m.camera->gameObject(), rig);

    ExcavatorSpec xr;
    xr.ground = kFirstBlock;
    RockBreaker breaker = BuildRockBreaker(world, m, xr, false);
    BreakSiteSpec site;
    site.first = kFirstBlock;
    site.boulders = 2;
    site.spacing = 15.0f;
    site.size = {3.2f, 2.2f, 2.4f};
    site.concrete = true;
    BuildBreakSite(world, m, rig, breaker, site);

    AddBreakerKeysHelp(world, m.dialogues.PauseDialogue_English);
    city::AddMissionTraffic(world, m, city::MissionTrafficPlan(26));
}

}  // namespace kestrel::scenes
