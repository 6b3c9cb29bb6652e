/*
 * Builds the overlay dialogues of a mission as UI objects on one canvas: pause, level complete,
 * level failed, the rewind offer, the control chooser, the rating request and the loading cover.
 * BuildDialogues runs the builders in turn; each puts its root object into the shared
 * DialogueParts, and wires its buttons by handler name to the mission manager or to the dialogue's
 * own script. The dialogues end up inactive, while the loading cover is returned as Blocker made
 * it. AddPauseHelpLine works afterwards on a finished pause dialogue, finding its panel by the
 * name "Box".
 */
#include "scenes/builders/dialogues.h"

#include <array>
#include <string>
#include <utility>

#include "game/menu/RateUsAndScript.h"
#include "game/mission/ControlsInStart.h"
#include "game/mission/GameManagerzz.h"
#include "game/mission/MyGameManager.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/scene_strings.h"
#include "scenes/builders/star_rule_text.h"
#include "scenes/builders/ui_kit.h"

namespace kestrel::scenes {

namespace {

using namespace ui;

// Short form for the mission texts; it hands on the reference from SceneStrings without copying.
// Labels fetched with MenuLabel go through a different lookup.
const LabelTexts& M(std::string_view key) {
    return SceneStrings::Get(key);
}

/// A dialogue: a full-screen dimmer named `name` with a centred panel; returns the panel.
GameObject* Modal(World& world, GameObject* canvas, const std::string& name, Vector2 size,
                  GameObject*& dialogue) {
    // Two objects come back: the dimmer through `dialogue` and the panel as the return value.
    // Callers put content on the panel but show and hide the dimmer, which is its parent. The
    // child name "Box" is relied on by AddPauseHelpLine, so renaming it would make that function
    // return null.
    dialogue = Blocker(world, name, canvas);
    GameObject* panel = Panel(world, "Box", dialogue, anchor::kCenter, size);
    // A yellow stripe along the top edge, the game's accent.
    GameObject* stripe =
        Element(world, "Stripe", panel, anchor::kTop, {size.x - 80.0f, 5.0f}, {0.0f, -10.0f});
    // The stripe is decoration, so it is kept out of pointer hit tests.
    AddImage(stripe, colors::kAccent)->raycastTarget = false;
    return panel;
}

/// The chooser's image fields in code order: steering wheel, arrows, tilt, joystick, keyboard.
using SchemeFields = std::array<Ref<Image>*, 5>;

/// A row of the five scheme tiles, named after the chooser's fields; each stores its scheme
/// through `chooser.SetControls`, and the first three also click through the mission manager
/// when it is given.
void SchemeRow(World& world, GameObject* panel, Vector2 position, Object* chooser,
               GameManagerzz* manager, const SchemeFields& fields) {
    // The tile index ties everything together: names, labels, click handlers, `fields` and the
    // scheme number all use the same order. Tiles are 124 wide at a pitch of 132, so their centres
    // run -264, -132, 0, 132, 264 with gaps of 8, and the outer edges at ±326 stay inside the 700
    // wide row.
    GameObject* row =
        Element(world, "ControlChooser", panel, anchor::kCenter, {700, 110}, position);
    const char* names[5] = {"steering", "arrow", "tilt", "joyStick", "Keyboard"};
    const char* labels[5] = {"steering", "buttons", "tilt", "joystick", "keyboard"};
    // Null means the manager has no handler to call for that scheme; the joystick and keyboard
    // tiles then only store their number.
    const char* clicks[5] = {"SteeringControlSelect", "TouchControlSelect", "TiltControlSelect",
                             nullptr, nullptr};
    for (int c = 0; c < 5; ++c) {
        GameObject* tile = Element(world, names[c], row, anchor::kCenter, {124, 100},
                                   {-264.0f + 132.0f * static_cast<float>(c), 0.0f});
        // Every tile starts with the not-chosen sprite; nothing here marks the current scheme. The
        // image is also written into the chooser's field at the end of the loop, which gives the
        // chooser access to it.
        Image* image = AddTileImage(tile, NotChosenSprite());
        auto* button = tile->AddComponent<Button>();
        button->targetGraphic = image;
        // The loop index is the stored value, for example 2 for tilt, so reordering the arrays
        // would change what a press saves.
        OnClickInt(button, chooser, "SetControls", c);
        // A second listener beside SetControls, added only when there is both a manager and a
        // handler name. The first-run chooser passes no manager and so gets none of these.
        if (manager && clicks[c])
            OnClick(button, manager, clicks[c]);
        Text* text = AddText(Stretched(world, "Label", tile), MenuLabel(labels[c]).english, 19,
                             colors::kText, TextAnchor::MiddleCenter, true);
        // AddText takes a single string, so the label is created in English and Localize is then
        // given the full set of texts.
        Localize(text, MenuLabel(labels[c]));
        *fields[static_cast<std::size_t>(c)] = image;
    }
}

// The pause box from the top: the title, resume, restart and menu, the control chooser, a row
// for a mission's help line (PauseHelpLine) and, on desktops, Quit at the foot (BuildMission).
constexpr Vector2 kPauseBoxSize{780, 540};
// The row spans y -206 to -172. The chooser row above ends at -161 and the box at -270, which
// leaves 11 units above and 64 below for Quit. Moving the chooser or resizing the box means
// checking these numbers again.
constexpr Vector2 kPauseHelpSize{740, 34};
constexpr Vector2 kPauseHelpPosition{0, -189};

// `my` must not be null, since the addresses of its image fields are taken below.
void BuildPause(World& world, GameObject* canvas, GameManagerzz* manager, MyGameManager* my,
                DialogueParts& out) {
    GameObject* panel =
        Modal(world, canvas, "PauseDialogue_English", kPauseBoxSize, out.PauseDialogue_English);
    Label(world, "Title", panel, anchor::kCenter, {600, 64}, {0, 214}, M("paused"), 46,
          colors::kText, TextAnchor::MiddleCenter, true);
    Button* resume = MakeButton(world, "ResumeBtn", panel, anchor::kCenter, {380, 76}, {0, 134},
                                M("resume"), colors::kPrimary, 32);
    OnClick(resume, manager, "Resume");
    out.ResumeBtn = resume->gameObject();
    OnClick(MakeButton(world, "PauseRestartBtn", panel, anchor::kCenter, {200, 64}, {-105, 48},
                       M("restart"), colors::kNeutral, 26),
            manager, "RestartLevel");
    OnClick(MakeButton(world, "PauseMenuBtn", panel, anchor::kCenter, {200, 64}, {105, 48},
                       M("menu"), colors::kNeutral, 26),
            manager, "MainMenu");

    Label(world, "ControlsTitle", panel, anchor::kCenter, {600, 36}, {0, -22}, M("controls"), 26,
          colors::kTextDim, TextAnchor::MiddleCenter, true);
    // Pointers to the chooser's own references, so SchemeRow fills them in place. The order must
    // be the one given at SchemeFields, or a tile's image would land in the field of another
    // scheme.
    const SchemeFields fields{&my->steering, &my->arrow, &my->tilt, &my->joyStick, &my->Keyboard};
    SchemeRow(world, panel, {0, -106}, my, manager, fields);
    // The chooser gets both sprites; the not-chosen one is the same that SchemeRow put on the
    // tiles.
    my->selectorImage = ChosenSprite();
    my->normalImage = NotChosenSprite();
    out.PauseDialogue_English->SetActive(false);
}

// The label is right-aligned and ends at x 20, the value is left-aligned and starts at x 40, so
// the colons line up from row to row. The value object carries the bare `name` and the caption has
// "Label" added; the value is plain text, starting at ":0", and is not localised.
void RewardRow(World& world, GameObject* panel, const char* name, const LabelTexts& label, float y,
               bool emphasised) {
    const Color color = emphasised ? colors::kAccent : colors::kText;
    Label(world, std::string(name) + "Label", panel, anchor::kCenter, {280, 46}, {-120, y}, label,
          emphasised ? 32 : 28, color, TextAnchor::MiddleRight, emphasised);
    PlainLabel(world, name, panel, anchor::kCenter, {200, 46}, {140, y}, ":0", emphasised ? 34 : 30,
               color, TextAnchor::MiddleLeft, true);
}

void BuildComplete(World& world, GameObject* canvas, GameManagerzz* manager, DialogueParts& out) {
    GameObject* panel = Modal(world, canvas, "LevelCompleteDialogue_English", {740, 610},
                              out.LevelCompleteDialogue_English);
    Label(world, "Title", panel, anchor::kCenter, {660, 64}, {0, 245}, M("level_complete"), 46,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    // Three star slots; the stars over them are lit by the reward.
    const float starX[3] = {-140.0f, 0.0f, 140.0f};
    // The middle star is larger and sits 16 higher. Side stars reach inward to ±84 and the middle
    // one outward to ±68, so 16 units stay free between them.
    const float starY[3] = {142.0f, 158.0f, 142.0f};
    const float starSize[3] = {112.0f, 136.0f, 112.0f};
    Image* stars[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject* slot = Element(world, "StarSlot" + n, panel, anchor::kCenter,
                                   {starSize[i], starSize[i]}, {starX[i], starY[i]});
        // The dim slot is created before the bright star of the same size and place, so it is what
        // shows while the star's image is disabled.
        AddImage(slot, colors::kStarOff, StarSprite())->raycastTarget = false;
        GameObject* star = Element(world, "Star" + n, panel, anchor::kCenter,
                                   {starSize[i], starSize[i]}, {starX[i], starY[i]});
        Image* image = AddImage(star, colors::kStarOn, StarSprite());
        image->raycastTarget = false;
        // Only the image component is switched off; the star object stays active, so enabling the
        // image is enough to light it.
        image->SetEnabled(false);
        stars[i] = image;
    }
    // Which thresholds gave the stars, written once they are lit.
    Text* rule = PlainLabel(world, "StarRuleText", panel, anchor::kCenter, {680, 40}, {0, 66}, "",
                            22, colors::kTextDim, TextAnchor::MiddleCenter, false);
    // Receives the same three images that are lit, the manager and the empty label, so it can tell
    // from the stars when to write the text.
    auto* ruleText = panel->AddComponent<StarRuleText>();
    ruleText->manager = manager;
    ruleText->label = rule;
    ruleText->star1 = stars[0];
    ruleText->star2 = stars[1];
    ruleText->star3 = stars[2];
    RewardRow(world, panel, "RealReward", M("reward"), 20.0f, false);
    RewardRow(world, panel, "BonusReward", M("time_bonus"), -30.0f, false);
    // Lies between the bonus row, which ends at y -53, and the total row, which starts at -73.
    GameObject* line = Element(world, "Divider", panel, anchor::kCenter, {460, 3}, {20, -62});
    AddImage(line, Color(1, 1, 1, 0.25f))->raycastTarget = false;
    RewardRow(world, panel, "TotalReward", M("total"), -96.0f, true);

    OnClick(MakeButton(world, "CompleteMenuBtn", panel, anchor::kCenter, {190, 74}, {-225, -228},
                       M("menu"), colors::kNeutral, 26),
            manager, "MainMenu");
    OnClick(MakeButton(world, "CompleteRestartBtn", panel, anchor::kCenter, {190, 74}, {0, -228},
                       M("restart"), colors::kNeutral, 26),
            manager, "RestartLevel");
    // A next level that is not built yet returns to the menu (see RegisterAllScenes).
    Button* next = MakeButton(world, "NextBtn", panel, anchor::kCenter, {190, 74}, {225, -228},
                              M("next"), colors::kPrimary, 30);
    OnClick(next, manager, "Next");
    out.NextBtn = next->gameObject();
    out.LevelCompleteDialogue_English->SetActive(false);
}

// `failReason` is supplied by the caller, so each mission can explain its own failure; the rest of
// the box is fixed.
void BuildFail(World& world, GameObject* canvas, GameManagerzz* manager,
               const LabelTexts& failReason, DialogueParts& out) {
    GameObject* panel = Modal(world, canvas, "LevelFailDialogue_English", {660, 430},
                              out.LevelFailDialogue_English);
    Label(world, "Title", panel, anchor::kCenter, {600, 64}, {0, 150}, M("level_failed"), 46,
          Color(1.0f, 0.45f, 0.38f, 1.0f), TextAnchor::MiddleCenter, true);
    Text* why = Label(world, "Reason", panel, anchor::kCenter, {580, 90}, {0, 55}, failReason, 28,
                      colors::kTextDim);
    // The reason's length is not known here, so it wraps within its 580 by 90 area instead of
    // running past the box.
    why->horizontalOverflow = HorizontalWrapMode::Wrap;
    OnClick(MakeButton(world, "FailRestartBtn", panel, anchor::kCenter, {230, 78}, {-125, -110},
                       M("restart"), colors::kPrimary, 28),
            manager, "RestartLevel");
    OnClick(MakeButton(world, "FailMenuBtn", panel, anchor::kCenter, {230, 78}, {125, -110},
                       M("menu"), colors::kNeutral, 28),
            manager, "MainMenu");
    out.LevelFailDialogue_English->SetActive(false);
}

void BuildRevive(World& world, GameObject* canvas, GameManagerzz* manager, DialogueParts& out) {
    // No dimmer: the rewind button below stays usable beside the offer.
    GameObject* panel =
        Panel(world, "RewardAdDialogue", canvas, anchor::kCenter, {620, 360}, {0, 70});
    // Modal is not used here, so the accent stripe is added by hand, with the same margin: 620
    // less 80 gives 540.
    GameObject* stripe = Element(world, "Stripe", panel, anchor::kTop, {540, 5}, {0.0f, -10.0f});
    AddImage(stripe, colors::kAccent)->raycastTarget = false;
    Label(world, "Title", panel, anchor::kCenter, {580, 60}, {0, 125}, M("second_chance"), 42,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    Text* q = Label(world, "Question", panel, anchor::kCenter, {560, 80}, {0, 45},
                    M("watch_to_rewind"), 26, colors::kText);
    q->horizontalOverflow = HorizontalWrapMode::Wrap;
    OnClick(MakeButton(world, "YesBtn", panel, anchor::kCenter, {340, 78}, {0, -55},
                       M("watch_video"), colors::kPrimary, 30),
            manager, "Yes_Click");
    OnClick(MakeButton(world, "NoBtn", panel, anchor::kCenter, {240, 56}, {0, -135}, M("no_thanks"),
                       colors::kNeutral, 22),
            manager, "No_Click");
    // With no dimmer around it, the panel itself is the root that gets shown and hidden.
    out.RewardAdDialogue = panel;
    panel->SetActive(false);
}

void BuildFirstRunControls(World& world, GameObject* canvas, DialogueParts& out) {
    GameObject* dialogue = nullptr;
    GameObject* panel = Modal(world, canvas, "controlsPanel", {780, 400}, dialogue);
    // The script sits on an object of its own, so deactivating the dialogue below does not
    // deactivate the script's object.
    auto* first = world.CreateGameObject("ControlsInStart")->AddComponent<ControlsInStart>();
    first->controlsPanel = dialogue;
    Label(world, "Title", panel, anchor::kCenter, {700, 60}, {0, 140}, MenuLabel("select_controls"),
          42, colors::kText, TextAnchor::MiddleCenter, true);
    const SchemeFields fields{&first->steering, &first->arrow, &first->tilt, &first->joyStick,
                              &first->Keyboard};
    // No manager is passed, so a tile press only calls SetControls on this script.
    SchemeRow(world, panel, {0, 20}, first, nullptr, fields);
    first->selectorImage = ChosenSprite();
    first->normalImage = NotChosenSprite();
    OnClick(MakeButton(world, "ControlsOkBtn", panel, anchor::kCenter, {240, 72}, {0, -120},
                       M("ok"), colors::kPrimary, 30),
            first, "Ok");
    out.controlsPanel = dialogue;
    dialogue->SetActive(false);
}

void BuildRate(World& world, GameObject* canvas, DialogueParts& out) {
    GameObject* dialogue = nullptr;
    GameObject* panel = Modal(world, canvas, "Rate_Us_Panel", {620, 360}, dialogue);
    // Unlike ControlsInStart, this script sits on the dialogue it controls, so its object becomes
    // inactive together with the dialogue at the end of this function.
    auto* rate = dialogue->AddComponent<RateUsAndScript>();
    rate->RateUSPanel = dialogue;
    Label(world, "Title", panel, anchor::kCenter, {580, 60}, {0, 120}, MenuLabel("rate_us"), 42,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    Text* q = Label(world, "Question", panel, anchor::kCenter, {560, 80}, {0, 40},
                    MenuLabel("rate_question"), 26, colors::kText);
    q->horizontalOverflow = HorizontalWrapMode::Wrap;
    OnClick(MakeButton(world, "RateBtn", panel, anchor::kCenter, {230, 76}, {-125, -95},
                       MenuLabel("rate_us"), colors::kPrimary, 28),
            rate, "RateUsBtn_Click");
    OnClick(MakeButton(world, "RateLaterBtn", panel, anchor::kCenter, {230, 76}, {125, -95},
                       MenuLabel("later"), colors::kNeutral, 28),
            rate, "RateUsBtn_Cross_Click");
    out.Rate_Us_Panel = dialogue;
    dialogue->SetActive(false);
}

}  // namespace

// Expects the root of the pause dialogue, not its panel. Returns null without creating anything
// when the root is null or has no "Box" child, so callers need to check the result. The position
// is fixed: a second call would put another line on top of the first.
Text* AddPauseHelpLine(World& world, GameObject* pauseDialogue, std::string name,
                       const LabelTexts& text) {
    if (pauseDialogue == nullptr)
        return nullptr;
    Transform* box = pauseDialogue->transform()->Find("Box");
    if (box == nullptr)
        return nullptr;
    return Label(world, std::move(name), box->gameObject(), anchor::kCenter, kPauseHelpSize,
                 kPauseHelpPosition, text, 22, colors::kTextDim);
}

GameObject* BuildLoadingOverlay(World& world, GameObject* canvas, const char* name) {
    // The background colour has full alpha, so the cover hides the scene behind it instead of
    // dimming it. It is not deactivated here, which leaves its visibility to the caller.
    GameObject* overlay = Blocker(world, name, canvas, Color(0.05f, 0.07f, 0.10f, 1.0f));
    PlainLabel(world, "GameName", overlay, anchor::kCenter, {900, 140}, {0, 60}, "KESTREL", 110,
               colors::kAccent, TextAnchor::MiddleCenter, true);
    Label(world, "LoadingText", overlay, anchor::kCenter, {600, 60}, {0, -60}, MenuLabel("loading"),
          32, colors::kTextDim);
    return overlay;
}

DialogueParts BuildDialogues(World& world, GameObject* canvas, GameManagerzz* manager,
                             MyGameManager* chooser, const LabelTexts& failReason) {
    // Each builder writes only its own fields and reads none set by another, so a dialogue can be
    // added without depending on earlier ones.
    DialogueParts out;
    BuildPause(world, canvas, manager, chooser, out);
    BuildComplete(world, canvas, manager, out);
    BuildFail(world, canvas, manager, failReason, out);
    BuildRevive(world, canvas, manager, out);
    BuildFirstRunControls(world, canvas, out);
    BuildRate(world, canvas, out);
    out.LoadingPanel = BuildLoadingOverlay(world, canvas, "LoadingPanel");
    return out;
}

}  // namespace kestrel::scenes
