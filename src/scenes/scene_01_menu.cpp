// Build index 1, the menu: one screen of panels over a showroom where the selected truck turns
// on a stage and the showcase camera circles it (a drag on the showroom turns it by hand); the
// truck panel's views button looks at the truck from close by and from its driver's seat, where
// the rain runs down the windscreen.
//
//   MainMenu                  Play, Options, Exit, links, the cross-promotion button
//   SelectMode                Off-road Rescue, City Rescue (lock mark, info), Trucks, back
//   OffRoadRescueSelectLevel  levels 1–16 with their lock marks
//   CityRescueSelectLevel     levels 17–31
//   SelectFinalControls       the final control choice that starts the chosen level
//   SelectTruck               the truck browser: five trucks, browse, buy, select, cash
//   Option                    sound, vibration, control scheme, graphics quality, language
//   ExitPanel, NotEnoghCoinsMsg, the "coming soon" notice, DailyRewradPanel, the privacy
//   notice and the loading overlay on top.
//
// Flow: Play → mode → level (its button chooses the level and opens the final control choice)
// → a control scheme, which starts the level 3.5 s later. Trucks are chosen from the mode
// panel; the select button stores the truck and goes back to the modes. Every label is
// translatable (the menu's strings table).

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/model_cache.h"
#include "engine/ui/button.h"
#include "game/cameras/CameraRot.h"
#include "game/cameras/PlayerFollowCamN.h"
#include "game/cameras/SmoothFollowMenu.h"
#include "game/localization/LanguageChanger.h"
#include "game/localization/MenuStrings.h"
#include "game/mechanics/NotEnoughMSgScript.h"
#include "game/menu/CrossPromoAnimScripttt.h"
#include "game/menu/DailyRewardCheck.h"
#include "game/menu/LevelUnlock.h"
#include "game/menu/MenuZZ.h"
#include "game/menu/MyMenu.h"
#include "game/menu/MySettingsController.h"
#include "game/menu/PrivacyPolicy.h"
#include "game/menu/SocialScripttt.h"
#include "game/menu/TruckRotation.h"
#include "scenes/builders/dialogues.h"
#include "scenes/builders/garage.h"
#include "scenes/builders/icons.h"
#include "scenes/builders/level_stars.h"
#include "scenes/builders/link_failure_notice.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/scene_strings.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

