/*
 * Builds the truck garage of the menu and puts the saved paint and number plate on a truck rig.
 * BuildGarage first makes the stage with its trucks and camera, then the shop pages, then the
 * not-enough-cash message, and last the door that swaps the truck panel and showroom camera for
 * the garage's. Buttons reach the shop components through handler names given as strings, and the
 * page builders share the list, cash text and message through one struct. AttachSavedLook draws
 * the plate as a UI element, which PlateOnScreen lays over the trailer's plate mount every frame.
 */
#include "scenes/builders/garage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "game/garage/AirIntakeUpgradeCarScript.h"
#include "game/garage/BrakeUpgradeCarScript.h"
#include "game/garage/CameraRotScript.h"
#include "game/garage/CarChange.h"
#include "game/garage/CarCustomization.h"
#include "game/garage/ExhaustUpgradeCarScript.h"
#include "game/garage/GarageStore.h"
#include "game/garage/GetSetCarColor.h"
#include "game/garage/GetSetPlateNumber.h"
#include "game/garage/NumberPlateCus.h"
#include "game/garage/SuspensionCustomization.h"
#include "game/garage/UpgradeCarScript.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MyMenu.h"
#include "game/mission/PlayerPrefManager.h"
#include "scenes/builders/models.h"
#include "scenes/builders/scene_strings.h"
#include "scenes/builders/terrain.h"
#include "scenes/builders/truck.h"
#include "scenes/builders/ui_kit.h"
#include "vehicle/car_controller.h"
#include "vehicle/chase_camera.h"

namespace kestrel::scenes {

namespace {

using namespace ui;

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr ::MenuLabel kLabels[] = {
    {"paint", {"Paint", "喷漆", "Lackierung", "Pintura", "Peinture", "पेंट", "塗装"}},
    {"number_plate", {"Number Plate", "车牌", "Kennzeichen", "Matrícula", "Plaque", "नंबर प्लेट",
                      "ナンバー"}},
    {"suspension", {"Suspension", "悬挂", "Federung", "Suspensión", "Suspension", "सस्पेंशन",
                    "サスペンション"}},
    {"camber", {"Camber", "车轮外倾", "Sturz", "Caída", "Carrossage", "कैम्बर", "キャンバー"}},
    {"engine", {"Engine", "引擎", "Motor", "Motor", "Moteur", "इंजन", "エンジン"}},
    {"exhaust", {"Exhaust", "排气", "Auspuff", "Escape", "Échappement", "एग्ज़ॉस्ट", "マフラー"}},
    {"brakes", {"Brakes", "刹车", "Bremsen", "Frenos", "Freins", "ब्रेक", "ブレーキ"}},
    {"air_intake", {"Air Intake", "进气", "Ansaugung", "Admisión", "Admission", "एयर इनटेक",
                    "吸気"}},
    {"buy_500", {"Buy  500", "购买  500", "Kaufen  500", "Comprar  500", "Acheter  500",
                 "खरीदें  500", "購入  500"}},
    {"install", {"Install", "安装", "Einbauen", "Instalar", "Installer", "लगाएँ", "取り付け"}},
    {"installed", {"Installed", "已安装", "Eingebaut", "Instalado", "Installé", "लगा हुआ",
                   "取り付け済み"}},
    {"view_plate", {"View", "查看", "Ansehen", "Ver", "Voir", "देखें", "見る"}},
    {"front", {"Front", "前", "Vorne", "Delantera", "Avant", "आगे", "フロント"}},
    {"rear", {"Rear", "后", "Hinten", "Trasera", "Arrière", "पीछे", "リア"}},
    {"discard", {"Discard", "放弃", "Verwerfen", "Descartar", "Annuler", "छोड़ें", "破棄"}},
    {"unsaved", {"Buy these changes for 500?", "花 500 购买这些改动？",
                 "Diese Änderungen für 500 kaufen?", "¿Comprar estos cambios por 500?",
                 "Acheter ces réglages pour 500 ?", "ये बदलाव 500 में खरीदें?",
                 "この変更を500で購入しますか？"}},
    {"plate_text", {"Plate text", "车牌文字", "Kennzeichentext", "Texto de la matrícula",
                    "Texte de la plaque", "प्लेट का पाठ", "ナンバーの文字"}},
    {"drag_hint", {"Drag to look around", "拖动以环视", "Ziehen zum Umsehen",
                   "Arrastra para mirar", "Faites glisser pour regarder", "घुमाने के लिए खींचें",
                   "ドラッグで見回す"}},
};
// clang-format on

LabelTexts G(std::string_view key) {
    // The first match wins, so a key in this table hides a menu string with the same key.
    for (const ::MenuLabel& l : kLabels) {
        if (l.key == key)
            return l.texts;
    }
    return ui::MenuLabel(key);  // the menu's own strings (buy, back, garage, ...)
}

// Skips kLabels and asks the menu's strings directly. G falls back to the same strings, but would
// return this table's text if a key were in both.
LabelTexts M(std::string_view key) {
    return ui::MenuLabel(key);
}

// ---- Plate styles ---------------------------------------------------------------------------

struct PlateLook {
    // Fills whatever the border and the band leave free, so it must contrast with the font colour
    // at the same index in NumberPlateCus::kFontColors.
    Color32 background;
    Color32 border;
    /// A band at the left edge (the country band of a plate); alpha 0 for none.
    Color32 band;
};

// Backgrounds chosen for the fixed font colours of the twelve styles.
constexpr std::array<PlateLook, GarageStore::kChoices> kPlateLooks{{
    {{246, 246, 240, 255}, {13, 37, 91, 255}, {13, 37, 91, 255}},     // navy text
    {{255, 206, 30, 255}, {20, 20, 20, 255}, {0, 0, 0, 0}},           // black on yellow
    {{250, 250, 250, 255}, {20, 20, 20, 255}, {0, 0, 0, 0}},          // black on white
    {{200, 204, 210, 255}, {60, 60, 60, 255}, {0, 0, 0, 0}},          // black on silver
    {{255, 255, 255, 255}, {0, 38, 159, 255}, {0, 38, 159, 255}},     // blue band
    {{22, 48, 120, 255}, {240, 240, 240, 255}, {0, 0, 0, 0}},         // white on blue
    {{250, 150, 40, 255}, {30, 30, 30, 255}, {0, 0, 0, 0}},           // black on orange
    {{24, 24, 26, 255}, {220, 220, 220, 255}, {0, 0, 0, 0}},          // white on black
    {{246, 232, 200, 255}, {82, 0, 0, 255}, {82, 0, 0, 255}},         // dark red on cream
    {{22, 110, 60, 255}, {240, 240, 240, 255}, {0, 0, 0, 0}},         // white on green
    {{180, 30, 36, 255}, {250, 250, 250, 255}, {0, 0, 0, 0}},         // white on red
    {{96, 48, 140, 255}, {240, 240, 240, 255}, {240, 200, 40, 255}},  // white on purple
}};

// Four to one, the same shape as the 120 by 30 and 320 by 80 plate elements, so the border comes
// out equally thick on all sides there.
constexpr int kPlateTexW = 128;
constexpr int kPlateTexH = 32;

// The generators in PlateStyles call this for the texels of a plate. The tests run in order of
// priority: border, then band, then background.
Color32 PlatePixel(const PlateLook& look, int x, int y, int w, int h) {
    const int border = 2;
    // The border comes first, so it runs unbroken around the band. On a 128 by 32 plate it takes x
    // 0, 1, 126 and 127, and y 0, 1, 30 and 31.
    if (x < border || y < border || x >= w - border || y >= h - border)
        return look.border;
    // The border already has x 0 and 1, so the band fills x 2 to 13, twelve texels. Looks with a
    // band alpha of 0 skip this and show their background there.
    if (look.band.a > 0 && x < 14)
        return look.band;
    return look.background;
}

// Only the starting size: PlateOnScreen works out a new one from the camera before it shows the
// plate.
constexpr float kPlateUiW = 120.0f;
constexpr float kPlateUiH = 30.0f;

/// A plate picture (style 0) with its text, as a UI element under `parent`.
Image* PlateElement(World& world, const std::string& name, GameObject* parent, Vector2 at,
                    Vector2 size, Vector2 position, int fontSize, Text*& text) {
    // The picture is the return value and its text comes back through `text`, because callers go
    // on to recolour, resize or register each of them.
    GameObject* plate = Element(world, name, parent, at, size, position);
    Image* image = AddImage(plate, Color::white(), PlateStyles()[0]);
    GameObject* label = Stretched(world, "PlateText", plate);
    // Moves the left edge of the text area in by 8% of the plate's width, 25.6 on the 320 wide
    // preview, so the centred text sits further right, away from the band.
    label->GetComponent<RectTransform>()->SetOffsetMin({size.x * 0.08f, 0.0f});
    text =
        AddText(label, GarageStore::kDefaultPlateText, fontSize,
                Color(13 / 255.0f, 37 / 255.0f, 91 / 255.0f, 1.0f), TextAnchor::MiddleCenter, true);
    // Plain text: whatever the player typed is drawn as typed, smaller when it is long.
    text->supportRichText = false;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 6;
    // The upper limit is the size asked for, so the fitting can only shrink the text: on the large
    // preview it stays between 6 and 44.
    text->resizeTextMaxSize = fontSize;
    // The plate can be a button, as in the style grid, so a press has to land on the picture and
    // not on the text lying over it.
    text->raycastTarget = false;
    return image;
}

// ---- Small scene behaviours of the garage ----------------------------------------------------

/// The showroom model of a truck in the menu: shows the truck's stored paint (when it parses)
/// whenever it is shown and when the garage closes.
class ShowroomPaint : public Behaviour {
    KESTREL_COMPONENT(ShowroomPaint)
public:
    ShowroomPaint() = default;
    ShowroomPaint(const ShowroomPaint&) = default;

