/*
 * Builds the driving HUD as a tree of UI objects under one stretched root and returns the handles
 * in `HudParts`. `BuildHud` creates the top row, calls `BuildReadouts` for clock, speed and
 * minimap, then makes the driving controls and gives them to `MobileButtons`, which therefore has
 * to come after them. Components on the readouts receive the manager or camera pointers along with
 * the labels and markers they work on. The driving controls, the rewind button and the banner
 * start inactive, so other code has to show them. `BuildConfirmButton` needs the finished HUD's
 * root, so it can only follow `BuildHud`.
 */
#include "scenes/builders/hud.h"

#include <string>

#include "game/mission/GameManagerzz.h"
#include "scenes/builders/minimap_follower.h"
#include "scenes/builders/mission_clock.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/scene_strings.h"
#include "scenes/builders/speed_readout.h"
#include "scenes/builders/ui_kit.h"
#include "vehicle/camera_manager.h"
#include "vehicle/mobile_buttons.h"

namespace kestrel::scenes {

namespace {

using namespace ui;

/// A pedal or arrow: a held button of the vehicle package, drawn as a rounded tile.
GameObject* HoldControl(World& world, const std::string& name, GameObject* parent, Vector2 at,
                        Vector2 size, Vector2 position, Color color, const LabelTexts* label,
                        std::string_view symbol, int fontSize) {
    GameObject* go = Element(world, name, parent, at, size, position);
    Image* image = AddImage(go, color, ButtonSprite());
    // The tint gets the same colour the image was painted with, as its normal state; changing one
    // without the other would make the tile's resting colour inconsistent.
    auto* tint = go->AddComponent<PressTint>();
    tint->button = go->AddComponent<UiHoldButton>();
    tint->image = image;
    tint->normal = color;
    GameObject* text = Stretched(world, "Label", go);
    // A label wins over `symbol`, which is then ignored: the pedals pass localized texts, while
    // the handbrake passes nullptr and shows "P".
    if (label) {
        Localize(
            AddText(text, label->english, fontSize, colors::kText, TextAnchor::MiddleCenter, true),
            *label);
    } else {
        AddText(text, symbol, fontSize, colors::kText, TextAnchor::MiddleCenter, true);
    }
    go->SetActive(false);
    return go;
}

/// A round control with a knob that shows its deflection.
GameObject* RoundControl(World& world, const std::string& name, GameObject* parent, Vector2 at,
                         float diameter, Vector2 position, float knobSize, float reach,
                         bool isWheel) {
    GameObject* go = Element(world, name, parent, at, {diameter, diameter}, position);
    AddImage(go, Color(0.08f, 0.10f, 0.14f, 0.55f), CircleSprite());
    // The ring and the knob don't take raycasts, so a touch on them reaches the disc, whose object
    // carries the control.
    GameObject* ring =
        Element(world, "Ring", go, anchor::kCenter, {diameter * 0.72f, diameter * 0.72f});
    AddImage(ring, Color(1.0f, 1.0f, 1.0f, 0.16f), CircleSprite())->raycastTarget = false;
    GameObject* knob = Element(world, "Knob", go, anchor::kCenter, {knobSize, knobSize});
    AddImage(knob, colors::kAccent, CircleSprite())->raycastTarget = false;
    auto* display = go->AddComponent<ControlKnob>();
    display->knob = knob->GetComponent<RectTransform>();
    display->reach = reach;
    // A wheel's knob starts on the rim, `reach` above the centre, so that a turn is visible; a
    // stick's knob starts in the middle. The stick's radius is set to the same `reach`, which
    // keeps the knob's travel and the input range equal.
    if (isWheel) {
        display->wheel = go->AddComponent<UiSteeringWheel>();
        knob->GetComponent<RectTransform>()->anchoredPosition = {0.0f, reach};
    } else {
        auto* stick = go->AddComponent<UiJoystick>();
        stick->radius = reach;
        display->joystick = stick;
    }
    go->SetActive(false);
    return go;
}

const Color kHudPanel{0.05f, 0.07f, 0.11f, 0.80f};

/// The clock with its star-threshold bar, the speed and the minimap, top right.
void BuildReadouts(World& world, HudParts& hud, GameManagerzz* manager, CameraManager* cameras) {
    GameObject* root = hud.root;
    // Read as panel centres, the three readouts' positions line up their right edges 20 units from
    // the screen's edge: 135 - 230/2 and 105 - 170/2 both give 20. A change of width needs a
    // matching change of x.
    hud.MissionClock =
        Panel(world, "MissionClock", root, anchor::kTopRight, {230, 84}, {-135, -62}, kHudPanel);
    Text* time = PlainLabel(world, "MissionClockText", hud.MissionClock, anchor::kTop, {210, 42},
                            {0, -24}, "0:00", 32, colors::kText, TextAnchor::MiddleCenter, true);
    // The bar of the time left; the stars a finish now would give are above its marks.
    constexpr float kBarWidth = 190.0f;
    GameObject* bar =
        Element(world, "TimeBar", hud.MissionClock, anchor::kBottom, {kBarWidth, 12}, {0, 18});
    AddImage(bar, Color(0.20f, 0.23f, 0.30f, 1.0f));
    GameObject* fillObject = Stretched(world, "TimeBarFill", bar);
    Image* fill = AddImage(fillObject, colors::kPrimary);
    // A filled image shows a share of itself, so the bar can shrink without its rectangle being
    // resized.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    // The shares come from `MissionClock` itself, so the marks follow if its star thresholds
    // change.
    const struct {
        const char* name;
        float share;
        int stars;
    } marks[] = {{"ThreeStarMark", MissionClock::kThreeStarShare, 3},
                 {"TwoStarMark", MissionClock::kTwoStarShare, 2}};
    for (const auto& m : marks) {
        // Maps a share of 0 to 1 onto -95 to 95 around the bar's centre; a share of 0.75, say,
        // would sit at 47.5.
        const float x = (m.share - 0.5f) * kBarWidth;
        GameObject* mark = Element(world, m.name, bar, anchor::kCenter, {3, 20}, {x, 0});
        AddImage(mark, colors::kText)->raycastTarget = false;
        for (int i = 0; i < m.stars; ++i) {
            // Centres the row of stars over its mark, 10 units apart: three stars stand at -10, 0
            // and 10, two at -5 and 5.
            GameObject* star = Element(
                world, std::string(m.name) + "Star" + std::to_string(i + 1), bar, anchor::kCenter,
                {11, 11}, {x + (static_cast<float>(i) - 0.5f * (m.stars - 1)) * 10.0f, 15});
            AddImage(star, colors::kStarOn, StarSprite())->raycastTarget = false;
        }
    }
    auto* clock = hud.MissionClock->AddComponent<MissionClock>();
    clock->manager = manager;
    clock->label = time;
    clock->fill = fill;

    hud.Speedometer =
        Panel(world, "Speedometer", root, anchor::kTopRight, {230, 46}, {-135, -133}, kHudPanel);
    Text* speed = PlainLabel(world, "SpeedText", hud.Speedometer, anchor::kCenter, {210, 40},
                             {0, 0}, "0 km/h", 26, colors::kText, TextAnchor::MiddleCenter, true);
    auto* readout = hud.Speedometer->AddComponent<SpeedReadout>();
    readout->cameras = cameras;
    readout->label = speed;

    hud.Minimap =
        Panel(world, "Minimap", root, anchor::kTopRight, {170, 170}, {-105, -253}, kHudPanel);
    auto* map = hud.Minimap->AddComponent<MinimapFollower>();
    map->cameras = cameras;
    map->area = hud.Minimap->GetComponent<RectTransform>();
    // The dots are made once, here, and only listed; their places on the map are not set at this
    // point.
    for (int i = 0; i < 90; ++i) {
        GameObject* dot = Element(world, "TrackDot" + std::to_string(i + 1), hud.Minimap,
                                  anchor::kCenter, {6, 6});
        AddImage(dot, Color(0.86f, 0.74f, 0.52f, 0.9f), CircleSprite())->raycastTarget = false;
        map->dots.emplace_back(dot->GetComponent<RectTransform>());
    }
    // The markers are created after the dots, and the small heading dot after the larger vehicle
    // dot, so that sibling order draws them on top.
    GameObject* target = Element(world, "MapTarget", hud.Minimap, anchor::kCenter, {20, 20});
    AddImage(target, Color(0.25f, 0.95f, 0.35f, 1.0f), StarSprite())->raycastTarget = false;
    GameObject* vehicle = Element(world, "MapVehicle", hud.Minimap, anchor::kCenter, {14, 14});
    AddImage(vehicle, colors::kAccent, CircleSprite())->raycastTarget = false;
    GameObject* heading = Element(world, "MapHeading", hud.Minimap, anchor::kCenter, {7, 7});
    AddImage(heading, colors::kText, CircleSprite())->raycastTarget = false;
    map->vehicleMarker = vehicle->GetComponent<RectTransform>();
    map->headingMarker = heading->GetComponent<RectTransform>();
    map->targetMarker = target->GetComponent<RectTransform>();
}

}  // namespace

HudParts BuildHud(World& world, GameObject* canvas, GameManagerzz* manager, CameraManager* cameras,
                  const LabelTexts& objective) {
    HudParts hud;
    hud.root = Stretched(world, "HUD", canvas);
    GameObject* root = hud.root;

    // Top row: pause and camera, the objective, the clock.
    Button* pause = MakePlainButton(world, "PauseBtn", root, anchor::kTopLeft, {84, 84}, {62, -62},
                                    "II", colors::kNeutral, 34);
    // Handlers are bound by name, so renaming `PauseClick` in the manager means changing this
    // string too; the compiler won't notice a mismatch.
    OnClick(pause, manager, "PauseClick");
    hud.PauseBtn = pause->gameObject();
    Button* camera = MakeButton(world, "CameraChangeBtn", root, anchor::kTopLeft, {110, 84},
                                {175, -62}, SceneStrings::Get("camera"), colors::kNeutral, 20);
    // Without a camera manager the button still appears, but no handler is bound to it.
    if (cameras)
        OnClick(camera, cameras, "ChangeCamera");
    hud.CameraChangeBtn = camera->gameObject();

    // Between the camera button and the clock, with room to spare on either side.
    GameObject* goal = Panel(world, "Objective", root, anchor::kTop, {640, 54}, {10, -62},
                             Color(0.05f, 0.07f, 0.11f, 0.72f));
    Label(world, "ObjectiveText", goal, anchor::kCenter, {620, 48}, {0, 0}, objective, 24);

    // This panel lies wholly within the area of the mission clock panel, so the two can't be shown
    // together legibly.
    hud.CarTimer = Panel(world, "CarTimer", root, anchor::kTopRight, {150, 58}, {-95, -62},
                         Color(0.05f, 0.07f, 0.11f, 0.72f));
    PlainLabel(world, "CarTimerText", hud.CarTimer, anchor::kCenter, {140, 50}, {0, 0}, "00:00", 28,
               colors::kText, TextAnchor::MiddleCenter, true);

    // The game's own clock is hidden by the mission manager; the HUD's readouts show the time
    // left against the star thresholds, the speed and the way.
    BuildReadouts(world, hud, manager, cameras);

    // Driving controls: pedals and handbrake on the right, steering on the left.
    const LabelTexts& gasLabel = SceneStrings::Get("gas");
    const LabelTexts& brakeLabel = SceneStrings::Get("brake");
    // Gas and brake share a bottom edge at 50 units (150 - 200/2 and 120 - 140/2) with a gap of 20
    // between them. The handbrake starts 20 above the gas pedal's top, so a taller pedal would run
    // into it.
    hud.Gas = HoldControl(world, "Gas", root, anchor::kBottomRight, {130, 200}, {-100, 150},
                          colors::kPrimary, &gasLabel, "", 26);
    hud.Brake = HoldControl(world, "Brake", root, anchor::kBottomRight, {130, 140}, {-250, 120},
                            colors::kDanger, &brakeLabel, "", 24);
    hud.Handbrake = HoldControl(world, "Handbrake", root, anchor::kBottomRight, {110, 90},
                                {-100, 315}, Color(0.85f, 0.55f, 0.10f, 1.0f), nullptr, "P", 40);
    hud.Left = HoldControl(world, "Left", root, anchor::kBottomLeft, {140, 140}, {100, 120},
                           colors::kNeutral, nullptr, "<", 60);
    hud.Right = HoldControl(world, "Right", root, anchor::kBottomLeft, {140, 140}, {260, 120},
                            colors::kNeutral, nullptr, ">", 60);
    // The arrows, the wheel and the stick overlap in the bottom left corner, as alternative ways
    // to steer; showing more than one at a time would stack their touch areas.
    hud.steering =
        RoundControl(world, "steering", root, anchor::kBottomLeft, 280, {190, 180}, 56, 105, true);
    hud.joyStick =
        RoundControl(world, "joyStick", root, anchor::kBottomLeft, 230, {180, 165}, 90, 80, false);

    GameObject* controls = world.CreateGameObject("MobileControls", root->transform());
    // All seven controls exist by now, so no handle is copied while still unset.
    hud.mobileButtons = controls->AddComponent<MobileButtons>();
    hud.mobileButtons->gasButton = hud.Gas;
    hud.mobileButtons->brakeButton = hud.Brake;
    hud.mobileButtons->handbrakeButton = hud.Handbrake;
    hud.mobileButtons->leftButton = hud.Left;
    hud.mobileButtons->rightButton = hud.Right;
    hud.mobileButtons->steeringWheel = hud.steering;
    hud.mobileButtons->joystick = hud.joyStick;

    // The rewind offer after a fall.
    Button* rewind = MakeButton(world, "RewindClickBtn", root, anchor::kBottom, {290, 92}, {0, 150},
                                SceneStrings::Get("rewind"), colors::kInfo, 32);
    OnClick(rewind, manager, "RewindBtnClick");
    hud.RewindClickBtn = rewind->gameObject();
    // Hidden until a rewind is on offer.
    hud.RewindClickBtn->SetActive(false);

    // The completion banner.
    hud.BustedText =
        Panel(world, "BustedText", root, anchor::kCenter, {620, 120}, {0, 110}, colors::kAccent);
    Label(world, "BustedLabel", hud.BustedText, anchor::kCenter, {600, 110}, {0, 0},
          SceneStrings::Get("well_done"), 56, colors::kTextDark, TextAnchor::MiddleCenter, true);
    hud.BustedText->SetActive(false);
    return hud;
}

// Returns the button hidden and without a click handler, so the caller has to bind one and show
// it. It sits at the same spot as the rewind button, and so does each further button made here, so
// only one of them should be visible at a time. `name` sets the object's name, while `label` is
// the text the player sees.
Button* BuildConfirmButton(World& world, const HudParts& hud, const std::string& name,
                           const LabelTexts& label) {
    Button* b = MakeButton(world, name, hud.root, anchor::kBottom, {330, 96}, {0, 150}, label,
                           colors::kPrimary, 30);
    b->gameObject()->SetActive(false);
    return b;
}

}  // namespace kestrel::scenes