namespace {

using namespace ui;

LabelTexts L(std::string_view key) {
    return MenuLabel(key);
}

/// Everything the panels wire their buttons to.
struct Menu {
    MenuZZ* menu = nullptr;
    MyMenu* browser = nullptr;
    MySettingsController* settings = nullptr;
    LevelUnlock* locks = nullptr;
    LevelStartGuard* guard = nullptr;
    GameObject* canvas = nullptr;
    GameObject* finalControls = nullptr;
    GameObject* cashText = nullptr;
    /// The showcase camera: its pivot turner and the follow camera of the truck's views.
    CameraRot* showcase = nullptr;
    ShowcaseViews* views = nullptr;
};

/// A back button at the top left of a full-screen panel.
Button* BackButton(World& world, GameObject* panel) {
    return MakeButton(world, "BackBtn", panel, anchor::kTopLeft, {150, 62}, {100, -52}, L("back"),
                      colors::kNeutral, 26);
}

/// A panel's title in a bar at the top of the screen.
void TitleBar(World& world, GameObject* panel, const LabelTexts& title) {
    GameObject* bar = Panel(world, "TitleBar", panel, anchor::kTop, {560, 76}, {0, -52});
    Label(world, "Title", bar, anchor::kCenter, {540, 70}, {0, 0}, title, 44, colors::kText,
          TextAnchor::MiddleCenter, true);
}

/// A padlock mark: a dark veil with a yellow padlock icon. As a corner badge (a level button)
/// the veil is light and the padlock small in the top right corner, so the level's number stays
/// readable.
GameObject* LockMark(World& world, const std::string& name, GameObject* parent, Vector2 at,
                     Vector2 size, Vector2 position, bool blocksPointer, bool cornerBadge = false) {
    GameObject* lock = Element(world, name, parent, at, size, position);
    AddImage(lock, Color(0.02f, 0.03f, 0.05f, cornerBadge ? 0.45f : 0.62f), ButtonSprite())
        ->raycastTarget = blocksPointer;
    const float s = std::min(size.x, size.y) / 128.0f * (cornerBadge ? 0.42f : 1.0f);
    const Vector2 centre =
        cornerBadge ? Vector2(0.5f * size.x - 26.0f * s * 2.2f, 0.5f * size.y - 28.0f * s * 2.2f)
                    : Vector2::zero();
    icons::Add(world, lock, icons::kLock, {72 * s, 72 * s}, centre + Vector2(0, 4 * s),
               colors::kAccent);
    return lock;
}

/// A modal dialogue: a dimmer named `name` over everything, with a panel; returns the panel.
GameObject* Modal(World& world, GameObject* parent, const std::string& name, Vector2 size,
                  GameObject*& dialogue) {
    dialogue = Blocker(world, name, parent);
    GameObject* panel = Panel(world, "Box", dialogue, anchor::kCenter, size);
    GameObject* stripe =
        Element(world, "Stripe", panel, anchor::kTop, {size.x - 80.0f, 5.0f}, {0.0f, -10.0f});
    AddImage(stripe, colors::kAccent)->raycastTarget = false;
    return panel;
}

// ---- 3D showroom -------------------------------------------------------------------------------

// The showcase camera's start: its heading, the point it looks at in the pivot's frame, and its
// distance behind and height above that point.
constexpr float kShowcaseYaw = 22.0f;
const Vector3 kShowcaseLook{-3.9f, 2.0f, -1.6f};
constexpr float kShowcaseDistance = 16.7f;
constexpr float kShowcaseHeight = 2.0f;

/// The showroom's views of truck model `truckIndex`, in its body's frame: a close look at the
/// front corner, one low beside the front wheel back along the flank to the trailer, and the
/// driver's seat at the windscreen (where the rain runs).
VehicleViews ShowroomViews(int truckIndex) {
    const float s = TruckLookOf(truckIndex).scale;
    VehicleViews v;
    v.hood = Vector3(3.5f, 2.4f, 8.0f) * s;
    v.hoodEuler = {6.0f, -153.0f, 0.0f};
    v.side = Vector3(3.6f, 1.1f, 6.8f) * s;
    v.sideEuler = {-1.0f, -167.0f, 0.0f};
    const VehicleViews driving = TruckViews(truckIndex);
    v.seat = driving.seat;
    v.seatEuler = driving.seatEuler;
    return v;
}

/// The showroom's ground: the grass plain and the yard's pad.
const char* MenuGroundMesh() {
    MeshLibrary::GetOrCreate("menu_ground", [] { return MeshBuilder::Plane(300, 300, 4); });
    return "menu_ground";
}
const char* MenuYardMesh() {
    MeshLibrary::GetOrCreate("menu_yard", [] { return MeshBuilder::Plane(70, 60, 2); });
    return "menu_yard";
}

/// The trees round the yard that only the circling showcase sees (behind its start and on both
/// sides), as one mesh: looks only, no colliders, one draw, since nothing drives in the showroom.
const char* BackdropTreesMesh() {
    constexpr const char* kName = "menu_backdrop_trees";
    MeshLibrary::GetOrCreate(kName, [] {
        Mesh all;
        all.name = kName;
        int variant = 12;
        const auto add = [&](Vector3 at, float size) {
            const Mesh* tree = MeshLibrary::Find(models::Conifer(++variant));
            if (tree == nullptr)
                return;
            const float h = 5.4f * size;
            const Vector3 scale{0.75f * h, h, 0.75f * h};
            const Quaternion turn =
                Quaternion::Euler(0.0f, static_cast<float>((variant * 47) % 360), 0.0f);
            const int first = all.vertexCount();
            for (std::size_t v = 0; v < tree->vertices.size(); ++v) {
                const Vector3 p = tree->vertices[v];
                all.vertices.push_back(at +
                                       turn * Vector3(p.x * scale.x, p.y * scale.y, p.z * scale.z));
                if (v < tree->normals.size()) {
                    const Vector3 n = tree->normals[v];
                    all.normals.push_back(
                        (turn * Vector3(n.x / scale.x, n.y / scale.y, n.z / scale.z)).normalized());
                }
                if (v < tree->colors.size())
                    all.colors.push_back(tree->colors[v]);
                if (v < tree->uv.size())
                    all.uv.push_back(tree->uv[v]);
            }
            for (int index : tree->triangles)
                all.triangles.push_back(first + index);
        };
        for (int i = 0; i < 9; ++i) {
            const float x = -60.0f + 15.0f * static_cast<float>(i);
            add({x, 0.0f, -48.0f + 6.0f * terrain::Noise(x * 0.3f, 3.0f)},
                1.7f + 0.4f * terrain::Noise(x, 4.0f));
        }
        for (int i = 0; i < 10; ++i) {
            const float side = i < 5 ? -1.0f : 1.0f;
            const float z = -30.0f + 15.0f * static_cast<float>(i % 5);
            add({side * (54.0f + 5.0f * terrain::Noise(z * 0.3f, side)), 0.0f, z},
                1.7f + 0.4f * terrain::Noise(z, 5.0f + side));
        }
        all.RecalculateBounds();
        return all;
    });
    return kName;
}

void BuildShowroom(World& world, Menu& m) {
    RenderSettings::Reset();
    RenderSettings::skyColor = Color(0.60f, 0.74f, 0.88f, 1.0f);
    RenderSettings::ambientLight = Color(0.50f, 0.50f, 0.54f, 1.0f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = RenderSettings::skyColor;
    RenderSettings::fogStartDistance = 40.0f;
    RenderSettings::fogEndDistance = 0.0f;

    // The showcase camera circles the stage with the pivot "CarCamObj" (7.5° a second; a drag
    // on the screen turns it by hand and raises or lowers the view). It looks at a point beside
    // the stage, so the truck stands right of the main panel whichever way the view faces.
    GameObject* pivot =
        models::Pivot(world, "CarCamObj", nullptr, Vector3::zero(), {0.0f, kShowcaseYaw, 0.0f});
    GameObject* lookAt = models::Pivot(world, "ShowcaseLookAt", pivot->transform(), kShowcaseLook);
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    const Quaternion facing = Quaternion::Euler(0.0f, kShowcaseYaw, 0.0f);
    const Vector3 look = lookAt->transform()->position();
    cam->transform()->SetPosition(look - facing * Vector3::forward() * kShowcaseDistance +
                                  Vector3::up() * kShowcaseHeight);
    cam->transform()->LookAt(look);
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 200.0f;
    cam->AddComponent<AudioListener>();
    auto* follower = cam->AddComponent<SmoothFollowMenu>();
    follower->target = lookAt->transform();
    follower->distance = kShowcaseDistance;
    follower->height = kShowcaseHeight;
    follower->rotationDamping = 2.0f;
    follower->heightDamping = 2.0f;
    m.showcase = cam->AddComponent<CameraRot>();
    m.showcase->SmoothFollowCamera = follower;
    m.showcase->CarCamObj = pivot->transform();
    // A drag on the showroom (on no control) turns the showcase by hand.
    cam->AddComponent<ShowroomDrag>()->showcase = m.showcase;

    // The truck's own views (the truck panel's views button): the follow camera, resting until
    // a view is asked for; in the driver's seat the rain runs down the windscreen.
    auto* follow = cam->AddComponent<PlayerFollowCamN>();
    follow->RainCam = BuildRainCam(world, cam->transform());
    follow->PlayerHelmet = BuildHelmetVisor(world);
    m.views = world.CreateGameObject("ShowcaseViews")->AddComponent<ShowcaseViews>();
    m.views->follow = follow;
    m.views->showcase.emplace_back(follower);
    m.views->showcase.emplace_back(m.showcase);

    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles({42.0f, 30.0f, 0.0f});
    sun->AddComponent<Light>()->intensity = 1.05f;

    Material* yard = models::SharedMaterial("menu_yard", {0.92f, 0.91f, 0.88f, 1.0f},
                                            ShaderKind::Lit, "asphalt", {6.0f, 6.0f});
    Material* grass = models::SharedMaterial("menu_grass", {0.55f, 0.78f, 0.45f, 1.0f},
                                             ShaderKind::Lit, "grass", {20.0f, 20.0f});
    GameObject* ground = world.CreateGameObject("Ground");
    ground->AddComponent<MeshFilter>(MenuGroundMesh());
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(grass);
    GameObject* pad = world.CreateGameObject("Yard");
    pad->transform()->SetPosition({0.0f, 0.02f, 5.0f});
    pad->AddComponent<MeshFilter>(MenuYardMesh());
    pad->AddComponent<MeshRenderer>()->SetSharedMaterial(yard);

    // The stage: a turning disc with the five display models (the browser shows one).
    Material* stage = models::SharedMaterial("menu_stage", {0.22f, 0.25f, 0.30f, 1.0f});
    Material* rim = models::SharedMaterial("menu_stage_rim", {1.0f, 0.76f, 0.11f, 1.0f});
    models::Part(world, "StageRim", nullptr, models::UnitCylinder(), {0.0f, 0.15f, 0.0f},
                 {18.4f, 0.3f, 18.4f}, rim);
    models::Part(world, "Stage", nullptr, models::UnitCylinder(), {0.0f, 0.2f, 0.0f},
                 {17.6f, 0.4f, 17.6f}, stage);
    GameObject* turntable = models::Pivot(world, "Turntable", nullptr, {0.0f, 0.4f, 0.0f});
    m.views->showcase.emplace_back(turntable->AddComponent<TruckRotation>());
    Ref<GameObject>* slots[kTruckCount] = {&m.browser->truck1, &m.browser->truck2,
                                           &m.browser->truck3, &m.browser->truck4,
                                           &m.browser->truck5};
    for (int t = 0; t < kTruckCount; ++t) {
        GameObject* model = BuildTruckDisplayModel(world, t, "truck" + std::to_string(t + 1),
                                                   turntable->transform());
        // Centred on the disc: the rig's middle is about 1.3 m behind its origin.
        model->transform()->SetLocalPosition({0.0f, 0.0f, 1.3f * TruckLookOf(t).scale});
        model->SetActive(false);
        *slots[t] = model;
        Transform* body = model->transform()->Find("Truck");
        AddVehicleViews(world, body, ShowroomViews(t));
        m.views->models.emplace_back(model);
        m.views->bodies.emplace_back(body);
    }

    // A yard around it: a hall, containers, cones and trees.
    terrain::SolidBox(world, "Hall", {14.0f, 5.0f, 26.0f}, {30.0f, 10.0f, 14.0f},
                      {0.70f, 0.70f, 0.66f, 1.0f});
    terrain::SolidBox(world, "HallRoof", {14.0f, 10.3f, 26.0f}, {31.0f, 0.6f, 15.0f},
                      {0.30f, 0.36f, 0.46f, 1.0f});
    terrain::SolidBox(world, "HallDoor", {6.0f, 3.5f, 18.9f}, {8.0f, 7.0f, 0.3f},
                      {0.36f, 0.44f, 0.52f, 1.0f});
    // The containers stand right of the hall, in the open part of the view: anything left of
    // the stage would peek out at the screen edge behind the main panel.
    terrain::SolidBox(world, "Container1", {31.0f, 1.3f, 14.0f}, {6.0f, 2.6f, 2.5f},
                      {0.15f, 0.40f, 0.70f, 1.0f}, 10.0f);
    terrain::SolidBox(world, "Container2", {30.5f, 3.9f, 14.3f}, {6.0f, 2.6f, 2.5f},
                      {0.75f, 0.22f, 0.18f, 1.0f}, 6.0f);
    terrain::SolidBox(world, "Container3", {38.0f, 1.3f, 17.0f}, {6.0f, 2.6f, 2.5f},
                      {0.20f, 0.55f, 0.28f, 1.0f}, -30.0f);
    Material* cone = models::SharedMaterial("menu_cone", {1.0f, 0.45f, 0.08f, 1.0f});
    for (int i = 0; i < 6; ++i) {
        models::Part(world, "Cone" + std::to_string(i + 1), nullptr, models::UnitCone(),
                     {-11.0f + 4.4f * static_cast<float>(i), 0.0f, -10.5f}, {0.6f, 0.9f, 0.6f},
                     cone);
    }
    for (int i = 0; i < 12; ++i) {
        const float x = -60.0f + 11.0f * static_cast<float>(i);
        terrain::Tree(world, "Tree" + std::to_string(i + 1),
                      {x, 0.0f, 45.0f + 6.0f * terrain::Noise(x * 0.3f, 1.0f)},
                      1.8f + 0.4f * terrain::Noise(x, 2.0f));
    }
    // More trees round the yard, for the showcase's circle: behind its start and on both sides.
    models::Part(world, "BackdropTrees", nullptr, BackdropTreesMesh(), Vector3::zero(),
                 Vector3::one(), models::VertexColourMaterial());
}

// ---- Panels --------------------------------------------------------------------------------

void BuildMainPanel(World& world, Menu& m, GameObject* screen) {
    GameObject* main = Stretched(world, "MainMenu", screen);
    m.menu->MainMenu = main;
    GameObject* column = Panel(world, "MainColumn", main, anchor::kLeft, {420, 584}, {250, 16});
    PlainLabel(world, "GameName", column, anchor::kCenter, {400, 110}, {0, 214}, "KESTREL", 84,
               colors::kAccent, TextAnchor::MiddleCenter, true);
    GameObject* stripe = Element(world, "Stripe", column, anchor::kCenter, {240, 6}, {0, 162});
    AddImage(stripe, colors::kAccent)->raycastTarget = false;

    OnClick(MakeButton(world, "PlayBtn", column, anchor::kCenter, {340, 92}, {0, 84}, L("play"),
                       colors::kPrimary, 42),
            m.menu, "PlayBtn_Click");
    Button* options = MakeButton(world, "OptionsBtn", column, anchor::kCenter, {340, 74}, {0, -18},
                                 L("options"), colors::kNeutral, 30);
    OnClickShow(options, main, false);
    OnClickShow(options, m.menu->Option, true);
    OnClick(options, m.settings, "Settings_Click");
    OnClick(MakeButton(world, "ExitBtn", column, anchor::kCenter, {340, 74}, {0, -104}, L("exit"),
                       colors::kDanger, 30),
            m.menu, "ExitBtnClick");

    // The maker's links.
    GameObject* links = world.CreateGameObject("SocialLinks", column->transform());
    links->AddComponent<RectTransform>()->StretchToParent();
    auto* social = links->AddComponent<SocialScripttt>();
    struct Link {
        const char* name;
        const char* label;
        const char* handler;
        Vector2 at;
    };
    // Rating opens the store's page on Android and the review prompt on iOS, the developer's
    // other games are a store page on Android only: elsewhere those buttons would do nothing,
    // so they are not shown there and the others take their places.
    const RuntimePlatform platform = Application::platform();
    const bool phone =
        platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    const Link linkButtons[] = {
        {"RateUsBtn", "rate_us", "RateUsBtn_Click", {}},
        {"MoreGamesBtn", "more_games", "MoreGamesBtn_Click", {}},
        {"LikeUsBtn", "like_us", "FBLikeBtn_Click", {}},
        {"WebsiteBtn", "website", "WebsiteBtn_Click", {}},
    };
    const bool shown[] = {phone, platform == RuntimePlatform::Android, true, true};
    int place = 0;
    for (int i = 0; i < 4; ++i) {
        const Link& l = linkButtons[i];
        const Vector2 at{place % 2 == 0 ? -86.0f : 86.0f, -188.0f - 56.0f * (place / 2)};
        Button* b = MakeButton(world, l.name, links, anchor::kCenter, {164, 50}, at, L(l.label),
                               colors::kPanelLight, 18);
        OnClick(b, social, l.handler);
        if (shown[i])
            ++place;
        else
            b->gameObject()->SetActive(false);
    }
    Button* privacy =
        MakeButton(world, "PrivacyPolicyBtn", main, anchor::kBottomLeft, {200, 40}, {140, 34},
                   L("privacy_policy"), Color(0.08f, 0.11f, 0.17f, 0.7f), 16);
    OnClick(privacy, social, "PrivacyPolicyBtn_Click");

    // The cross-promotion button: shows promoted game A and B in turn.
    GameObject* promo =
        Element(world, "CrossPromoBtn", main, anchor::kBottomRight, {124, 124}, {-112, 120});
    Image* promoImage = AddImage(promo, Color::white(), PromoSpriteA());
    auto* promoButton = promo->AddComponent<Button>();
    promoButton->targetGraphic = promoImage;
    promo->AddComponent<Animator>();
    auto* cross = promo->AddComponent<CrossPromoAnimScripttt>();
    cross->GameA_Sprite = PromoSpriteA();
    cross->GameB_Sprite = PromoSpriteB();
    // Under the button, clear of the screen's edge.
    Label(world, "CrossPromoCaption", main, anchor::kBottomRight, {200, 36}, {-112, 38},
          L("more_games"), 20, colors::kText, TextAnchor::MiddleCenter, true);
}

void BuildModePanel(World& world, Menu& m, GameObject* screen) {
    GameObject* panel = Stretched(world, "SelectMode", screen);
    m.menu->SelectMode = panel;
    TitleBar(world, panel, L("select_mode"));
    OnClick(BackButton(world, panel), m.menu, "PlayBackBtn_Click");

    auto card = [&](const char* name, const char* label, const char* levels, Vector2 at,
                    Color color, const char* handler) {
        Button* b =
            MakeButton(world, name, panel, anchor::kCenter, {400, 250}, at, L(label), color, 40);
        // The label sits in the upper part, the level range under it.
        auto* rt = b->gameObject()
                       ->transform()
                       ->Find("Label")
                       ->gameObject()
                       ->GetComponent<RectTransform>();
        rt->SetOffsetMin({10.0f, 60.0f});
        PlainLabel(world, "Levels", b->gameObject(), anchor::kBottom, {360, 50}, {0, 50}, levels,
                   28, colors::kTextDim);
        OnClick(b, m.menu, handler);
        return b;
    };
    card("OffRoadRescueBtn", "offroad_rescue", "1 – 16", {-230, 10},
         Color(0.20f, 0.47f, 0.26f, 1.0f), "OffRoadRescueBtn_Click");
    card("CityRescueBtn", "city_rescue", "17 – 31", {230, 10}, Color(0.17f, 0.36f, 0.62f, 1.0f),
         "CityRescueBtn_Click");
    // Shown over the City Rescue button until level 17 is cleared; it lets the pointer through
    // (the button itself opens its panel once level 16 is cleared).
    m.locks->LockCityRescueMode =
        LockMark(world, "LockCityRescueMode", panel, anchor::kCenter, {400, 250}, {230, 10}, false);

    OnClick(MakePlainButton(world, "ModeInfoBtn", panel, anchor::kCenter, {64, 64}, {455, 150}, "i",
                            colors::kInfo, 36, CircleSprite()),
            m.menu, "modeinfo");
    Text* info = Label(world, "modeinfotext", panel, anchor::kCenter, {900, 48}, {0, -150},
                       L("mode_info"), 26, colors::kText);
    info->gameObject()->SetActive(false);
    m.menu->modeinfotext = info->gameObject();

    Button* trucks = MakeButton(world, "TrucksBtn", panel, anchor::kCenter, {320, 76}, {0, -240},
                                SceneStrings::Get("choose_truck"), colors::kAccent, 32);
    trucks->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>()->color =
        colors::kTextDark;
    OnClickShow(trucks, panel, false);
    OnClickShow(trucks, m.menu->SelectTruck, true);
    panel->SetActive(false);
}

void BuildLevelPanel(World& world, Menu& m, GameObject* screen, const char* name, const char* title,
                     int firstLevel, int lastLevel, const char* back) {
    GameObject* panel = Stretched(world, name, screen);
    TitleBar(world, panel, L(title));
    OnClick(BackButton(world, panel), m.menu, back);
    Ref<GameObject>* lockSlots[32] = {};
    LevelUnlock& u = *m.locks;
    Ref<GameObject>* all[] = {nullptr,        nullptr,        &u.LockLevel2,  &u.LockLevel3,
                              &u.LockLevel4,  &u.LockLevel5,  &u.LockLevel6,  &u.LockLevel7,
                              &u.LockLevel8,  &u.LockLevel9,  &u.LockLevel10, &u.LockLevel11,
                              &u.LockLevel12, &u.LockLevel13, &u.LockLevel14, &u.LockLevel15,
                              &u.LockLevel16, &u.LockLevel17, nullptr,        &u.LockLevel19,
                              &u.LockLevel20, &u.LockLevel21, &u.LockLevel22, &u.LockLevel23,
                              &u.LockLevel24, &u.LockLevel25, &u.LockLevel26, &u.LockLevel27,
                              &u.LockLevel28, &u.LockLevel29, &u.LockLevel30, &u.LockLevel31};
    for (int i = 0; i < 32; ++i)
        lockSlots[i] = all[i];

    GameObject* grid = Element(world, "LevelGrid", panel, anchor::kCenter, {1080, 300}, {0, 0});
    const LabelTexts levelWord = L("level_n");
    for (int level = firstLevel; level <= lastLevel; ++level) {
        const int k = level - firstLevel;
        const Vector2 at{-455.0f + 130.0f * static_cast<float>(k % 8),
                         75.0f - 150.0f * static_cast<float>(k / 8)};
        const std::string n = std::to_string(level);
        Button* b = MakePlainButton(world, "LevelBtn" + n, grid, anchor::kCenter, {120, 128}, at, n,
                                    Color(0.22f, 0.31f, 0.45f, 1.0f), 50);
        auto* numberRt = b->gameObject()
                             ->transform()
                             ->Find("Label")
                             ->gameObject()
                             ->GetComponent<RectTransform>();
        numberRt->SetOffsetMin({6.0f, 30.0f});
        numberRt->SetOffsetMax({-6.0f, -26.0f});
        // The best stars won on the level, across the top.
        auto* best = b->gameObject()->AddComponent<LevelStars>();
        best->level = level;
        for (int i = 0; i < 3; ++i) {
            GameObject* star =
                Element(world, "BestStar" + std::to_string(i + 1), b->gameObject(), anchor::kTop,
                        {24, 24}, {-26.0f + 26.0f * static_cast<float>(i), -16});
            Image* image = AddImage(star, best->dim, StarSprite());
            image->raycastTarget = false;
            (i == 0 ? best->star1 : i == 1 ? best->star2 : best->star3) = image;
        }
        const OwnedLabelTexts word = WithNumber(levelWord, level);
        // "Level n" in small type under the number.
        Label(world, "LevelWord", b->gameObject(), anchor::kBottom, {116, 30}, {0, 22}, word.view(),
              17, colors::kTextDim);
        OnClick(b, m.menu, "LevelClick_" + n);
        OnClickInt(b, m.guard, "OpenLevel", level);
        // The lock mark, over the button (a sibling, so a press on it reaches no button).
        if (Ref<GameObject>* slot = lockSlots[level]) {
            *slot =
                LockMark(world, "LockLevel" + n, grid, anchor::kCenter, {120, 128}, at, true, true);
        }
    }
    if (firstLevel == 1)
        m.menu->OffRoadRescueSelectLevel = panel;
    else
        m.menu->CityRescueSelectLevel = panel;
    panel->SetActive(false);
}

void BuildFinalControls(World& world, Menu& m, GameObject* screen) {
    GameObject* dialogue = nullptr;
    GameObject* box = Modal(world, screen, "SelectFinalControls", {940, 400}, dialogue);
    Label(world, "Title", box, anchor::kCenter, {800, 64}, {0, 140}, L("select_controls"), 42,
          colors::kText, TextAnchor::MiddleCenter, true);
    struct Choice {
        const char* name;
        const char* label;
        const char* handler;
    };
    const Choice choices[] = {
        {"FinalSteeringBtn", "steering", "SelFinalSteeringControls"},
        {"FinalTouchBtn", "buttons", "SelFinalTouchControls"},
        {"FinalTiltBtn", "tilt", "SelFinalTiltControls"},
        {"FinalKeyboardBtn", "keyboard", "SelFinalKeyboardControls"},
    };
    for (int i = 0; i < 4; ++i) {
        Button* b = MakeButton(world, choices[i].name, box, anchor::kCenter, {200, 200},
                               {-330.0f + 220.0f * static_cast<float>(i), -40.0f},
                               L(choices[i].label), colors::kNeutral, 26);
        OnClick(b, m.menu, choices[i].handler);
        if (i == 3)
            b->gameObject()->AddComponent<DesktopOnly>();
    }
    OnClickShow(MakePlainButton(world, "CloseBtn", box, anchor::kTopRight, {60, 60}, {-30, -30},
                                "X", colors::kDanger, 28, CircleSprite()),
                dialogue, false);
    dialogue->SetActive(false);
    m.finalControls = dialogue;
    m.guard->startPanel = dialogue;

    GameObject* notice = nullptr;
    GameObject* noticeBox = Modal(world, screen, "LevelNotBuiltNotice", {620, 300}, notice);
    Label(world, "Title", noticeBox, anchor::kCenter, {560, 60}, {0, 90},
          SceneStrings::Get("coming_soon"), 42, colors::kAccent, TextAnchor::MiddleCenter, true);
    Label(world, "Text", noticeBox, anchor::kCenter, {560, 60}, {0, 15},
          SceneStrings::Get("level_not_built"), 26);
    OnClick(MakeButton(world, "NoticeOkBtn", noticeBox, anchor::kCenter, {200, 68}, {0, -90},
                       SceneStrings::Get("ok"), colors::kPrimary, 28),
            m.guard, "CloseNotice");
    notice->SetActive(false);
    m.guard->notBuiltNotice = notice;
}

void BuildTruckPanel(World& world, Menu& m, GameObject* screen) {
    GameObject* panel = Stretched(world, "SelectTruck", screen);
    m.menu->SelectTruck = panel;
    TitleBar(world, panel, L("select_truck"));
    Button* back = BackButton(world, panel);
    OnClick(back, m.browser, "BackButtonClick");
    OnClick(back, m.menu, "TruckSelect_Back");

    GameObject* plate = Panel(world, "NamePlate", panel, anchor::kTop, {360, 56}, {0, -130},
                              Color(0.05f, 0.07f, 0.11f, 0.75f));
    Text* name = PlainLabel(world, "TruckName", plate, anchor::kCenter, {340, 50}, {0, 0}, "", 32,
                            colors::kAccent, TextAnchor::MiddleCenter, true);
    auto* namer = plate->AddComponent<TruckNameLabel>();
    namer->browser = m.browser;
    namer->nameText = name;

    Button* prev = MakePlainButton(world, "prevBtn", panel, anchor::kCenter, {96, 140}, {-570, 0},
                                   "<", colors::kNeutral, 64);
    Button* next = MakePlainButton(world, "nextBtn", panel, anchor::kCenter, {96, 140}, {570, 0},
                                   ">", colors::kNeutral, 64);
    m.browser->prevBtn = prev;
    m.browser->nextBtn = next;

    m.browser->Lock = LockMark(world, "Lock", panel, anchor::kCenter, {150, 150}, {0, 30}, false);

    // The price tag with the buy button: shown only while the truck on display is not owned,
    // so the buy button never charges for an owned truck.
    GameObject* tag = Panel(world, "PricesTagObjj", panel, anchor::kBottom, {460, 96}, {0, 80},
                            Color(0.05f, 0.07f, 0.11f, 0.85f));
    GameObject* coin = Element(world, "Coin", tag, anchor::kLeft, {40, 40}, {40, 0});
    AddImage(coin, colors::kAccent, CircleSprite())->raycastTarget = false;
    m.browser->TruckPrices =
        PlainLabel(world, "TruckPrices", tag, anchor::kLeft, {170, 60}, {150, 0}, "", 36,
                   colors::kText, TextAnchor::MiddleLeft, true);
    Button* buy = MakeButton(world, "UnLockCarBtn", tag, anchor::kRight, {190, 72}, {-108, 0},
                             L("buy"), colors::kPrimary, 32);
    OnClick(buy, m.menu, "UnLockCar2_Click");
    m.menu->UnLockCarBtn = buy->gameObject();
    m.browser->PricesTagObjj = tag;

    Button* select = MakeButton(world, "TruckSelectBtn", panel, anchor::kBottom, {300, 84}, {0, 80},
                                L("select"), colors::kPrimary, 36);
    OnClick(select, m.browser, "Play");
    OnClick(select, m.menu, "TruckSelect_Back");
    m.browser->TruckSelectBtn = select->gameObject();

    // Browsing: the browser moves, the menu clicks, and the buy button is offered again (its
    // price tag decides whether it shows).
    OnClick(prev, m.browser, "PreviousTruck_Select");
    OnClick(prev, m.menu, "PreviousTruck_Select");
    OnClickShow(prev, buy->gameObject(), true);
    OnClick(next, m.browser, "NextTruck_Select");
    OnClick(next, m.menu, "NextTruck_Select");
    OnClickShow(next, buy->gameObject(), true);

    // The garage panel of an owned truck.
    GameObject* garage = Panel(world, "customizationPanel", panel, anchor::kRight, {250, 150},
                               {-170, -170}, Color(0.05f, 0.07f, 0.11f, 0.8f));
    Label(world, "GarageTitle", garage, anchor::kCenter, {230, 50}, {0, 35}, L("garage"), 30,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    Label(world, "OwnedText", garage, anchor::kCenter, {230, 44}, {0, -25},
          SceneStrings::Get("owned"), 24, colors::kText);
    m.browser->customizationPanel = garage;

    GameObject* message = nullptr;
    // The message goes by itself half a second after it shows: no button to close it.
    GameObject* messageBox = Modal(world, panel, "NotEnoghCoinsMsg", {560, 150}, message);
    Label(world, "Text", messageBox, anchor::kCenter, {520, 70}, {0, 0}, L("not_enough_coins"), 34,
          colors::kText, TextAnchor::MiddleCenter, true);
    message->AddComponent<NotEnoughMSgScript>();
    message->SetActive(false);
    m.menu->NotEnoghCoinsMsg = message;
    panel->SetActive(false);
}

/// One settings row: its title on the left; returns the row to put its choices in.
GameObject* SettingsRow(World& world, GameObject* box, const char* name, const char* title,
                        float y) {
    GameObject* row = Element(world, name, box, anchor::kCenter, {880, 80}, {0, y});
    Label(world, "RowTitle", row, anchor::kLeft, {220, 60}, {130, 0}, L(title), 28,
          colors::kTextDim, TextAnchor::MiddleLeft, true);
    return row;
}

Image* ChooserTile(World& world, GameObject* row, const char* name, const char* label, float x,
                   Vector2 size, Object* target, const char* method, int value) {
    GameObject* tile = Element(world, name, row, anchor::kLeft, size, {x, 0});
    Image* image = AddTileImage(tile, NotChosenSprite());
    auto* button = tile->AddComponent<Button>();
    button->targetGraphic = image;
    if (method)
        OnClickInt(button, target, method, value);
    Text* text = AddText(Stretched(world, "Label", tile), L(label).english, 18, colors::kText,
                         TextAnchor::MiddleCenter, true);
    Localize(text, L(label));
    return image;
}

void BuildOptionsPanel(World& world, Menu& m, GameObject* screen) {
    GameObject* panel = Stretched(world, "Option", screen);
    m.menu->Option = panel;
    OnClick(BackButton(world, panel), m.menu, "OptionBackBtn_Click");
    GameObject* box = Panel(world, "OptionBox", panel, anchor::kCenter, {920, 600}, {0, -20});
    Label(world, "Title", box, anchor::kCenter, {600, 60}, {0, 255}, L("settings"), 44,
          colors::kText, TextAnchor::MiddleCenter, true);

    // Sound and vibration: an on and an off button in one place; the menu shows one of them.
    auto toggle = [&](const char* rowName, const char* title, float y, const char* onName,
                      const char* offName, const char* handler, Ref<GameObject>& onField,
                      Ref<GameObject>& offField) {
        GameObject* row = SettingsRow(world, box, rowName, title, y);
        Button* on = MakeButton(world, onName, row, anchor::kLeft, {190, 62}, {370, 0}, L("on"),
                                colors::kPrimary, 26);
        Button* off = MakeButton(world, offName, row, anchor::kLeft, {190, 62}, {370, 0}, L("off"),
                                 Color(0.35f, 0.37f, 0.42f, 1.0f), 26);
        OnClick(on, m.menu, handler);
        OnClick(off, m.menu, handler);
        onField = on->gameObject();
        offField = off->gameObject();
    };
    toggle("SoundRow", "sound", 175, "SondONBtn", "SondOffBtn", "SoundBtn_Click", m.menu->SondONBtn,
           m.menu->SondOffBtn);
    toggle("VibrationRow", "vibration", 95, "VibrationONBtn", "VibrationOffBtn",
           "VibrationBtn_Click", m.menu->VibrationONBtn, m.menu->VibrationOffBtn);

    // Control scheme: the menu stores it, the settings controller moves the highlight.
    GameObject* controls = SettingsRow(world, box, "ControlsRow", "controls", 5);
    struct Scheme {
        const char* name;
        const char* label;
        const char* store;
    };
    const Scheme schemes[5] = {{"steeringImage", "steering", "SelSteeringControls"},
                               {"touchImage", "buttons", "SelTouchControls"},
                               {"tiltImage", "tilt", "SelTiltControls"},
                               {"joyStickImage", "joystick", "SelJoyStickControls"},
                               {"keyBoardImage", "keyboard", "SelKeyboardControls"}};
    Ref<Image>* images[5] = {&m.settings->steeringImage, &m.settings->touchImage,
                             &m.settings->tiltImage, &m.settings->joyStickImage,
                             &m.settings->keyBoardImage};
    for (int c = 0; c < 5; ++c) {
        Image* tile = ChooserTile(world, controls, schemes[c].name, schemes[c].label,
                                  320.0f + 122.0f * static_cast<float>(c), {114, 72}, m.settings,
                                  "SettingControlsSel", c);
        OnClick(tile->gameObject()->GetComponent<Button>(), m.menu, schemes[c].store);
        *images[c] = tile;
    }
    m.settings->Keyboard = m.settings->keyBoardImage->gameObject();
    m.settings->SelcetorSprite = ChosenSprite();
    m.settings->UN_SelcetorSprite = NotChosenSprite();

    GameObject* quality = SettingsRow(world, box, "GraphicsRow", "graphics", -85);
    const char* qualityNames[3] = {"LowSettings_Image", "MediumSettings_Image",
                                   "HighSettings_Image"};
    const char* qualityLabels[3] = {"low", "medium", "high"};
    Ref<Image>* qualityImages[3] = {&m.settings->LowSettings_Image,
                                    &m.settings->MediumSettings_Image,
                                    &m.settings->HighSettings_Image};
    for (int q = 0; q < 3; ++q) {
        *qualityImages[q] = ChooserTile(world, quality, qualityNames[q], qualityLabels[q],
                                        345.0f + 172.0f * static_cast<float>(q), {160, 64},
                                        m.settings, "QualitySettingsSelector", q);
    }

    // Language: previous / the language's own name / next; every step applies at once.
    GameObject* language = SettingsRow(world, box, "LanguageRow", "language", -175);
    auto* changer = language->AddComponent<LanguageChanger>();
    Button* prevLang = MakePlainButton(world, "prevBtn", language, anchor::kLeft, {66, 62},
                                       {300, 0}, "<", colors::kNeutral, 34);
    Button* nextLang = MakePlainButton(world, "nextBtn", language, anchor::kLeft, {66, 62},
                                       {690, 0}, ">", colors::kNeutral, 34);
    OnClick(prevLang, changer, "PeviousLang");
    OnClick(nextLang, changer, "NextLang");
    changer->prevBtn = prevLang;
    changer->nextBtn = nextLang;
    GameObject* nameBox = Panel(world, "LanguageName", language, anchor::kLeft, {300, 62}, {495, 0},
                                colors::kPanelLight);
    const LabelTexts& names = MenuStrings::LanguageNames();
    for (int i = 0; i < 7; ++i) {
        Text* t =
            PlainLabel(world, "Lang" + std::to_string(i), nameBox, anchor::kCenter, {290, 56},
                       {0, 0}, names.In(i), 28, colors::kText, TextAnchor::MiddleCenter, true);
        t->gameObject()->SetActive(false);
        changer->langs.emplace_back(t->gameObject());
    }
    panel->SetActive(false);
}

void BuildExitPanel(World& world, Menu& m, GameObject* screen) {
    GameObject* dialogue = nullptr;
    GameObject* box = Modal(world, screen, "ExitPanel", {600, 300}, dialogue);
    Label(world, "Question", box, anchor::kCenter, {560, 80}, {0, 55}, L("exit_question"), 34,
          colors::kText, TextAnchor::MiddleCenter, true);
    OnClick(MakeButton(world, "ExitYesBtn", box, anchor::kCenter, {200, 70}, {-115, -70}, L("yes"),
                       colors::kDanger, 30),
            m.menu, "ExitYesClick");
    OnClick(MakeButton(world, "ExitNoBtn", box, anchor::kCenter, {200, 70}, {115, -70}, L("no"),
                       colors::kNeutral, 30),
            m.menu, "ExitNoClick");
    dialogue->SetActive(false);
    m.menu->ExitPanel = dialogue;
}

void BuildDailyReward(World& world, GameObject* screen) {
    GameObject* panel = nullptr;
    GameObject* box = Modal(world, screen, "DailyRewradPanel", {1210, 640}, panel);
    auto* daily = world.CreateGameObject("DailyReward")->AddComponent<DailyRewardCheck>();
    daily->DailyRewradPanel = panel;
    Label(world, "Title", box, anchor::kCenter, {700, 64}, {0, 268}, L("daily_reward"), 46,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    GameObject* cashCoin = Element(world, "Coin", box, anchor::kCenter, {34, 34}, {-545, 268});
    AddImage(cashCoin, colors::kAccent, CircleSprite())->raycastTarget = false;
    Text* cash = PlainLabel(world, "ScoreText", box, anchor::kCenter, {200, 50}, {-420, 268}, "0",
                            30, colors::kText, TextAnchor::MiddleLeft, true);
    cash->gameObject()->AddComponent<CashLabel>();
    daily->ScoreText = cash;
    OnClick(MakePlainButton(world, "DailyCloseBtn", box, anchor::kCenter, {60, 60}, {560, 268}, "X",
                            colors::kDanger, 28, CircleSprite()),
            daily, "DailyReward_Cancel_Btn_Click");

    // Ten days in two rows; a cell shows the cash a claim on that day adds.
    const LabelTexts dayWord = L("day_n");
    for (int d = 0; d < 10; ++d) {
        const Vector2 at{-460.0f + 230.0f * static_cast<float>(d % 5), d < 5 ? 110.0f : -110.0f};
        GameObject* cell = Panel(world, "DayCell" + std::to_string(d + 1), box, anchor::kCenter,
                                 {200, 190}, at, colors::kCard);
        const OwnedLabelTexts word = WithNumber(dayWord, d + 1);
        Label(world, "Day", cell, anchor::kTop, {190, 44}, {0, -30}, word.view(), 26,
              colors::kTextDim, TextAnchor::MiddleCenter, true);
        GameObject* coin = Element(world, "Coin", cell, anchor::kCenter, {46, 46}, {0, -5});
        AddImage(coin, colors::kAccent, CircleSprite())->raycastTarget = false;
        PlainLabel(world, "Amount", cell, anchor::kBottom, {190, 50}, {0, 36},
                   "+" + std::to_string(2 * DailyRewardCheck::RewardAmount(d)), 32, colors::kText,
                   TextAnchor::MiddleCenter, true);
    }
    GameObject* selector =
        Element(world, "selector", box, anchor::kCenter, {222, 212}, {-460.0f, 110.0f});
    Image* frame = AddTileImage(selector, FrameSprite());
    frame->color = colors::kAccent;
    frame->raycastTarget = false;
    daily->selector = selector->GetComponent<RectTransform>();
    OnClick(MakeButton(world, "ClaimBtn", box, anchor::kCenter, {300, 76}, {0, -262}, L("claim"),
                       colors::kPrimary, 34),
            daily, "DailyReward_Claim_Btn_Click");
    panel->SetActive(false);
}

void BuildPrivacyNotice(World& world, GameObject* screen) {
    GameObject* dialogue = nullptr;
    GameObject* box = Modal(world, screen, "privacyPolicyDialogue", {720, 360}, dialogue);
    auto* privacy = world.CreateGameObject("PrivacyPolicy")->AddComponent<PrivacyPolicy>();
    privacy->privacyPolicyDialogue = dialogue;
    Label(world, "Title", box, anchor::kCenter, {660, 60}, {0, 120}, L("privacy_policy"), 40,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    Text* text = Label(world, "Text", box, anchor::kCenter, {640, 100}, {0, 30},
                       L("privacy_notice"), 28, colors::kText);
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    OnClick(MakeButton(world, "ShowPrivacyBtn", box, anchor::kCenter, {280, 70}, {-160, -100},
                       L("privacy_policy"), colors::kNeutral, 24),
            privacy, "ShowPrivacyClicked");
    OnClick(MakeButton(world, "AgreeBtn", box, anchor::kCenter, {280, 70}, {160, -100}, L("agree"),
                       colors::kPrimary, 30),
            privacy, "AgreeBtnClicked");
    dialogue->SetActive(false);
}

}  // namespace

void PrepareScene01() {
    // In the order the showroom makes them: the stage's cylinder comes before the trucks' files,
    // so the files' meshes are named as when the menu is built without this.
    MenuGroundMesh();
    MenuYardMesh();
    models::UnitCylinder();
    for (int t = 0; t < kTruckCount; ++t)
        ModelCache::Get(TruckModelName(t));
    BackdropTreesMesh();
}

void BuildScene01(World& world) {
    RegisterTextures();
    Menu m;

    // The menu's behaviours first: the panels below fill in their fields.
    GameObject* menuObject = world.CreateGameObject("MenuManager");
    auto* click = menuObject->AddComponent<AudioSource>();
    click->playOnAwake = false;
    m.menu = menuObject->AddComponent<MenuZZ>();
    m.menu->btn_click = AudioClip::Named("button_click");
    m.browser = world.CreateGameObject("TruckBrowser")->AddComponent<MyMenu>();
    m.menu->myMenuScript = m.browser;
    m.settings = world.CreateGameObject("SettingsController")->AddComponent<MySettingsController>();
    m.locks = world.CreateGameObject("LevelUnlock")->AddComponent<LevelUnlock>();
    m.guard = world.CreateGameObject("LevelStartGuard")->AddComponent<LevelStartGuard>();

    GameObject* music = world.CreateGameObject("BackgroundMusic");
    auto* musicSource = music->AddComponent<AudioSource>();
    musicSource->clip = AudioClip::Named("menu_music");
    musicSource->loop = true;
    musicSource->volume = 0.6f;
    musicSource->playOnAwake = true;
    m.menu->BackgroundMusic = music;

    BuildShowroom(world, m);

    m.canvas = MakeCanvas(world, "MenuCanvas");
    GameObject* screen = Stretched(world, "Screen", m.canvas);
    // Panels that other panels' buttons open are made first, so the buttons can point at them.
    BuildOptionsPanel(world, m, screen);
    BuildTruckPanel(world, m, screen);
    // The truck's views, stepped from the truck panel.
    m.views->panel = m.menu->SelectTruck;
    OnClick(
        MakeButton(world, "TruckViewsBtn", m.menu->SelectTruck.get(), anchor::kBottomLeft,
                   {190, 72}, {165, 80}, SceneStrings::Get("truck_views"), colors::kNeutral, 28),
        m.views, "Next");
    BuildMainPanel(world, m, screen);
    BuildModePanel(world, m, screen);
    BuildLevelPanel(world, m, screen, "OffRoadRescueSelectLevel", "offroad_rescue", 1, 16,
                    "OffRoadRescueBackBtn_Click");
    BuildLevelPanel(world, m, screen, "CityRescueSelectLevel", "city_rescue", 17, 31,
                    "CityRescueBackBtn_Click");

    // The balance, over every panel.
    GameObject* badge = Panel(world, "CashBadge", screen, anchor::kTopRight, {230, 58}, {-135, -50},
                              Color(0.05f, 0.07f, 0.11f, 0.85f));
    GameObject* coin = Element(world, "Coin", badge, anchor::kLeft, {36, 36}, {32, 0});
    AddImage(coin, colors::kAccent, CircleSprite())->raycastTarget = false;
    Text* cash = PlainLabel(world, "ScoreText", badge, anchor::kLeft, {160, 50}, {135, 0}, "0", 32,
                            colors::kText, TextAnchor::MiddleLeft, true);
    cash->gameObject()->AddComponent<CashLabel>();
    m.menu->ScoreText = cash;

    BuildFinalControls(world, m, screen);
    BuildGarage(world, *m.browser, screen);
    BuildExitPanel(world, m, screen);
    BuildDailyReward(world, screen);
    BuildPrivacyNotice(world, screen);
    // A link the platform cannot open says so in one line, over everything.
    GameObject* notice = Panel(world, "LinkFailureNotice", screen, anchor::kBottom, {1000, 48},
                               {0, 90}, Color(0.05f, 0.07f, 0.11f, 0.96f));
    notice->GetComponent<Image>()->raycastTarget = false;
    Text* noticeText = PlainLabel(world, "LinkFailureText", notice, anchor::kCenter, {980, 44},
                                  {0, 0}, "", 20, colors::kText);
    auto* linkNotice = world.CreateGameObject("LinkFailureWatch", screen->transform())
                           ->AddComponent<LinkFailureNotice>();
    linkNotice->panel = notice;
    linkNotice->label = noticeText;
    GameObject* loading = BuildLoadingOverlay(world, screen, "LoadingPanel");
    loading->SetActive(false);
    m.menu->LoadingPanel = loading;
}

}  // namespace kestrel::scenes