    // Index of the truck, from 0. It picks the stored colour: truck 2 reads the key "DClrCar2".
    int truck = 0;
    // Filled from PaintParts by BuildGarage. Empty references are skipped when painting.
    std::vector<Ref<Renderer>> parts;

    void OnEnable() override { Apply(); }
    void Apply() {
        Color c;
        // When the stored text does not parse, the model keeps the colours it has at that moment.
        if (!GarageStore::ParseStoredColor(
                PlayerPrefs::GetString("DClrCar" + std::to_string(truck)), c))
            return;
        // Unlike the trucks in BuildPaintPage, these parts are not joined to one material here, so
        // each of them is painted in turn.
        for (const auto& p : parts) {
            if (p)
                p->material()->color = c;
        }
    }
    void Reflect(Reflector& r) override {
        Behaviour::Reflect(r);
        KESTREL_FIELD(truck);
        KESTREL_FIELD(parts);
        KESTREL_METHOD(Apply);
    }
};

/// The garage stage: shows the rig of the truck on display and keeps the plate-view pose in
/// front of its plate.
class GarageStage : public Behaviour {
    KESTREL_COMPONENT(GarageStage)
public:
    GarageStage() = default;
    GarageStage(const GarageStage&) = default;

    Ref<MyMenu> browser;
    // Must hold five entries: once the index has passed its range check, LateUpdate names the
    // entries 0 to 4 outright.
    std::vector<Ref<GameObject>> rigs;
    // Runs parallel to `rigs`: entry t is the plate mount of truck t, and may be empty.
    std::vector<Ref<Transform>> plateMounts;
    // The same object as the orbit's NumberPlateViewCamPos, so moving it here moves the plate view
    // that the orbit holds.
    Ref<Transform> platePose;

    void LateUpdate() override {
        const int t = GarageStore::TruckOnDisplay(browser);
        // An index outside the list changes nothing: the truck shown last and its plate pose stay
        // as they are.
        if (t < 0 || t >= static_cast<int>(rigs.size()))
            return;
        // Comes before the mount is looked at, so the truck on display changes even if it has no
        // plate mount.
        MenuObjects::ShowOnly({&rigs[0], &rigs[1], &rigs[2], &rigs[3], &rigs[4]}, t);
        Transform* mount = plateMounts[static_cast<std::size_t>(t)].get();
        if (!mount || !platePose)
            return;
        // In front of the plate, looking a little to its side so the plate stands left of
        // the page on the right.
        const Vector3 look = mount->position() - mount->right() * 1.1f;
        // For a mount at the origin facing +z, `look` is (-1.1, 0, 0) and `eye` is (-1.1, 0.5,
        // 4.2). The view then runs along -z and slightly down, which puts +x on its left, and so
        // the plate, 1.1 to that side of the aim point, stands left of the middle.
        const Vector3 eye = look + mount->forward() * 4.2f + Vector3(0.0f, 0.5f, 0.0f);
        platePose->SetPosition(eye);
        platePose->SetRotation(Quaternion::LookRotation(look - eye));
    }
    void Reflect(Reflector& r) override {
        Behaviour::Reflect(r);
        KESTREL_FIELD(browser);
        KESTREL_FIELD(rigs);
        KESTREL_FIELD(plateMounts);
        KESTREL_FIELD(platePose);
    }
};

/// Opens and closes the garage: the truck panel gives way to the garage panel, and the
/// showroom camera to the garage camera.
class GarageDoor : public Behaviour {
    KESTREL_COMPONENT(GarageDoor)
public:
    GarageDoor() = default;
    GarageDoor(const GarageDoor&) = default;

    // The parent of the browser's customizationPanel. It is empty when the menu has no such panel,
    // and BuildGarage then makes no button for Open.
    Ref<GameObject> truckPanel;
    Ref<GameObject> garagePanel;
    Ref<GameObject> shopList;
    // BuildGarage looks this up by its MainCamera tag. The garage camera carries the same tag, so
    // the two must take turns.
    Ref<Camera> showroomCamera;
    Ref<Camera> garageCamera;
    Ref<CameraRotScript> orbit;
    Ref<ChaseCamera> follow;
    std::vector<Ref<ShowroomPaint>> showroom;

