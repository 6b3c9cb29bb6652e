#include "scenes/builders/stone_gathering.h"

#include <cmath>
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "game/levels/ArrowAnim.h"
#include "game/levels/ArrowController.h"
#include "game/levels/tutr.h"
#include "game/mechanics/BladeStonePick.h"
#include "game/mechanics/CatterpillarBladeMove.h"
#include "game/mechanics/CatterpillarBladeRotation.h"
#include "game/mechanics/Rotate.h"
#include "game/mechanics/StoneDropPoint.h"
#include "scenes/builders/bulldozer_strings.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/ui_kit.h"

namespace kestrel::scenes {

namespace {

using namespace ui;

// A hint pointer beside a button: a bright tag saying "Hold" with a tip toward the button.
GameObject* Hint(World& world, const std::string& name, GameObject* parent, Vector2 position,
                 bool pointsLeft, bool shown) {
    GameObject* tag =
        Panel(world, name, parent, anchor::kCenter, {96, 44}, position, colors::kAccent);
    Label(world, "Text", tag, anchor::kCenter, {90, 40}, {0, 0}, BladeStrings::Get("hint_hold"), 20,
          colors::kTextDark, TextAnchor::MiddleCenter, true);
    GameObject* tip = Element(world, "Tip", tag, pointsLeft ? anchor::kLeft : anchor::kRight,
                              {18, 18}, {pointsLeft ? -6.0f : 6.0f, 0});
    AddImage(tip, colors::kAccent, CircleSprite());
    tag->SetActive(shown);
    return tag;
}

// Lets a guidance arrow bob 1.5 m down from where it stands and back (`ArrowAnim`); the two
// ends go with `parent`.
void Bob(World& world, GameObject* arrow, Transform* parent) {
    const Vector3 top = arrow->transform()->position();
    const std::string name = arrow->name;
    auto* bob = arrow->AddComponent<ArrowAnim>();
    bob->Target1 = models::Pivot(world, name + "Top", nullptr, top)->transform();
    bob->Target2 =
        models::Pivot(world, name + "Bottom", nullptr, top - Vector3(0, 1.5f, 0))->transform();
    if (parent) {
        bob->Target1->SetParent(parent, true);
        bob->Target2->SetParent(parent, true);
    }
    bob->speed = 1.5f;
}

GameObject* Placeholder(World& world, const std::string& name, GameObject* parent) {
    return Element(world, name, parent, anchor::kCenter, {0, 0});
}

// The heap a delivered load leaves: a mound of stones (a look only, so the held bulldozer is
// never pushed by it).
GameObject* HeapTemplate(World& world) {
    Material* stone = models::SharedMaterial("heap_stone", {0.56f, 0.53f, 0.49f, 1.0f});
    GameObject* heap = models::Pivot(world, "StoneHeap", nullptr, {0, -50, 0});
    const Vector3 lumps[] = {{0, 0.35f, 0},        {0.9f, 0.25f, 0.4f},  {-0.8f, 0.25f, 0.3f},
                             {0.3f, 0.25f, -0.9f}, {-0.4f, 0.2f, 0.9f},  {0.1f, 0.7f, 0.1f},
                             {1.4f, 0.15f, -0.5f}, {-1.3f, 0.15f, -0.6f}};
    int i = 0;
    for (const Vector3& p : lumps) {
        ++i;
        const float s = 0.98f - 0.08f * static_cast<float>(i);
        models::Part(world, "Lump" + std::to_string(i), heap->transform(), models::UnitSphere(), p,
                     {s * 1.3f, s * 0.8f, s}, stone, {0.0f, 40.0f * static_cast<float>(i), 0.0f});
    }
    heap->SetActive(false);
    return heap;
}

// The load gauge at the bottom of the screen, between the steering and the pedals: the top
// belongs to the objective, the intro card and the messages.
GameObject* LoadGauge(World& world, GameObject* hud) {
    GameObject* panel = Panel(world, "LoadGaugePanel", hud, anchor::kBottom, {262, 46}, {0, 48});
    Label(world, "Title", panel, anchor::kLeft, {86, 50}, {52, 0}, BladeStrings::Get("load"), 20,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    GameObject* bar = Element(world, "LoadGauge", panel, anchor::kRight, {150, 22}, {-86, 0});
    AddImage(bar, Color(0.02f, 0.03f, 0.05f, 0.9f));
    GameObject* handle = Element(world, "Fill", bar, anchor::kLeft, {0, 22}, {0, 0});
    AddImage(handle, Color(0.95f, 0.62f, 0.12f, 1.0f));
    auto* gauge = bar->AddComponent<Scrollbar>();
    gauge->handleRect = handle->GetComponent<RectTransform>();
    gauge->SetInteractable(false);
    gauge->SetValue(0.0f);
    gauge->SetSize(0.0f);
    return bar;
}

}  // namespace

GameObject* GroupDrivingControls(World& world, const MissionScene& m) {
    GameObject* group = Stretched(world, "DrivingControls", m.hud.root);
    for (GameObject* c : {m.hud.Gas, m.hud.Brake, m.hud.Handbrake, m.hud.Left, m.hud.Right,
                          m.hud.steering, m.hud.joyStick}) {
        if (c)
            c->transform()->SetParent(group->transform(), false);
    }
    return group;
}

StoneGathering BuildStoneGathering(World& world, const MissionScene& m,
                                   const StoneGatheringLayout& layout) {
    StoneGathering g;
    const auto ground = [&](float x, float z) { return Vector3(x, layout.height(x, z), z); };
    g.rig = BuildBulldozerRig(world, "Bulldozer", ground(layout.dozerStart.x, layout.dozerStart.z),
                              layout.dozerYaw);
    FollowBulldozer(m, g.rig);
    g.controls = BuildBladeControls(world, m.hudCanvas, g.rig);
    GameObject* driving = GroupDrivingControls(world, m);

    // ---- The loose stones, lane by lane.
    g.rocks = world.CreateGameObject("Rocks");
    int n = 0;
    for (std::size_t k = 0; k < layout.lanes.size(); ++k) {
        const auto& lane = layout.lanes[k];
        const Vector2 along = lane.to - lane.from;
        const Vector2 across = Vector2(along.y, -along.x).normalized();
        const float yaw = std::atan2(along.x, along.y) * Mathf::Rad2Deg;
        for (int i = 0; i < layout.stonesPerLane; ++i) {
            const float t =
                (static_cast<float>(i) + 0.5f) / static_cast<float>(layout.stonesPerLane);
            const float side =
                layout.laneHalfWidth * terrain::Noise(static_cast<float>(n) * 1.7f, 3.1f);
            const Vector2 p = lane.from + along * t + across * side;
            ++n;
            const float s = 0.34f + 0.04f * static_cast<float>((n * 7) % 4);
            GameObject* stone =
                LooseStone(world, "stone" + std::to_string(n), g.rocks->transform(),
                           ground(p.x, p.y) + Vector3(0, 0.02f, 0), {s * 1.25f, s, s * 1.1f},
                           static_cast<float>((n * 53) % 180), "stone");
            // A stone left rocking on the ground goes to sleep (75 of them awake cost most of
            // the frame).
            stone->GetComponent<Rigidbody>()->settlesInPlace = true;
        }
        const std::string name = "Lane" + std::to_string(k + 1);
        const Vector2 before = lane.from - along.normalized() * 5.0f;
        const Vector2 after = lane.to + along.normalized() * 3.0f;
        models::Pivot(world, name + "Start", nullptr, ground(before.x, before.y), {0, yaw, 0});
        models::Pivot(world, name + "End", nullptr, ground(after.x, after.y), {0, yaw, 0});
    }

    // ---- The drop point on the heap and what it shows.
    const Vector3 drop = layout.dropCentre;
    g.dropPoint = terrain::TriggerVolume(
        world, "DropPoint", drop + Vector3(0, layout.dropSize.y * 0.5f, 0), layout.dropSize);
    g.dropPoint->AddComponent<StoneDropPoint>();
    Material* pad =
        models::SharedMaterial("drop_pad", {1.0f, 0.72f, 0.12f, 0.35f}, ShaderKind::Transparent);
    models::Box(world, "Pad", g.dropPoint->transform(), {0, -layout.dropSize.y * 0.5f + 0.06f, 0},
                {layout.dropSize.x, 0.05f, layout.dropSize.z}, pad);
    models::Pivot(world, "HeapFoot", nullptr, layout.heapFoot, {0, layout.heapFootYaw, 0});
    GameObject* heapPlace = models::Pivot(world, "StoneSetPosition", nullptr,
                                          drop + Vector3(0, 0.0f, 0), {0, layout.heapFootYaw, 0});
    // Shown once the blade is full: the arrow over the drop point.
    GameObject* dropMarker = terrain::GuidanceArrow(world, "StoneDropCollider",
                                                    drop + Vector3(0, 11.0f, 0), 0, 90, 3.2f);
    dropMarker->tag = ArrowController::kTargetTag;
    Bob(world, dropMarker, nullptr);
    dropMarker->SetActive(false);
    // Before the first full load: arrows over the stone lanes (high, so they stay above the
    // bulldozer in the chase view while it works the lane below), and the pointer's target in the
    // middle of the field (it goes with them as the blade fills, when the drop point's shows).
    GameObject* fieldArrows = world.CreateGameObject("loadFirstTimeArrows");
    Vector2 fieldCentre;
    for (std::size_t k = 0; k < layout.lanes.size(); ++k) {
        const Vector2 c = (layout.lanes[k].from + layout.lanes[k].to) * 0.5f;
        fieldCentre += c / static_cast<float>(layout.lanes.size());
        GameObject* a = terrain::GuidanceArrow(world, "FieldArrow" + std::to_string(k + 1),
                                               ground(c.x, c.y) + Vector3(0, 8.0f, 0), 0, 90, 2.6f);
        a->transform()->SetParent(fieldArrows->transform(), true);
        Bob(world, a, fieldArrows->transform());
    }
    GameObject* fieldTarget = models::Pivot(world, "FieldTarget", fieldArrows->transform(),
                                            ground(fieldCentre.x, fieldCentre.y));
    fieldTarget->tag = ArrowController::kTargetTag;

    // ---- HUD: gauge, messages, load pictures, hints.
    GameObject* hud = m.hud.root;
    // The messages at the bottom of the view, above the load gauge and between the steering
    // and the pedals: the top holds the objective, the intro card and the guidance pointer.
    const Vector2 msgAt{0, 124};
    const Vector2 msgSize{580, 64};
    GameObject* dropText = MessagePanel(world, "DropText", hud, anchor::kBottom, msgSize, msgAt,
                                        BladeStrings::Get("drop_here"), colors::kPrimary);
    GameObject* notDrop = MessagePanel(world, "NotDropText", hud, anchor::kBottom, msgSize, msgAt,
                                       BladeStrings::Get("not_here"), colors::kDanger);
    GameObject* fullMsg = MessagePanel(world, "BladeFullMsg", hud, anchor::kBottom, msgSize, msgAt,
                                       BladeStrings::Get("blade_full"));
    GameObject* groundMsg = layout.hints
                                ? MessagePanel(world, "BladeGroundMsg", hud, anchor::kBottom,
                                               msgSize, msgAt, BladeStrings::Get("blade_ground"))
                                : Placeholder(world, "BladeGroundMsg", hud);
    GameObject* parkMsg = MessagePanel(world, "ParkMsg", hud, anchor::kBottom, msgSize, msgAt,
                                       BladeStrings::Get("park_dozer"));
    GameObject* loadImage =
        MessagePanel(world, "loadImage", hud, anchor::kTop, {300, 46}, {0, -172},
                     BladeStrings::Get("to_the_stones"), colors::kInfo);
    GameObject* unloadImage =
        MessagePanel(world, "unloadImage", hud, anchor::kTop, {300, 46}, {0, -172},
                     BladeStrings::Get("to_the_heap"), colors::kInfo);
    GameObject* gauge = LoadGauge(world, hud);

    GameObject* lift = g.controls.liftPanel;
    GameObject* tilt = g.controls.tiltPanel;
    const auto hint = [&](const std::string& name, GameObject* panel, Vector2 at, bool left,
                          bool shown) {
        return layout.hints ? Hint(world, name, panel, at, left, shown)
                            : Placeholder(world, name, panel);
    };
    // The lift's pointers: Hand1 by Raise, Hand2 by Lower (shown first: lower to gather).
    g.rig.lift->Hand1 = hint("LiftHand1", lift, {140, 36}, true, false);
    g.rig.lift->Hand2 = hint("LiftHand2", lift, {140, -58}, true, true);
    // The tilt's pointers: hand1 by Tip, then hand2 by Back.
    g.rig.tilt->hand1 = hint("TiltHand1", tilt, {-140, -58}, false, true);
    g.rig.tilt->hand2 = hint("TiltHand2", tilt, {-140, 36}, false, false);

    // ---- The blade's stone load.
    auto* pick = g.rig.blade->AddComponent<BladeStonePick>();
    g.pick = pick;
    pick->StoneFull = g.rig.stoneFull;
    pick->HalfFull = g.rig.halfFull;
    pick->VeryHalf = g.rig.veryHalf;
    pick->FillFuel = gauge->GetComponent<Scrollbar>();
    pick->StoneDropCollider = dropMarker;
    pick->StoneSetPrefab = HeapTemplate(world);
    pick->StoneSetPosition = heapPlace;
    pick->PosCubeStone = g.rig.bladeRest;
    pick->Rocks = g.rocks;
    pick->RotationBladeButtons =
        layout.keepTiltButtons ? Placeholder(world, "RotationBladeButtons", g.controls.root) : tilt;
    pick->MoveBladeButtons = lift;
    pick->caterPillar = g.rig.rigidbody;
    pick->controls = driving;
    pick->mainCam = m.camera->gameObject();
    pick->fronCam = g.rig.frontCam;
    // The drop point's front view: its pivot stays turned back at the blade while shown.
    auto* swing = g.rig.frontCamPivot->AddComponent<Rotate>();
    swing->frontCamera = g.rig.frontCam;
    swing->speed = 4.0f;
    pick->gear1 = g.controls.liftRect;
    pick->gear2 = g.controls.tiltRect;
    pick->DropText = dropText;
    pick->NotDropText = notDrop;
    pick->BladeFullMsg = fullMsg;
    pick->BladeGroundMsg = groundMsg;
    // The unload hint is the lift's Raise pointer (holding Raise takes it away); at the drop
    // point the drop pointer and the first-visit pointer share the place by Lower.
    pick->hand1 = g.rig.lift->Hand1;
    pick->hand2 = hint("DropHand", lift, {140, -58}, true, false);
    pick->hand3 = hint("FirstDropHand", lift, {140, -58}, true, false);
    pick->loadImage = loadImage;
    pick->unloadImage = unloadImage;
    pick->loadFirstTimeArrows = fieldArrows;
    pick->ParkMsg = parkMsg;

    // ---- The tutorial marker at the first lane: the ground arrows leading there go once the
    // bulldozer arrives.
    if (layout.hints && !layout.lanes.empty()) {
        const Vector2 from{layout.dozerStart.x, layout.dozerStart.z};
        const Vector2 to = layout.lanes[0].from;
        GameObject* arrows = world.CreateGameObject("TutorialArrows");
        const Vector2 d = to - from;
        const float yaw = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
        for (int i = 1; i <= 2; ++i) {
            const Vector2 p = from + d * (0.33f * static_cast<float>(i));
            GameObject* a = terrain::GuidanceArrow(world, "TutorialArrow" + std::to_string(i),
                                                   ground(p.x, p.y) + Vector3(0, 0.12f, 0), yaw,
                                                   0.0f, 3.6f, 0.12f);
            a->transform()->SetParent(arrows->transform(), true);
        }
        GameObject* marker = terrain::TriggerVolume(
            world, "TutorialMarker", ground(to.x, to.y) + Vector3(0, 1.5f, 0), {8, 3, 3});
        auto* t = marker->AddComponent<tutr>();
        t->arrows = arrows;
        t->hand1 = g.rig.lift->Hand2;
        g.tutorialArrows = arrows;
    }
    return g;
}

}  // namespace kestrel::scenes
