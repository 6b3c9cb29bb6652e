// Build index 27, level 26: the foundations of the new school. Four trench sections wait to be
// filled; the excavator digs each load at one of four digging spots of the site's sand bank,
// the spot the pit station lights up on that visit (visits 1–4 take working poses 1–4), and
// carries it 35 m to the next section of the trench. The boom lowers to about level here.
//
// Layout (a levelled city site, flat): the four spots in a row at z 12 (x −9, −3, 3, 9), their
// poses south of them, the one pit station south of those; the trench along z 47, sections
// at x −12, −4, 4, 12, each worked from 7.6 m south of it; the fourth section's station is a
// second station of the third kind, shown only for the fourth load. The start (−22, −18)
// stands more than 10 m from every station.
//
// Time allowance 590 s: an expert needs about 170 s (four loads of 70 m at 3.5 m/s, a scoop and
// a dump of 7 s each, the buttons), so three stars need about 240 s and two about 360 s.

#include <array>
#include <cmath>
#include <string>

#include "game/levels/ColorChangeArrow.h"
#include "game/mechanics/SandPick25.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes/builders/loading_kit.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/mission_traffic.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

constexpr float kTimeAllowance = 590.0f;
const Vector3 kStart{-22.0f, 0.0f, -18.0f};
const Vector3 kSpots[4] = {{-9, 0, 12}, {-3, 0, 12}, {3, 0, 12}, {9, 0, 12}};
const Vector3 kSections[4] = {{-12, 0, 47}, {-4, 0, 47}, {4, 0, 47}, {12, 0, 47}};

Color SiteColor(Vector3 p, float slope) {
    (void)slope;
    const Color earth{0.58f, 0.47f, 0.33f, 1.0f};
    const Color gravel{0.60f, 0.58f, 0.55f, 1.0f};
    const float n = terrain::Noise(p.x * 0.4f, p.z * 0.4f);
    Color c = Color::Lerp(earth, Color(0.52f, 0.42f, 0.30f, 1.0f), 0.5f + 0.4f * n);
    if (std::fabs(p.z - 47.0f) < 2.0f && std::fabs(p.x) < 17.0f)
        c = Color(0.30f, 0.24f, 0.18f, 1.0f);  // the trench
    if (std::fabs(p.x) > 40.0f || std::fabs(p.z - 15.0f) > 45.0f)
        c = gravel;  // the street round the site
    return c;
}

void BuildSite(World& world) {
    terrain::FieldSpec spec;
    spec.name = "Level26Site";
    spec.origin = {-80.0f, -1.0f, -50.0f};
    spec.size = {160.0f, 2.0f, 130.0f};
    spec.resolution = 65;
    spec.height = [](float, float) { return 0.0f; };
    spec.color = SiteColor;
    terrain::BuildField(world, spec);
    // The site fence, the neighbouring blocks, the cabins and the school's first walls.
    for (int i = 0; i < 16; ++i) {
        const float x = -40.0f + 5.3f * static_cast<float>(i);
        terrain::SolidBox(world, "SiteFenceNorth" + std::to_string(i + 1), {x, 1.0f, 62.0f},
                          {5.0f, 2.0f, 0.1f}, {0.85f, 0.85f, 0.80f, 1.0f});
    }
    const Color walls[] = {{0.78f, 0.70f, 0.62f, 1.0f}, {0.64f, 0.68f, 0.74f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        const float z = -30.0f + 16.0f * static_cast<float>(i);
        terrain::SolidBox(world, "BlockWest" + std::to_string(i + 1), {-54.0f, 8.0f, z},
                          {12.0f, 16.0f, 14.0f}, walls[i % 2]);
        terrain::SolidBox(world, "BlockEast" + std::to_string(i + 1), {54.0f, 9.0f, z},
                          {12.0f, 18.0f, 14.0f}, walls[(i + 1) % 2]);
    }
    terrain::SolidBox(world, "SiteCabin", {-30.0f, 1.4f, -30.0f}, {7.0f, 2.8f, 3.0f},
                      {0.20f, 0.45f, 0.72f, 1.0f});
    terrain::SolidBox(world, "SchoolWall", {0.0f, 1.2f, 54.0f}, {32.0f, 2.4f, 0.5f},
                      {0.72f, 0.72f, 0.70f, 1.0f});
}

}  // namespace

void BuildScene27(World& world) {
    MissionSpec spec;
    spec.timeAllowance = kTimeAllowance;
    spec.objective = ExcavatorStrings::Get("objective_level26");
    spec.failReason = ExcavatorStrings::Get("fail_level26");
    spec.truckStart = kStart + Vector3(-20.0f, 0.0f, 0.0f);  // no truck works here
    spec.sky = Color(0.70f, 0.78f, 0.88f, 1.0f);
    spec.fogStart = 90.0f;
    spec.description = ExcavatorStrings::Get("description_level26");
    MissionScene m = BuildMission(world, spec);
    BuildSite(world);

    ExcavatorSpec x;
    x.ground = kStart;
    x.yaw = 20.0f;
    ExcavatorRig rig = BuildExcavatorRig(world, x);
    FollowExcavator(m.camera->gameObject(), rig);
    ArmButtons buttons = BuildArmButtons(world, m.hud, rig, false);
    AddArmKeysHelp(world, m.dialogues.PauseDialogue_English);
    AddArmButtonGroups(world, buttons);

    SandPitSpec pitSpec;
    pitSpec.spots.assign(std::begin(kSpots), std::end(kSpots));
    SandPit pit = BuildSandPit(world, m.hud, rig, pitSpec);
    std::array<DropHole, 4> holes;
    for (int i = 0; i < 4; ++i) {
        DropHoleSpec h;
        h.name = "Section" + std::to_string(i + 1);
        h.station = i < 3 ? i + 1 : 3;
        h.hole = kSections[i];
        h.size = {4.0f, 2.2f};
        h.heapHeight = 0.6f;
        holes[static_cast<std::size_t>(i)] = BuildDropHole(world, m.hud, rig, h);
        // The trench's marker changes colour, so the section to fill stands out on the site.
        if (Transform* mesh = holes[static_cast<std::size_t>(i)].marker->transform()->Find("Arrow"))
            mesh->gameObject()->AddComponent<ColorChangeArrow>();
    }
    SandRun25Parts run = BuildSandRun25(world, m.hud, rig, pit, holes);
    run.run->ButtonCheckObject = buttons.GearButton1;
    city::AddMissionTraffic(world, m, city::MissionTrafficPlan(27));
}

}  // namespace kestrel::scenes