    // The list is shown explicitly because opening a page hides it; the garage therefore starts at
    // the list whatever was shown last.
    void Open() {
        MenuObjects::SetShown(truckPanel, false);
        MenuObjects::SetShown(garagePanel, true);
        MenuObjects::SetShown(shopList, true);
        // The old camera goes off before the new one comes on. Both are tagged MainCamera, and
        // with both enabled Camera::main(), which PlateOnScreen relies on, could give the wrong
        // one.
        if (showroomCamera)
            showroomCamera->SetEnabled(false);
        if (garageCamera)
            garageCamera->SetEnabled(true);
        if (orbit)
            orbit->GarageClick();
        if (follow)
            follow->Snap();
    }
    // Undoes Open step by step, again with one camera off before the other comes on.
    void Close() {
        MenuObjects::SetShown(garagePanel, false);
        MenuObjects::SetShown(truckPanel, true);
        if (garageCamera)
            garageCamera->SetEnabled(false);
        if (showroomCamera)
            showroomCamera->SetEnabled(true);
        if (orbit)
            orbit->GarageBackclick();
        // A showroom model that stayed active while the garage was open gets no OnEnable on the
        // way back, so without this a colour stored in the meantime would not show.
        for (const auto& s : showroom) {
            if (s)
                s->Apply();
        }
    }
    void Reflect(Reflector& r) override {
        Behaviour::Reflect(r);
        KESTREL_FIELD(truckPanel);
        KESTREL_FIELD(garagePanel);
        KESTREL_FIELD(shopList);
        KESTREL_FIELD(showroomCamera);
        KESTREL_FIELD(garageCamera);
        KESTREL_FIELD(orbit);
        KESTREL_FIELD(follow);
        KESTREL_FIELD(showroom);
        // The buttons find these two methods by name, so renaming one means changing the string
        // given to OnClick in BuildGarage as well.
        KESTREL_METHOD(Open);
        KESTREL_METHOD(Close);
    }
};

// ---- Building helpers ------------------------------------------------------------------------

/// A hold button: `down` on press, `up` on release.
Button* HoldButton(World& world, const std::string& name, GameObject* parent, Vector2 at,
                   Vector2 size, Vector2 position, std::string_view label, Object* target,
                   const char* down, const char* up) {
    Button* b = MakePlainButton(world, name, parent, at, size, position, label, colors::kNeutral,
                                34, CircleSprite());
    // Press and release go through an event trigger instead of a click, so the target learns of
    // both ends of the hold. `down` and `up` must be method names that the target's class
    // reflects.
    auto* trigger = b->gameObject()->AddComponent<EventTrigger>();
    trigger->Add(EventTriggerType::PointerDown, PersistentCall(target, down));
    trigger->Add(EventTriggerType::PointerUp, PersistentCall(target, up));
    return b;
}

/// A horizontal slider from `min` to `max` calling `handler` with its value.
Slider* MakeSlider(World& world, const std::string& name, GameObject* parent, Vector2 position,
                   float min, float max, Object* target, const char* handler) {
    GameObject* track = Element(world, name, parent, anchor::kCenter, {300, 22}, position);
    AddImage(track, colors::kCard, ButtonSprite());
    GameObject* fill = Stretched(world, "Fill", track);
    // The fill and the handle let pointer rays through, so a press or drag on them still reaches
    // the track, which carries the Slider.
    AddImage(fill, colors::kAccent, ButtonSprite())->raycastTarget = false;
    GameObject* handle = Element(world, "Handle", track, anchor::kCenter, {30, 40});
    AddImage(handle, Color::white(), CircleSprite())->raycastTarget = false;
    auto* slider = track->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->SetMaxValue(max);
    slider->SetMinValue(min);
    // Added after the limits are set, so a value clamped to the new range cannot call the handler
    // while the page is still being built.
    slider->onValueChanged.AddPersistentListener(PersistentCall(target, handler));
    return slider;
}

/// A shop page: a full-screen object holding a box at the right with its title and a back
/// button at the top left. Returns the box; `page` is the full-screen object.
GameObject* ShopPage(World& world, GameObject* garage, const std::string& name,
                     const LabelTexts& title, Vector2 boxSize, GameObject*& page, Button*& back) {
    // The page fills the garage panel and the box hangs from its right edge. The box's centre lies
    // half its width plus 30 to the left of that edge, so the margin is 30 whatever the width: a
    // box 430 wide sits at -245.
    page = Stretched(world, name, garage);
    GameObject* box =
        Panel(world, name + "Box", page, anchor::kRight, boxSize, {-boxSize.x * 0.5f - 30.0f, -20});
    Label(world, "Title", box, anchor::kTop, {boxSize.x - 40.0f, 56}, {0, -40}, title, 36,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    back = MakeButton(world, name + "BackBtn", page, anchor::kTopLeft, {150, 62}, {100, -52},
                      M("back"), colors::kNeutral, 26);
    // Hidden before the caller adds the controls and the shop's wiring; a button in the shop list
    // shows it later.
    page->SetActive(false);
    return box;
}

/// Back from a page: the page hides and the shop list shows again.
void BackToList(Button* back, GameObject* page, GameObject* list) {
    // Callers add the shop's own back handler before calling this, so that handler comes ahead of
    // hiding the page in the button's list of calls.
    OnClickShow(back, page, false);
    OnClickShow(back, list, true);
}

/// Paint parts of a rig or a showroom model: the cab, the bonnet and the trailer bed.
std::vector<Renderer*> PaintParts(Transform* truck, Transform* trailer) {
    // A null truck or trailer, or a missing node, just yields fewer parts. A node that is found
    // must carry a Renderer, because AttachSavedLook uses the entries without testing them.
    std::vector<Renderer*> parts;
    // The order matters to BuildPaintPage, which gives the first part's material to the rest: the
    // cab's if there is a cab, else the bonnet's, else the bed's.
    for (const char* name : {"Cab", "Bonnet"}) {
        if (Transform* t = truck ? truck->Find(name) : nullptr)
            parts.push_back(t->gameObject()->GetComponent<Renderer>());
    }
    if (Transform* t = trailer ? trailer->Find("Bed") : nullptr)
        parts.push_back(t->gameObject()->GetComponent<Renderer>());
    return parts;
}

// The position is the link between the pieces: entry k fills the shop's wantedColor field k + 1
// and belongs to the button "ColorBtn" with that number.
const Color kPalette[12] = {
    {0.93f, 0.11f, 0.14f, 1.0f}, {0.98f, 0.55f, 0.05f, 1.0f}, {1.0f, 0.84f, 0.0f, 1.0f},
    {0.45f, 0.78f, 0.18f, 1.0f}, {0.05f, 0.55f, 0.30f, 1.0f}, {0.0f, 0.70f, 0.80f, 1.0f},
    {0.10f, 0.35f, 0.85f, 1.0f}, {0.20f, 0.16f, 0.55f, 1.0f}, {0.62f, 0.20f, 0.70f, 1.0f},
    {0.95f, 0.45f, 0.65f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {0.12f, 0.12f, 0.14f, 1.0f},
};

// The stage lies 400 units from the world's origin. The garage camera sees no further than 120, so
// nothing near the origin appears behind the trucks.
constexpr Vector3 kStageAt{0.0f, 0.0f, -400.0f};

// Plain pointers to objects the world has created, collected by BuildStage and read by the page
// builders and the door. The struct itself lives only while the garage is being built.
struct Stage {
    std::array<TruckRig, kTruckCount> rigs;
    Camera* camera = nullptr;
    ChaseCamera* follow = nullptr;
    CameraRotScript* orbit = nullptr;
    CarChange* cameraRig = nullptr;
};

Stage BuildStage(World& world, MyMenu& browser) {
    Stage st;
    const Color floor{0.32f, 0.34f, 0.37f, 1.0f};
    const Color wall{0.78f, 0.78f, 0.74f, 1.0f};
    const Vector3 s = kStageAt;
    // The floor box is 0.5 thick and centred 0.25 below the stage point, so its top lies at height
    // 0. The walls are 9 high and centred at 4.5, so they rise from exactly there.
    terrain::SolidBox(world, "GarageFloor", s + Vector3(0, -0.25f, 0), {44, 0.5f, 44}, floor);
    terrain::SolidBox(world, "GarageWallBack", s + Vector3(0, 4.5f, 22), {44, 9, 0.6f}, wall);
    terrain::SolidBox(world, "GarageWallFront", s + Vector3(0, 4.5f, -22), {44, 9, 0.6f}, wall);
    terrain::SolidBox(world, "GarageWallLeft", s + Vector3(-22, 4.5f, 0), {0.6f, 9, 44}, wall);
    terrain::SolidBox(world, "GarageWallRight", s + Vector3(22, 4.5f, 0), {0.6f, 9, 44}, wall);
    Material* stripe = models::SharedMaterial("garage_stripe", {1.0f, 0.76f, 0.11f, 1.0f});
    Material* lamp = models::SharedMaterial("garage_lamp", {1.0f, 0.98f, 0.9f, 1.0f});
    // All eight lamps share this material, so the glow is set once for the lot.
    lamp->emissionColor = Color(0.9f, 0.88f, 0.8f, 1.0f);
    // The dark disc made next is raised 0.01 more, so the two tops do not coincide and flicker,
    // and it is narrower, so this one shows around it as a rim.
    models::Part(world, "GarageTurntable", nullptr, models::UnitCylinder(),
                 s + Vector3(0, 0.02f, 0), {17.0f, 0.04f, 17.0f}, stripe);
    models::Part(world, "GarageTurntableTop", nullptr, models::UnitCylinder(),
                 s + Vector3(0, 0.03f, 0), {16.2f, 0.04f, 16.2f},
                 models::SharedMaterial("garage_turntable", {0.22f, 0.25f, 0.30f, 1.0f}));
    for (int i = 0; i < 4; ++i) {
        // Gives x -15, -5, 5 and 15, evenly spread about the middle of the 44 wide wall.
        const float x = -15.0f + 10.0f * static_cast<float>(i);
        models::Box(world, "GarageLampBack" + std::to_string(i + 1), nullptr,
                    s + Vector3(x, 7.5f, 21.6f), {5.0f, 0.4f, 0.2f}, lamp);
        models::Box(world, "GarageLampFront" + std::to_string(i + 1), nullptr,
                    s + Vector3(x, 7.5f, -21.6f), {5.0f, 0.4f, 0.2f}, lamp);
    }

    // The five trucks, all standing on the turntable; only the one on display is active.
    int shown = PlayerPrefManager::GetTruckSelection();
    // The stored selection can be a truck the garage does not sell. The stage then starts with
    // truck 0 instead of an empty turntable.
    if (!GarageStore::IsShopTruck(shown))
        shown = 0;
    for (int t = 0; t < kTruckCount; ++t) {
        // The truck's place moves along z with its scale: at a scale of 1.5 it stands 5.1 from the
        // stage point instead of 3.4.
        const float scale = TruckLookOf(t).scale;
        TruckRig rig = BuildTruckRig(world, t, "GarageTruck" + std::to_string(t),
                                     s + Vector3(0.0f, 0.0f, 3.4f * scale), 0.0f);
        // The garage shows what the shops set, not the mission's selected truck.
        for (auto* look : rig.root->GetComponentsInChildren<GetSetCarColor>(true))
            look->SetEnabled(false);
        for (auto* plate : rig.root->GetComponentsInChildren<GetSetPlateNumber>(true))
            plate->SetEnabled(false);
        // Only the starting state; from then on GarageStage switches the rigs as the player
        // browses.
        rig.root->SetActive(t == shown);
        st.rigs[static_cast<std::size_t>(t)] = rig;
    }
    (void)browser;

    // The camera rig: the buttons turn it, a drag turns the pivot, the follow camera chases
    // the pivot.
    GameObject* rigObject =
        models::Pivot(world, "GarageCameraRig", nullptr, s + Vector3(0.0f, 1.6f, 0.0f));
    GameObject* pivot =
        models::Pivot(world, "CarCamObj", rigObject->transform(), Vector3::zero(), {0, 145, 0});
    // The follow camera chases a point beside the pivot, so the truck stands left of the
    // pages on the right however the view is turned.
    GameObject* lookAt = models::Pivot(world, "GarageLookAt", pivot->transform(), {3.5f, 0, 0});
    GameObject* cam = world.CreateGameObject("GarageCamera");
    // PlateOnScreen projects through Camera::main(), so this camera needs the tag for the plates
    // to appear in the garage.
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(s + Vector3(8, 4, -10));
    st.camera = cam->AddComponent<Camera>();
    st.camera->fieldOfView = 50.0f;
    st.camera->farClipPlane = 120.0f;
    // Stays off until GarageDoor::Open, so the menu goes on using the showroom camera.
    st.camera->SetEnabled(false);
    st.follow = cam->AddComponent<ChaseCamera>();
    st.follow->target = lookAt->transform();
    // The chased point turns in a circle of 3.5 about the middle of the room, so the camera stands
    // at most about 20 from the middle. The inner faces of the walls are 21.7 away, so the view
    // stays inside. Keep this in mind when changing the distance, the offset or the room.
    st.follow->distance = 16.5f;
    st.follow->height = 1.0f;
    st.follow->lookAtHeight = 0.2f;
    st.follow->groundClearance = 0.6f;
    st.follow->minDistance = 6.0f;
    st.follow->SetEnabled(false);
    // The two turns are kept on separate objects, the buttons on the outer rig and the drag on the
    // pivot inside it, so they add up instead of overwriting each other.
    st.cameraRig = rigObject->AddComponent<CarChange>();
    st.cameraRig->TargetFollowSrcipt = st.follow;
    st.orbit = cam->AddComponent<CameraRotScript>();
    st.orbit->SmoothFollowCamera = st.follow;
    st.orbit->CarCamObj = pivot;
    GameObject* pose = world.CreateGameObject("NumberPlateViewCamPos");
    st.orbit->NumberPlateViewCamPos = pose;

    auto* stage = world.CreateGameObject("GarageStage")->AddComponent<GarageStage>();
    stage->browser = &browser;
    for (const TruckRig& rig : st.rigs) {
        stage->rigs.emplace_back(rig.root);
        stage->plateMounts.emplace_back(rig.plateMount);
    }
    stage->platePose = pose->transform();
    return st;
}

// What the page builders have in common. BuildGarage must set the cash text and the list before it
// calls them.
struct Shared {
    MyMenu* browser = nullptr;
    // Stays null if the screen has no "CashBadge/ScoreText".
    Text* cash = nullptr;
    // Still null while the pages are built, because the message is made after them. The shops
    // therefore copy a null at first, and BuildGarage fills in the real object at the end.
    GameObject* notEnough = nullptr;
    GameObject* list = nullptr;
    GameObject* garage = nullptr;
};

void BuildPaintPage(World& world, Shared& sh, const Stage& st) {
    GameObject* page = nullptr;
    Button* back = nullptr;
    GameObject* box = ShopPage(world, sh.garage, "PaintPage", G("paint"), {430, 520}, page, back);
    auto* shop = page->AddComponent<CarCustomization>();
    shop->MenuScScript = sh.browser;
    shop->ScoreText = sh.cash;
    shop->NotEnoughCoinsMsg = sh.notEnough;
    // The shop has numbered fields, not arrays. These tables of pointers let one loop fill them,
    // with entry k standing for the field numbered k + 1.
    Color* wanted[12] = {&shop->wantedColor1,  &shop->wantedColor2,  &shop->wantedColor3,
                         &shop->wantedColor4,  &shop->wantedColor5,  &shop->wantedColor6,
                         &shop->wantedColor7,  &shop->wantedColor8,  &shop->wantedColor9,
                         &shop->wantedColor10, &shop->wantedColor11, &shop->wantedColor12};
    Ref<Image>* images[12] = {&shop->ButtonImage_1,  &shop->ButtonImage_2,  &shop->ButtonImage_3,
                              &shop->ButtonImage_4,  &shop->ButtonImage_5,  &shop->ButtonImage_6,
                              &shop->ButtonImage_7,  &shop->ButtonImage_8,  &shop->ButtonImage_9,
                              &shop->ButtonImage_10, &shop->ButtonImage_11, &shop->ButtonImage_12};
    for (int k = 0; k < 12; ++k) {
        *wanted[k] = kPalette[k];
        // Four columns and three rows, 90 apart: k = 0 lands at (-135, 110), k = 5 at (-45, 20)
        // and k = 11 at (135, -70).
        const Vector2 at{-135.0f + 90.0f * static_cast<float>(k % 4),
                         110.0f - 90.0f * static_cast<float>(k / 4)};
        // Made before the swatch and 8 wider, so it shows as a rim of 4 around it. It takes no
        // presses, which leaves them to the button.
        GameObject* ring =
            Element(world, "ColorRing" + std::to_string(k + 1), box, anchor::kCenter, {82, 82}, at);
        AddImage(ring, colors::kTextDim, CircleSprite())->raycastTarget = false;
        GameObject* swatch =
            Element(world, "ColorBtn" + std::to_string(k + 1), box, anchor::kCenter, {74, 74}, at);
        Image* image = AddImage(swatch, Color::white(), CircleSprite());
        auto* button = swatch->AddComponent<Button>();
        button->targetGraphic = image;
        OnClick(button, shop, "ColorChangeBtnClick_" + std::to_string(k + 1));
        *images[k] = image;
    }
    // The paint parts of a garage truck share one material: painting the cab paints them all,
    // so each truck has a single body part here.
    Ref<Renderer>* bodies[kTruckCount] = {&shop->CarBody_1, &shop->CarBody_2, &shop->CarBody_3,
                                          &shop->CarBody_4, &shop->CarBody_5};
    // Entry t of the body table belongs to truck t. The rigs come in the same order from
    // BuildStage.
    for (int t = 0; t < kTruckCount; ++t) {
        const TruckRig& rig = st.rigs[static_cast<std::size_t>(t)];
        std::vector<Renderer*> parts = PaintParts(rig.truck->transform(), rig.trailer->transform());
        // A truck without any paint part leaves its CarBody field empty.
        if (parts.empty())
            continue;
        Material* paint = parts[0]->material();
        for (std::size_t i = 1; i < parts.size(); ++i)
            parts[i]->SetSharedMaterial(paint);
        *bodies[t] = parts[0];
    }
    Button* buy = MakeButton(world, "ColorBuyBtn", box, anchor::kBottom, {260, 70}, {0, 60},
                             G("buy_500"), colors::kPrimary, 30);
    OnClick(buy, shop, "CarColorBuyBtn_Click");
    // Hidden at first and handed to the shop as PurchaseBtn; nothing in this builder shows it
    // again.
    buy->gameObject()->SetActive(false);
    shop->PurchaseBtn = buy->gameObject();
    OnClick(back, shop, "ColorBackBtn_Click");
    BackToList(back, page, sh.list);
}

void BuildPlatePage(World& world, Shared& sh, const Stage& st, NumberPlateCus*& out) {
    GameObject* page = nullptr;
    Button* back = nullptr;
    GameObject* box =
        ShopPage(world, sh.garage, "NumberPlatePage", G("number_plate"), {470, 600}, page, back);
    auto* shop = page->AddComponent<NumberPlateCus>();
    // BuildGarage needs the shop itself afterwards, to give it to the camera orbit and to set its
    // message.
    out = shop;
    shop->MenuScScript = sh.browser;
    shop->ScoreText = sh.cash;
    shop->NotEnoughCoinsMsg = sh.notEnough;
    shop->NumberPlate = PlateStyles();
    Text* previewText = nullptr;
    shop->NumberUIImage = PlateElement(world, "NumberUIImage", box, anchor::kTop, {320, 80},
                                       {0, -125}, 44, previewText);
    shop->NPText = previewText;
    // The large preview shows the typed text too.
    shop->BtnsNumberPTxt.emplace_back(previewText);

    // The text field.
    Label(world, "PlateTextLabel", box, anchor::kTop, {400, 30}, {0, -190}, G("plate_text"), 20,
          colors::kTextDim);
    GameObject* field = Element(world, "PlateTextField", box, anchor::kTop, {300, 56}, {-50, -235});
    Image* fieldImage = AddImage(field, Color(0.95f, 0.96f, 0.98f, 1.0f), ButtonSprite());
    GameObject* fieldTextObject = Stretched(world, "Text", field);
    fieldTextObject->GetComponent<RectTransform>()->SetOffsetMin({14, 0});
    Text* fieldText =
        AddText(fieldTextObject, "", 28, colors::kTextDark, TextAnchor::MiddleLeft, true);
    fieldText->supportRichText = false;
    // A press on the text has to fall through to the field's picture, which is the graphic the
    // InputField reacts to.
    fieldText->raycastTarget = false;
    auto* input = field->AddComponent<InputField>();
    input->targetGraphic = fieldImage;
    input->textComponent = fieldText;
    input->SetCharacterLimit(GarageStore::kPlateTextLimit);
    input->onValueChanged.AddPersistentListener(PersistentCall(shop, "NumberP_TextChanged"));
    shop->EnterNPText = input;
    OnClick(MakeButton(world, "ViewPlateBtn", box, anchor::kTop, {110, 56}, {160, -235},
                       G("view_plate"), colors::kInfo, 24),
            shop, "NumberP_View");

    // The twelve styles, each showing the plate text.
    for (int k = 0; k < 12; ++k) {
        // Four columns 100 apart and three rows 52 apart: k = 0 lands at (-150, -10), k = 7 at
        // (150, -62) and k = 11 at (150, -114).
        const Vector2 at{-150.0f + 100.0f * static_cast<float>(k % 4),
                         -10.0f - 52.0f * static_cast<float>(k / 4)};
        Text* styleText = nullptr;
        Image* style = PlateElement(world, "PlateStyleBtn" + std::to_string(k + 1), box,
                                    anchor::kCenter, {92, 40}, at, 14, styleText);
        // PlateElement starts out with style 0, so the picture is replaced here. Picture, font
        // colour and handler number must all come from the same k.
        style->sprite = PlateStyles()[static_cast<std::size_t>(k)];
        Color font;
        // The font colours are written in the same text form as stored paint, so one parser reads
        // both. The result is not tested here, so the table may hold only texts that parse.
        GarageStore::ParseStoredColor(NumberPlateCus::kFontColors[k], font);
        styleText->color = font;
        auto* button = style->gameObject()->AddComponent<Button>();
        button->targetGraphic = style;
        OnClick(button, shop, "NumberP_ChangeBtnClick_" + std::to_string(k + 1));
        // The large preview went in first and has entry 0, so the text of style k is entry k + 1,
        // and the list ends with 13 entries.
        shop->BtnsNumberPTxt.emplace_back(styleText);
    }
    // Both lists are filled in one pass and in truck order, so the same index gives the picture
    // and the text of one truck.
    for (const TruckRig& rig : st.rigs) {
        shop->CarNumberP.emplace_back(rig.plate);
        shop->CarNumberPTxt.emplace_back(rig.plateText);
    }
    Button* buy = MakeButton(world, "PlateBuyBtn", box, anchor::kBottom, {260, 70}, {0, 55},
                             G("buy_500"), colors::kPrimary, 30);
    OnClick(buy, shop, "NumberPlateBuyBtn_Click");
    buy->gameObject()->SetActive(false);
    shop->PurchaseBtn = buy->gameObject();
    OnClick(back, shop, "NumberPlateBackBtn_Click");
    BackToList(back, page, sh.list);
}

/// A buy-or-discard prompt over a page's box.
GameObject* Prompt(World& world, GameObject* box, const std::string& name, Object* shop,
                   const char* discard) {
    // Both callers make the prompt after the other controls of the box, so that it lies on top of
    // them.
    GameObject* prompt = Panel(world, name, box, anchor::kCenter, {400, 200}, {0, -20},
                               Color(0.05f, 0.07f, 0.11f, 0.97f));
    Label(world, "Question", prompt, anchor::kCenter, {380, 60}, {0, 45}, G("unsaved"), 24,
          colors::kText, TextAnchor::MiddleCenter, true);
    // The suspension and camber prompts buy through the same handler, since one shop serves both
    // pages; only the discard handler differs.
    OnClick(MakeButton(world, name + "BuyBtn", prompt, anchor::kCenter, {170, 62}, {-95, -45},
                       M("buy"), colors::kPrimary, 26),
            shop, "Buy_SuspensionBtn_Click");
    OnClick(MakeButton(world, name + "DiscardBtn", prompt, anchor::kCenter, {170, 62}, {95, -45},
                       G("discard"), colors::kDanger, 26),
            shop, discard);
    prompt->SetActive(false);
    return prompt;
}

void BuildSuspensionPages(World& world, Shared& sh, const Stage& st, Button* open,
                          Button* openCamber) {
    // One shop component serves the suspension and the camber page. It sits on an object above
    // both pages, which stays active while they are hidden, so the shop keeps running as long as
    // the garage panel is shown.
    GameObject* sus = Stretched(world, "SuspensionShop", sh.garage);
    auto* shop = sus->AddComponent<SuspensionCustomization>();
    shop->MenuScScript = sh.browser;
    shop->ScoreText = sh.cash;
    shop->NotEnoughCoinsMsg = sh.notEnough;
    shop->Camber_NotEnoughCoinsMsg = sh.notEnough;
    // The shop gets the list itself, because the back buttons of these two pages do not go through
    // BackToList.
    shop->CustomBtnsPanel = sh.list;
    shop->Selected_Spr = ChosenSprite();
    shop->UN_Selected_Spr = NotChosenSprite();
    for (const TruckRig& rig : st.rigs)
        shop->CarControllerScript.emplace_back(rig.car);

    GameObject* page = nullptr;
    Button* back = nullptr;
    GameObject* box =
        ShopPage(world, sus, "SuspensionPanel", G("suspension"), {430, 430}, page, back);
    shop->SuspensionPanel = page;
    auto tab = [&](const char* name, const char* label, float x, const char* handler) {
        GameObject* t = Element(world, name, box, anchor::kTop, {180, 60}, {x, -110});
        // Both tabs start with the not-chosen picture. The shop holds both pictures and both tab
        // images, so marking the current tab is up to it.
        Image* image = AddTileImage(t, NotChosenSprite());
        auto* button = t->AddComponent<Button>();
        button->targetGraphic = image;
        OnClick(button, shop, handler);
        Text* text = AddText(Stretched(world, "Label", t), G(label).english, 24, colors::kText,
                             TextAnchor::MiddleCenter, true);
        Localize(text, G(label));
        return image;
    };
    shop->FrontSusBtn = tab("FrontSusBtn", "front", -95, "FrontSusBtn_Click");
    shop->RearSusBtn = tab("RearSusBtn", "rear", 95, "RearSusBtn_Click");
    // Makes the controls of one axle and writes the slider and the readout straight into the
    // shop's fields, which are passed by reference.
    auto side = [&](const char* name, const char* slider, const char* handler, Ref<Slider>& field,
                    Ref<Text>& readout) {
        GameObject* ui = Element(world, name, box, anchor::kCenter, {400, 120}, {0, 0});
        field = MakeSlider(world, slider, ui, {0, -10}, 0.05f, 0.3f, shop, handler);
        readout = PlainLabel(world, std::string(name) + "Text", ui, anchor::kCenter, {200, 40},
                             {0, 35}, "10.0%", 30, colors::kText, TextAnchor::MiddleCenter, true);
        return ui;
    };
    shop->FrontSusUI = side("FrontSusUI", "FrontSlider", "SetFrontSuspensionDistancesBySlider",
                            shop->Frontslider, shop->Fronttext);
    shop->RearSusUI = side("RearSusUI", "RearSlider", "SetRearSuspensionDistancesBySlider",
                           shop->Rearslider, shop->Reartext);
    // The front and rear controls lie at the same place in the box, so only one set may be
    // visible; the front one starts.
    shop->RearSusUI->SetActive(false);
    OnClick(MakeButton(world, "SuspensionBuyBtn", box, anchor::kBottom, {260, 70}, {0, 55},
                       G("buy_500"), colors::kPrimary, 30),
            shop, "Buy_SuspensionBtn_Click");
    // The press goes to the shop alone. It holds the page, the list and the prompt, and so decides
    // whether the player leaves or is asked about unsaved changes first.
    OnClick(back, shop, "SusBack_Btn_Click");
    shop->NoticeMsg = Prompt(world, box, "NoticeMsg", shop, "NO_Btn_Click");

    GameObject* camberPage = nullptr;
    Button* camberBack = nullptr;
    GameObject* camberBox =
        ShopPage(world, sus, "CamberPanel", G("camber"), {430, 380}, camberPage, camberBack);
    shop->CamberPanel = camberPage;
    shop->Camberslider = MakeSlider(world, "CamberSlider", camberBox, {0, -10}, 0.0f, 6.0f, shop,
                                    "SetCambersBySlider");
    shop->Cambertext =
        PlainLabel(world, "CamberText", camberBox, anchor::kCenter, {200, 40}, {0, 40}, "30.0%", 30,
                   colors::kText, TextAnchor::MiddleCenter, true);
    OnClick(MakeButton(world, "CamberBuyBtn", camberBox, anchor::kBottom, {260, 70}, {0, 55},
                       G("buy_500"), colors::kPrimary, 30),
            shop, "Buy_SuspensionBtn_Click");
    // As on the suspension page, the shop alone decides what shows next.
    OnClick(camberBack, shop, "CamberChange_BackBtn_Click");
    shop->Camber_NoticeMsg =
        Prompt(world, camberBox, "Camber_NoticeMsg", shop, "CAMBER_NO_Btn_Click");

    // Here the list button both tells the shop and switches the panels; only the way back is left
    // to the shop.
    OnClick(open, shop, "Sus_Btn_Click");
    OnClickShow(open, page, true);
    OnClickShow(open, sh.list, false);
    OnClick(openCamber, shop, "CamberChange_Btn_Click");
    OnClickShow(openCamber, camberPage, true);
    OnClickShow(openCamber, sh.list, false);
}

// Builds the page of any of the four upgrade shops. `Page` must have the shared fields set below
// and a BuyBtn_Click method. The price text has a different name in each class, so it comes in as
// a pointer to member, and the other handlers come in as names that `Page` must reflect.
template <class Page>
void BuildUpgradePage(World& world, Shared& sh, const std::string& name, const char* title,
                      Ref<Text> Page::*priceField, const char* levelHandler, const char* install,
                      const char* backHandler, const char* openHandler, Button* open) {
    GameObject* page = nullptr;
    Button* back = nullptr;
    GameObject* box = ShopPage(world, sh.garage, name + "Page", G(title), {470, 470}, page, back);
    auto bar = [&](const std::string& n, Color c) {
        GameObject* b = Element(world, name + n, box, anchor::kTop, {300, 26}, {-75, -105});
        Image* image = AddImage(b, c);
        // A filled image is cut off at its fill amount instead of being resized, so the three bars
        // can share one place and size and still show different lengths.
        image->type = ImageType::Filled;
        image->fillMethod = FillMethod::Horizontal;
        image->raycastTarget = false;
        return image;
    };
    // Two units larger than the bars on every side and made before them, so it forms a frame
    // behind them.
    GameObject* track =
        Element(world, name + "BarTrack", box, anchor::kTop, {304, 30}, {-75, -105});
    AddImage(track, colors::kCard)->raycastTarget = false;
    // The three bars are made from back to front: the main one lies on top, and the other two can
    // be seen only where they reach beyond it.
    Image* downgrade = bar("DowngradeBar", colors::kDanger);
    Image* upgrade = bar("UpgradeBar", colors::kPrimary);
    Image* main = bar("Bar", colors::kAccent);
    Text* readout = PlainLabel(world, name + "Readout", box, anchor::kTop, {150, 40}, {155, -105},
                               "", 22, colors::kText, TextAnchor::MiddleLeft, true);
    Text* difference = PlainLabel(world, name + "Difference", box, anchor::kTop, {300, 34},
                                  {-75, -140}, "", 24, colors::kText);
    std::vector<Button*> levels;
    std::vector<GameObject*> marks;
    for (int c = 0; c < 12; ++c) {
        // Two rows of six, 70 apart: level 1 lands at (-175, 10), level 7 at (-175, -60) and level
        // 12 at (175, -60).
        const Vector2 at{-175.0f + 70.0f * static_cast<float>(c % 6),
                         10.0f - 70.0f * static_cast<float>(c / 6)};
        levels.push_back(MakePlainButton(world, name + "Level" + std::to_string(c + 1) + "Btn", box,
                                         anchor::kCenter, {60, 60}, at, std::to_string(c + 1),
                                         colors::kNeutral, 26));
        GameObject* mark = Element(world, "Installed", levels.back()->gameObject(),
                                   anchor::kTopRight, {18, 18}, {-6, -6});
        AddImage(mark, colors::kPrimary, CircleSprite())->raycastTarget = false;
        // Hidden until the shop, which gets the marks in level order, shows the right one.
        mark->SetActive(false);
        marks.push_back(mark);
    }
    Text* price = PlainLabel(world, name + "Price", box, anchor::kBottom, {150, 50}, {-120, 60}, "",
                             30, colors::kAccent, TextAnchor::MiddleCenter, true);
    Button* buy = MakeButton(world, name + "BuyBtn", box, anchor::kBottom, {190, 66}, {90, 60},
                             M("buy"), colors::kPrimary, 28);
    // The buy button, this one and the "installed" panel share one place and size. The shop
    // receives all three and has to keep just one of them visible.
    Button* installBtn = MakeButton(world, name + "InstallBtn", box, anchor::kBottom, {190, 66},
                                    {90, 60}, G("install"), colors::kInfo, 28);
    GameObject* installed = Panel(world, name + "AlreadyInstalled", box, anchor::kBottom, {190, 66},
                                  {90, 60}, colors::kPanelLight);
    Label(world, "Label", installed, anchor::kCenter, {180, 60}, {0, 0}, G("installed"), 24,
          colors::kTextDim, TextAnchor::MiddleCenter, true);

    // The shop comes after its controls, so their labels start (and take the stored language)
    // before the shop's first frame hides the ones the installed level does not offer.
    auto* shop = world.CreateGameObject(name + "Shop", page->transform())->AddComponent<Page>();
    shop->MenuScScript = sh.browser;
    shop->ScoreText = sh.cash;
    shop->NotEnoughCoinsMsg = sh.notEnough;
    shop->AccelerationDowngradeBar = downgrade;
    shop->AccelerationUpgradeBar = upgrade;
    shop->AccelerationBar = main;
    shop->AccelerationText = readout;
    shop->AccelerationUpgradeText = difference;
    // Button, handler number and mark stay in step: c = 4 on the engine page calls
    // "EngineUpgradeBtnClick_5" and goes with entry 4 of `Installed`.
    for (int c = 0; c < 12; ++c) {
        OnClick(levels[static_cast<std::size_t>(c)], shop, levelHandler + std::to_string(c + 1));
        shop->Installed.emplace_back(marks[static_cast<std::size_t>(c)]);
    }
    shop->*priceField = price;
    OnClick(buy, shop, "BuyBtn_Click");
    shop->PurchaseBtn = buy->gameObject();
    OnClick(installBtn, shop, install);
    shop->InstalledBtn = installBtn->gameObject();
    shop->AlReady_InstalledBtn = installed;
    // Added before BackToList, so the shop's handler stands ahead of hiding the page.
    OnClick(back, shop, backHandler);
    BackToList(back, page, sh.list);
    OnClick(open, shop, openHandler);
    OnClickShow(open, page, true);
    OnClickShow(open, sh.list, false);
}

}  // namespace

const std::vector<Sprite>& PlateStyles() {
    // The sprites are made once and name their textures, so callers can keep copies while the
    // textures themselves are looked after by the loop below.
    static const std::vector<Sprite> styles = [] {
        std::vector<Sprite> out;
        for (int s = 0; s < GarageStore::kChoices; ++s) {
            const std::string name = "plate_style_" + std::to_string(s);
            out.push_back(Sprite::FromTexture("PlateStyle" + std::to_string(s), name));
        }
        return out;
    }();
    // Runs on every call, not just the first: a texture that has gone from the library since then
    // is registered again, while those still there are left alone.
    for (int s = 0; s < GarageStore::kChoices; ++s) {
        const std::string name = "plate_style_" + std::to_string(s);
        if (!TextureLibrary::Has(name)) {
            // Taken as a copy and captured by value, because the generator is kept by the library
            // and can run after this function has returned.
            const PlateLook look = kPlateLooks[static_cast<std::size_t>(s)];
            TextureLibrary::RegisterGenerator(
                name, kPlateTexW, kPlateTexH,
                [look](int x, int y, int w, int h) { return PlatePixel(look, x, y, w, h); },
                TextureWrap::Clamp);
        }
    }
    return styles;
}

// ---- PlateOnScreen ---------------------------------------------------------------------------

void PlateOnScreen::Show(bool shown) {
    // Switches the two components and not the object. This behaviour sits on the same object, so
    // turning that off would stop LateUpdate and the plate could never come back.
    if (image && image->enabled() != shown)
        image->SetEnabled(shown);
    if (text && text->enabled() != shown)
        text->SetEnabled(shown);
}

void PlateOnScreen::LateUpdate() {
    // Asked for anew each frame, because the main camera changes, for example when the garage
    // opens or closes.
    Camera* cam = Camera::main();
    if (!cam || !anchor || !plate) {
        Show(false);
        return;
    }
    const Vector3 at = anchor->position();
    const Vector3 eye = cam->transform()->position();
    // Points from the plate to the camera. Its dot product with the mount's forward is positive
    // only when the camera is on the side the plate faces.
    const Vector3 toEye = eye - at;
    const float distance = toEye.magnitude();
    const Vector3 screen = cam->WorldToScreenPoint(at);
    // These tests need no ray, so they come before the raycast. A point at or before the near
    // plane has no usable screen position, so its projection must not be used further down.
    if (distance > maxDistance || Vector3::Dot(anchor->forward(), toEye) <= 0.0f ||
        screen.z <= cam->nearClipPlane) {
        Show(false);
        return;
    }
    // Hidden behind the ground or a wall (triggers do not count).
    if (distance > 0.5f &&
        Physics::Raycast(eye, -toEye / distance, distance - 0.3f, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore)) {
        // The ray stops 0.3 short of the plate, so the trailer's own surface around it does not
        // count: from 10 away it tests 9.7. Closer than 0.5 there is no test, which keeps the
        // ray's length above 0.2 and the division by the distance away from zero.
        Show(false);
        return;
    }
    // Projecting the middle of one side edge gives half the plate's width in pixels. From an angle
    // this gets smaller, and as the height is derived from it, the whole plate shrinks and keeps
    // its proportions.
    const Vector3 edge = cam->WorldToScreenPoint(at + anchor->right() * (width * 0.5f));
    const float halfPixels = Vector2::Distance({screen.x, screen.y}, {edge.x, edge.y});
    const Canvas* canvas = plate->gameObject()->GetComponentInParent<Canvas>();
    // Pixels have to be divided by the canvas scale to become canvas units. Without a canvas, or
    // with a scale of zero, they are used as they are.
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    // With 60 half pixels, a scale of 1.5 and a plate of 1.3 by 0.32, this gives 80 wide and about
    // 19.7 high.
    const Vector2 size{2.0f * halfPixels / scale, 2.0f * halfPixels * (height / width) / scale};
    // Under 3 units high the text could not be read, so the plate is left out altogether.
    if (size.y < 3.0f) {
        Show(false);
        return;
    }
    // Works only with the bottom-left anchor and the centred pivot that AttachSavedLook sets: the
    // screen position then is the plate's centre, measured from the corner of the screen.
    plate->anchoredPosition = {screen.x / scale, screen.y / scale};
    plate->sizeDelta = size;
    if (text) {
        // As large as the plate's height allows, and small enough for the text to fit its
        // width (wide characters count double).
        float ems = 0.0f;
        // The text is UTF-8. Bytes of the form 10xxxxxx continue a character and are skipped, so
        // each character counts once by its first byte: 0.62 of the font size below 0x80,
        // otherwise the full size.
        for (const unsigned char ch : text->text) {
            if ((ch & 0xC0) != 0x80)
                ems += ch < 0x80 ? 0.62f : 1.0f;
        }
        // On a plate of 80 by 19.7 the height allows about 12.2. Five plain characters need 3.1
        // ems and could be 21.7 by width, so the height decides and the size is 12. Ten need 6.2
        // ems, which allows about 10.8, so the width decides and the size is 11.
        const float byHeight = size.y * 0.62f;
        // An empty text has no ems, so the height alone counts and nothing is divided by zero.
        const float byWidth = ems > 0.0f ? size.x * 0.84f / ems : byHeight;
        text->fontSize = std::max(4, static_cast<int>(std::lround(std::min(byHeight, byWidth))));
    }
    // Comes last, when place, size and font are set, so the plate never reappears with those of an
    // earlier frame.
    Show(true);
}

void PlateOnScreen::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(anchor);
    KESTREL_FIELD(plate);
    KESTREL_FIELD(image);
    KESTREL_FIELD(text);
    KESTREL_FIELD(width);
    KESTREL_FIELD(height);
    KESTREL_FIELD(maxDistance);
}

// ---- The look on a mission rig ---------------------------------------------------------------

void AttachSavedLook(World& world, TruckRig& rig) {
    // The rig must already have its truck and trailer. Both are used without a test.
    Transform* truck = rig.truck->transform();
    Transform* trailer = rig.trailer->transform();
    for (Renderer* part : PaintParts(truck, trailer)) {
        auto* look = part->gameObject()->AddComponent<GetSetCarColor>();
        look->CarControllerScript = rig.car;
    }

    // The plate mount between the trailer's tail lights, facing backwards, with a dark backing.
    Transform* tail = trailer->Find("TailLightR");
    // The right tail light tells where the plate goes and how large the trailer is. Without that
    // node, the values of a trailer of scale 1 stand in.
    const Vector3 light = tail ? tail->localPosition() : Vector3(0.95f, 0.72f, -2.87f);
    // Measures the trailer by how far out its light sits: at x = 1.14 the factor is 1.2, and the
    // plate becomes 1.56 by 0.384.
    const float s = light.x / 0.95f;
    const float width = 1.3f * s, height = 0.32f * s;
    GameObject* mount = models::Pivot(world, "NumberPlateMount", trailer,
                                      {0.0f, light.y, light.z - 0.04f}, {0.0f, 180.0f, 0.0f});
    // The box reaches 0.03 behind the light's z, while the mount lies 0.04 behind it, so the
    // plate's point is 0.01 clear of the backing.
    models::Box(world, "NumberPlateBacking", trailer, {0.0f, light.y, light.z - 0.01f},
                {width + 0.08f, height + 0.06f, 0.04f},
                models::SharedMaterial("truck_plate_backing", {0.1f, 0.1f, 0.11f, 1.0f}));

    GameObject* canvas = MakeCanvas(world, rig.root->name + "PlateCanvas", -20);
    // Hangs under the rig's root, so a rig that is switched off takes its plate with it. Otherwise
    // plates of trucks not on display would stay on screen.
    canvas->transform()->SetParent(rig.root->transform(), false);
    Text* text = nullptr;
    // Starts far outside the screen, so it cannot flash up in a corner before PlateOnScreen has
    // placed it for the first time.
    Image* image = PlateElement(world, "NumberPlate", canvas, anchor::kBottomLeft,
                                {kPlateUiW, kPlateUiH}, {-1000.0f, -1000.0f}, 18, text);
    image->raycastTarget = false;
    // One line, sized each frame by PlateOnScreen.
    text->resizeTextForBestFit = false;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->verticalOverflow = VerticalWrapMode::Overflow;
    GameObject* plate = image->gameObject();
    plate->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* saved = plate->AddComponent<GetSetPlateNumber>();
    saved->PlateText = text;
    saved->CarNumberP = image;
    saved->NumberPlate = PlateStyles();
    auto* follow = plate->AddComponent<PlateOnScreen>();
    follow->anchor = mount->transform();
    follow->plate = plate->GetComponent<RectTransform>();
    follow->image = image;
    follow->text = text;
    // The measures of the plate in the world, not on screen. PlateOnScreen projects the width and
    // uses the two together for the proportions.
    follow->width = width;
    follow->height = height;

    // The results go back through the rig: GarageStage gets its mounts from a TruckRig, and the
    // plate shop gets its pictures and texts.
    rig.plateMount = mount->transform();
    rig.plate = image;
    rig.plateText = text;
}

// ---- The garage in the menu -------------------------------------------------------------------

void BuildGarage(World& world, MyMenu& browser, GameObject* screen) {
    // The stage comes first, because the pages and the camera buttons are wired to its trucks, its
    // orbit and its camera rig.
    Stage st = BuildStage(world, browser);

    Shared sh;
    sh.browser = &browser;
    // This box inside the truck panel becomes the garage's opening button, and its parent is the
    // panel the door hides. Without the box the garage is still built, but no button here opens
    // it.
    GameObject* box = browser.customizationPanel.get();
    GameObject* truckPanel = box ? box->transform()->parent()->gameObject() : nullptr;
    if (Transform* cash = screen->transform()->Find("CashBadge/ScoreText"))
        sh.cash = cash->gameObject()->GetComponent<Text>();

    GameObject* garage = Stretched(world, "GaragePanel", screen);
    sh.garage = garage;
    // Behind the pages: the drag area of the orbit, and the two camera buttons.
    GameObject* drag = Stretched(world, "GarageDragArea", garage);
    // Fully clear, yet the image is needed: it is what pointer events hit, so without it the
    // trigger would get neither press nor release.
    AddImage(drag, Color::clear());
    auto* dragTrigger = drag->AddComponent<EventTrigger>();
    dragTrigger->Add(EventTriggerType::PointerDown, PersistentCall(st.orbit, "Click1"));
    dragTrigger->Add(EventTriggerType::PointerUp, PersistentCall(st.orbit, "click2"));
    Label(world, "DragHint", garage, anchor::kBottomLeft, {420, 36}, {240, 30}, G("drag_hint"), 20,
          colors::kTextDim);
    HoldButton(world, "CamLeftBtn", garage, anchor::kBottomLeft, {72, 72}, {80, 100}, "<",
               st.cameraRig, "CamLeftDown", "CamLeftUp");
    HoldButton(world, "CamRightBtn", garage, anchor::kBottomLeft, {72, 72}, {170, 100}, ">",
               st.cameraRig, "CamRightDown", "CamRightUp");

    // The list of shops.
    GameObject* list = Stretched(world, "CustomBtnsPanel", garage);
    sh.list = list;
    GameObject* listBox = Panel(world, "ShopList", list, anchor::kRight, {300, 600}, {-180, -20});
    Label(world, "Title", listBox, anchor::kTop, {280, 56}, {0, -40}, M("garage"), 38,
          colors::kAccent, TextAnchor::MiddleCenter, true);
    struct Entry {
        const char* name;
        const char* label;
    };
    // The order is relied on below, where the buttons are picked by index: 0 and 1 open paint and
    // plate, 2 and 3 suspension and camber, 4 to 7 the upgrade pages.
    const Entry entries[] = {{"PaintBtn", "paint"},           {"NumberPlateBtn", "number_plate"},
                             {"SuspensionBtn", "suspension"}, {"CamberBtn", "camber"},
                             {"EngineBtn", "engine"},         {"ExhaustBtn", "exhaust"},
                             {"BrakeBtn", "brakes"},          {"AirIntakeBtn", "air_intake"}};
    std::vector<Button*> openers;
    for (int i = 0; i < 8; ++i) {
        // The rows are 60 apart, from -110 down to -530. The last button ends at 557, within the
        // 600 high box, so a ninth would not fit without a taller one.
        openers.push_back(MakeButton(world, entries[i].name, listBox, anchor::kTop, {250, 54},
                                     {0, -110.0f - 60.0f * static_cast<float>(i)},
                                     G(entries[i].label), colors::kNeutral, 24));
    }
    // Belongs to the list and not to the garage panel, so it vanishes with the list while a page
    // with its own back button is open.
    Button* garageBack = MakeButton(world, "GarageBackBtn", list, anchor::kTopLeft, {150, 62},
                                    {100, -52}, M("back"), colors::kNeutral, 26);

    BuildPaintPage(world, sh, st);
    NumberPlateCus* plates = nullptr;
    BuildPlatePage(world, sh, st, plates);
    // The plate shop exists only once its page is built, so the orbit cannot get it in BuildStage.
    st.orbit->NumberPlateCusScript = plates;
    BuildSuspensionPages(world, sh, st, openers[2], openers[3]);
    BuildUpgradePage<UpgradeCarScript>(world, sh, "Engine", "engine",
                                       &UpgradeCarScript::Engine_PurchaseText,
                                       "EngineUpgradeBtnClick_", "EngineInstallBtn_Click",
                                       "EngineBackBtn_Click", "EngineBtn_Click", openers[4]);
    BuildUpgradePage<ExhaustUpgradeCarScript>(
        world, sh, "Exhaust", "exhaust", &ExhaustUpgradeCarScript::Exhaust_PurchaseText,
        "ExhaustUpgradeBtnClick_", "ExhaustInstallBtn_Click", "ExhaustBackBtn_Click",
        "ExhaustBtn_Click", openers[5]);
    BuildUpgradePage<BrakeUpgradeCarScript>(world, sh, "Brake", "brakes",
                                            &BrakeUpgradeCarScript::Brake_PurchaseText,
                                            "BrakeUpgradeBtnClick_", "BrakeInstallBtn_Click",
                                            "BrakeBackBtn_Click", "BrakeBtn_Click", openers[6]);
    BuildUpgradePage<AirIntakeUpgradeCarScript>(
        world, sh, "AirIntake", "air_intake", &AirIntakeUpgradeCarScript::AirIntake_PurchaseText,
        "AirIntakeUpgradeBtnClick_", "AirIntakeInstallBtn_Click", "AirIntakeBackBtn_Click",
        "AirIntakeBtn_Click", openers[7]);
    // The paint and plate pages open from the list (their shops start on first opening).
    for (int i = 0; i < 2; ++i) {
        // Finds the pages by the names given to ShopPage. The result is used without a test, so
        // those names must stay the same in both places.
        GameObject* page =
            garage->transform()->Find(i == 0 ? "PaintPage" : "NumberPlatePage")->gameObject();
        OnClickShow(openers[static_cast<std::size_t>(i)], page, true);
        OnClickShow(openers[static_cast<std::size_t>(i)], list, false);
    }

    // The not-enough-cash message, over every page.
    GameObject* message = Blocker(world, "GarageNotEnoughCoinsMsg", garage);
    GameObject* messageBox = Panel(world, "Box", message, anchor::kCenter, {560, 250});
    Label(world, "Text", messageBox, anchor::kCenter, {520, 70}, {0, 40}, M("not_enough_coins"), 34,
          colors::kText, TextAnchor::MiddleCenter, true);
    OnClickShow(MakeButton(world, "GarageOkBtn", messageBox, anchor::kCenter, {180, 64}, {0, -60},
                           SceneStrings::Get("ok"), colors::kPrimary, 28),
                message, false);
    message->SetActive(false);
    sh.notEnough = message;
    // The pages are inactive by now, so the searches must include inactive objects (`true`);
    // otherwise these shops would keep the null they copied while being built.
    for (auto* shop : garage->GetComponentsInChildren<UpgradeShop>(true))
        shop->NotEnoughCoinsMsg = message;
    if (auto* paint = garage->GetComponentInChildren<CarCustomization>(true))
        paint->NotEnoughCoinsMsg = message;
    plates->NotEnoughCoinsMsg = message;
    if (auto* sus = garage->GetComponentInChildren<SuspensionCustomization>(true)) {
        sus->NotEnoughCoinsMsg = message;
        sus->Camber_NotEnoughCoinsMsg = message;
    }
    // The door added next sits on this same panel, so it gets no updates while the garage is
    // closed and has to work through direct calls from buttons alone.
    garage->SetActive(false);

    // The door: the garage box of the truck panel opens it, the list's back button closes it.
    auto* door = garage->AddComponent<GarageDoor>();
    door->truckPanel = truckPanel;
    door->garagePanel = garage;
    door->shopList = list;
    door->garageCamera = st.camera;
    door->orbit = st.orbit;
    door->follow = st.follow;
    // The showroom camera must exist before BuildGarage runs, or the door has none to switch. If
    // several other cameras carry the tag, the last one found is used.
    for (GameObject* o : world.AllObjects()) {
        Camera* c = o->GetComponent<Camera>();
        if (c && c != st.camera && o->CompareTag("MainCamera"))
            door->showroomCamera = c;
    }
    Ref<GameObject>* models[kTruckCount] = {&browser.truck1, &browser.truck2, &browser.truck3,
                                            &browser.truck4, &browser.truck5};
    for (int t = 0; t < kTruckCount; ++t) {
        GameObject* model = models[t]->get();
        if (!model)
            continue;
        auto* paint = model->AddComponent<ShowroomPaint>();
        // The number is kept on the component, because missing models are skipped and the place in
        // the door's list then no longer equals the truck's number.
        paint->truck = t;
        for (Renderer* part :
             PaintParts(model->transform()->Find("Truck"), model->transform()->Find("Trailer")))
            paint->parts.emplace_back(part);
        door->showroom.emplace_back(paint);
    }
    if (box) {
        auto* open = box->AddComponent<Button>();
        open->targetGraphic = box->GetComponent<Image>();
        OnClick(open, door, "Open");
    }
    // Only the list's back button closes the garage; the back buttons of the pages lead to the
    // list.
    OnClick(garageBack, door, "Close");
}

}  // namespace kestrel::scenes
