/*
 * Builds three small scenes in code and defines the behaviours that make them respond.
 * RegisterTestScenes hands the builders to SceneManager, and each builder fills the World it is
 * given through helpers that create an object, add its components and return the part the caller
 * wires up. Controls reach their behaviours by method name through PersistentCall, so those names
 * must match the ones registered in Reflect. Clicks, slides and key presses end up in reflected
 * fields, log lines, PlayerPrefs or static flags. TestGoal::Reached and GameManagerzz::LevelClear
 * are static and so belong to no single scene.
 */
#include "app/test_scenes.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/config/OutboundLinks.h"
#include "game/mission/GameManagerzz.h"
#include "game/mission/SplashScript.h"
#include "services/analytics/custom_analytics.h"
#include "vehicle/car_controller.h"
#include "vehicle/mobile_buttons.h"

namespace kestrel::app {

// ---------------------------------------------------------------------------------------------
// Behaviours of the test scenes

/// The test menu: counts clicks, keeps what is typed and slid, opens an address, and shows
/// what the device reports in its fields.
class TestMenu : public Behaviour {
    KESTREL_COMPONENT(TestMenu)
public:
    TestMenu() = default;
    TestMenu(const TestMenu&) = default;

    // The labels and the overlay are assigned by BuildMenu; the methods test each one before use,
    // so a menu without them still counts and stores.
    Ref<Text> StatusLabel;
    Ref<Text> CashLabel;
    Ref<GameObject> Overlay;
    AudioClip click{"click", 0.1f};

    // Results of the controls and per-frame readings. Those listed in Reflect are readable from
    // outside by name; `click` is the one field left out there.
    int clicks = 0;
    std::string playerName;
    float volume = 0.0f;
    float axis = 0.0f;
    float tiltX = 0.0f;
    int escapes = 0;
    // The device, as the game reads it.
    std::string platformName;
    std::string language;
    std::string clock;
    int memory = 0;
    int screenWidth = 0;
    bool online = false;
    bool otherAppInstalled = false;

    // Reads the stored cash once, so a later change to the "Cash" key does not show until a new
    // menu starts. BuildMenu leaves the label empty until then.
    void Start() override {
        if (CashLabel)
            CashLabel->text = "Cash: " + std::to_string(PlayerPrefs::GetInt("Cash"));
    }
    // Polls input and device state anew each frame; a value read from these fields is therefore as
    // old as the last Update.
    void Update() override {
        axis = Input::GetAxis("Horizontal");
        tiltX = Input::acceleration().x;
        // GetKeyDown is true only in the frame of the press, so holding Escape adds one to the
        // count, not one per frame.
        if (Input::GetKeyDown(KeyCode::Escape)) {
            ++escapes;
            Debug::Log("Escape pressed");
        }
        platformName = std::string(PlatformName(Application::platform()));
        language = std::string(LanguageName(Application::systemLanguage()));
        clock = WallClock::Now().toString();
        memory = SystemInfo::systemMemorySize();
        screenWidth = Screen::width();
        online = Application::internetReachability() != NetworkReachability::NotReachable;
        otherAppInstalled = Application::isAppInstalled("com.kestrel.other");
    }
    void OnApplicationPause(bool paused) override {
        Debug::Log(paused ? "Menu paused" : "Menu resumed");
    }

    // Index 2 is the number under which RegisterTestScenes registers BuildMission; change both
    // together.
    void PlayClick() { SceneManager::LoadScene(2); }
    // Wired to both CountBtn and LockedBtn. LockedBtn is not interactable, so a tap on it should
    // leave `clicks` as it was. One click leaves a trace in the label, the sound, the analytics
    // and the log.
    void CountClick() {
        ++clicks;
        if (StatusLabel)
            StatusLabel->text = "Clicks: " + std::to_string(clicks);
        // Looks for the AudioSource on the menu's own object, where BuildMenu adds it; without one
        // the click is silent but still counted.
        if (auto* src = GetComponent<AudioSource>())
            src->PlayOneShot(click);
        CustomAnalytics::Event("menu_click");
        Debug::Log("Clicked");
    }
    // Runs on each change of the field, not only when editing ends, so the stored name follows the
    // text as it is typed.
    void NameChanged(std::string name) {
        playerName = name;
        PlayerPrefs::SetString("PlayerName", name);
    }
    // Runs on each slider change and stores the new value right away. Until the first change
    // `volume` stays 0, although the slider is built at 0.5.
    void VolumeChanged(float v) {
        volume = v;
        PlayerPrefs::SetFloat("Volume", v);
    }
    void OpenSite() { OutboundLinks::Open(OutboundLinks::Current().website); }
    // Only ever shows the overlay; nothing in this menu hides it again.
    void ShowOverlay() {
        if (Overlay)
            Overlay->SetActive(true);
    }
    void Quit() { Application::Quit(); }

    // The order of the fields here is their order in a state dump, so moving a line changes the
    // dump. The method names are the strings that BuildMenu passes to PersistentCall; rename them
    // in both places.
    void Reflect(Reflector& r) override {
        Behaviour::Reflect(r);
        KESTREL_FIELD(StatusLabel);
        KESTREL_FIELD(CashLabel);
        KESTREL_FIELD(Overlay);
        KESTREL_FIELD(clicks);
        KESTREL_FIELD(playerName);
        KESTREL_FIELD(volume);
        KESTREL_FIELD(axis);
        KESTREL_FIELD(tiltX);
        KESTREL_FIELD(escapes);
        KESTREL_FIELD(platformName);
        KESTREL_FIELD(language);
        KESTREL_FIELD(clock);
        KESTREL_FIELD(memory);
        KESTREL_FIELD(screenWidth);
        KESTREL_FIELD(online);
        KESTREL_FIELD(otherAppInstalled);
        KESTREL_METHOD(PlayClick);
        KESTREL_METHOD(CountClick);
        KESTREL_METHOD_ARG(NameChanged, std::string);
        KESTREL_METHOD_ARG(VolumeChanged, float);
        KESTREL_METHOD(OpenSite);
        KESTREL_METHOD(ShowOverlay);
        KESTREL_METHOD(Quit);
    }
};

/// The goal volume of the test mission: the truck entering it clears the mission.
class TestGoal : public Behaviour {
    KESTREL_COMPONENT(TestGoal)
public:
    TestGoal() = default;
    TestGoal(const TestGoal&) = default;

    // Static, so it outlives the goal object and keeps its value over a scene reload unless Start
    // clears it.
    static bool Reached;

    void Start() override { Reached = false; }
    // Reached works as a latch: the first collider tagged "PlayerTruck" clears the mission, and
    // later entries return early. Crates and other untagged colliders are ignored. BuildMission
    // puts the tag on the truck object that carries the box collider.
    void OnTriggerEnter(Collider* other) override {
        if (Reached || !other || !other->CompareTag("PlayerTruck"))
            return;
        Reached = true;
        GameManagerzz::LevelClear = true;
        Debug::Log("Goal reached");
    }
};
bool TestGoal::Reached = false;
KESTREL_STATIC_FIELD(TestGoal, Reached);

/// A two-joint arm: the boom turns about its x axis while a hold button is down (its q.x kept
/// within ±maxQx), the bucket follows a slider.
class TestArm : public Behaviour {
    KESTREL_COMPONENT(TestArm)
public:
    TestArm() = default;
    TestArm(const TestArm&) = default;

    Ref<Transform> Boom;
    Ref<Transform> Bucket;
    // Degrees per second for the boom. The limit below is a quaternion component, not an angle:
    // for a turn about x alone, q.x is the sine of half the angle, so 0.5 means 60 degrees either
    // way. From level, that takes about 2 seconds at speed 30.
    float speed = 30.0f;
    float maxQx = 0.5f;
    bool UpHeld = false;
    bool DownHeld = false;

    // The last word of each name is the pointer event, the one before it the direction: BoomUpDown
    // is the press of the up button, BoomUpUp its release.
    void BoomUpDown() { UpHeld = true; }
    void BoomUpUp() { UpHeld = false; }
    void BoomDownDown() { DownHeld = true; }
    void BoomDownUp() { DownHeld = false; }
    // Sets an absolute angle about x and replaces the bucket's local rotation, so repeated slider
    // events do not add up.
    void SetBucket(float degrees) {
        if (Bucket)
            Bucket->SetLocalRotation(Quaternion::Euler(degrees, 0.0f, 0.0f));
    }

    void Update() override {
        // Equal flags mean that neither button or both are held; in both cases the boom stays
        // still.
        if (!Boom || UpHeld == DownHeld)
            return;
        // Up turns by a negative angle and down by a positive one. Scaling by deltaTime keeps the
        // speed independent of the frame rate: at 0.02 s a frame, 30 degrees per second gives 0.6
        // degrees.
        const float step = (UpHeld ? -speed : speed) * Time::deltaTime();
        const Quaternion before = Boom->localRotation();
        Boom->Rotate(Vector3::right(), step);
        // A step that goes past the limit is undone as a whole rather than cut to fit, so the boom
        // can stop up to one step short. Keeping the old pose also leaves it free to turn back the
        // other way.
        if (Mathf::Abs(Boom->localRotation().x) > maxQx)
            Boom->SetLocalRotation(before);
    }

    // BuildMission names these methods as strings for the hold buttons and the bucket slider, so a
    // rename has to be made there too.
    void Reflect(Reflector& r) override {
        Behaviour::Reflect(r);
        KESTREL_FIELD(Boom);
        KESTREL_FIELD(Bucket);
        KESTREL_FIELD(speed);
        KESTREL_FIELD(maxQx);
        KESTREL_FIELD(UpHeld);
        KESTREL_FIELD(DownHeld);
        KESTREL_METHOD(BoomUpDown);
        KESTREL_METHOD(BoomUpUp);
        KESTREL_METHOD(BoomDownDown);
        KESTREL_METHOD(BoomDownUp);
        KESTREL_METHOD_ARG(SetBucket, float);
    }
};

// ---------------------------------------------------------------------------------------------
// Building blocks

namespace {

// Without a parent the object becomes a root of the scene. The active state is set here, before
// the caller adds components.
GameObject* Make(World& w, const std::string& name, GameObject* parent = nullptr,
                 bool active = true) {
    GameObject* go = w.CreateGameObject(name, parent ? parent->transform() : nullptr);
    go->SetActive(active);
    return go;
}

// A canvas is a root object, and elements meant to appear on it must be created beneath it.
GameObject* MakeCanvas(World& w, const std::string& name, int order = 0) {
    GameObject* go = Make(w, name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = order;
    return go;
}

/// A UI element anchored (and pivoted) at `anchor` of its parent, `size` canvas units, moved
/// by `offset` from the anchor.
GameObject* Element(World& w, const std::string& name, GameObject* parent, Vector2 anchor,
                    Vector2 size, Vector2 offset = Vector2::zero(), bool active = true) {
    GameObject* go = Make(w, name, parent, active);
    go->AddComponent<RectTransform>()->SetAnchorPoint(anchor, size, offset);
    return go;
}

// An empty sprite name leaves the Image as a plain coloured area. The Image is returned so that
// callers can turn off its raycast target or disable it.
Image* Picture(GameObject* go, Color color, const std::string& sprite = "") {
    auto* img = go->AddComponent<Image>();
    img->color = color;
    if (!sprite.empty())
        img->sprite = Sprite::Solid(sprite);
    return img;
}

// Labels ignore taps unless `raycast` is set, so a text laid over a control does not take the tap
// meant for it.
Text* Label(World& w, const std::string& name, GameObject* parent, Vector2 anchor, Vector2 size,
            Vector2 offset, const std::string& text, bool raycast = false) {
    GameObject* go = Element(w, name, parent, anchor, size, offset);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = 24;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = raycast;
    return t;
}

// With a null target the button gets no listener and `method` is unused, as for CameraChangeBtn.
// Otherwise `method` must be a name that the target registers in its Reflect.
GameObject* MakeButton(World& w, const std::string& name, GameObject* parent, Vector2 anchor,
                       Vector2 size, Vector2 offset, Object* target, const std::string& method,
                       bool active = true) {
    GameObject* go = Element(w, name, parent, anchor, size, offset, active);
    Image* img = Picture(go, Color::white(), "Button");
    auto* b = go->AddComponent<Button>();
    b->targetGraphic = img;
    if (target)
        b->onClick.AddPersistentListener(PersistentCall(target, method));
    return go;
}

/// A button that reports its press and release (a hold button).
GameObject* MakeHoldButton(World& w, const std::string& name, GameObject* parent, Vector2 anchor,
                           Vector2 size, Vector2 offset, Object* target, const std::string& down,
                           const std::string& up) {
    // Unlike MakeButton, this adds no Button, so there is no click: the target hears the press and
    // the release as two separate calls and must keep the held state itself, as TestArm does.
    GameObject* go = Element(w, name, parent, anchor, size, offset);
    Picture(go, Color::white(), "HoldButton");
    auto* trigger = go->AddComponent<EventTrigger>();
    trigger->Add(EventTriggerType::PointerDown, PersistentCall(target, down));
    trigger->Add(EventTriggerType::PointerUp, PersistentCall(target, up));
    return go;
}

// The range is set before the value, so that the value is judged against the final limits. Setting
// it without notification keeps building a scene from counting as a user's change.
Slider* MakeSlider(World& w, const std::string& name, GameObject* parent, Vector2 anchor,
                   Vector2 size, Vector2 offset, float lo, float hi, float value) {
    GameObject* go = Element(w, name, parent, anchor, size, offset);
    Picture(go, Color::gray());
    auto* s = go->AddComponent<Slider>();
    s->SetMinValue(lo);
    s->SetMaxValue(hi);
    s->SetValueWithoutNotify(value);
    GameObject* fill = Element(w, name + "Fill", go, {0, 0}, {0, 0});
    fill->GetComponent<RectTransform>()->StretchToParent();
    // The fill covers the whole slider, so it must not take taps; they go to the slider's own
    // picture beneath it.
    Picture(fill, Color::green())->raycastTarget = false;
    s->fillRect = fill->GetComponent<RectTransform>();
    return s;
}

WheelCollider* Wheel(World& w, GameObject* body, const char* name, Vector3 local) {
    GameObject* go = w.CreateGameObject(name, body->transform());
    go->transform()->SetLocalPosition(local);
    auto* wc = go->AddComponent<WheelCollider>();
    wc->radius = 0.5f;
    wc->suspensionDistance = 0.3f;
    wc->suspensionSpring.spring = 70000.0f;
    wc->suspensionSpring.damper = 7000.0f;
    return wc;
}

// ---------------------------------------------------------------------------------------------
// Scenes

void BuildSplash(World& w) {
    GameObject* canvas = MakeCanvas(w, "SplashCanvas");
    Label(w, "Title", canvas, {0.5f, 0.5f}, {600, 80}, {0, 0}, "Kestrel");
    // SplashScript sits on an object of its own, outside the canvas, and moves on to the menu; the
    // title is only there to be seen.
    Make(w, "Splash")->AddComponent<SplashScript>();
}

void BuildMenu(World& w) {
    GameObject* menuObj = Make(w, "Menu");
    // Created before the controls because their listeners need a pointer to it.
    auto* menu = menuObj->AddComponent<TestMenu>();
    menuObj->AddComponent<AudioSource>()->playOnAwake = false;

    GameObject* canvas = MakeCanvas(w, "MenuCanvas");
    // First child of the canvas, so it lies behind everything added later, and it takes no taps.
    GameObject* bg = Element(w, "Background", canvas, {0, 0}, {0, 0});
    bg->GetComponent<RectTransform>()->StretchToParent();
    Picture(bg, Color(0.1f, 0.2f, 0.3f, 1.0f))->raycastTarget = false;

    const Vector2 centre{0.5f, 0.5f};
    menu->StatusLabel = Label(w, "StatusLabel", canvas, centre, {400, 50}, {0, 300}, "Clicks: 0");
    menu->CashLabel = Label(w, "CashLabel", canvas, centre, {400, 50}, {0, 250}, "");
    MakeButton(w, "PlayBtn", canvas, centre, {240, 70}, {0, 120}, menu, "PlayClick");
    // The label added to this button does accept taps. It covers the middle 200 x 50 of the 240 x
    // 70 button, so a tap there lands on the text and counts only if the click is passed up to the
    // parent button.
    GameObject* count =
        MakeButton(w, "CountBtn", canvas, centre, {240, 70}, {0, 20}, menu, "CountClick");
    Label(w, "Label", count, centre, {200, 50}, {0, 0}, "Count", true);
    // Has the same listener as CountBtn, so only the interactable flag makes the two behave
    // differently.
    GameObject* locked =
        MakeButton(w, "LockedBtn", canvas, centre, {240, 70}, {0, -80}, menu, "CountClick");
    locked->GetComponent<Button>()->SetInteractable(false);
    // The button reaches 120 units to each side of its centre and the sticker only 40. A tap at
    // the centre meets the sticker, while one 80 units to the side still opens the link.
    MakeButton(w, "LinkBtn", canvas, centre, {240, 70}, {0, -180}, menu, "OpenSite");
    // A sticker over the middle of the link button: the button's edges can still be tapped.
    Picture(Element(w, "Sticker", canvas, centre, {80, 40}, {0, -180}), Color::red());
    MakeButton(w, "OverlayBtn", canvas, centre, {240, 70}, {300, -180}, menu, "ShowOverlay");
    MakeButton(w, "QuitBtn", canvas, centre, {240, 70}, {-300, -180}, menu, "Quit");

    GameObject* fieldObj = Element(w, "NameField", canvas, centre, {300, 60}, {-350, 120});
    Picture(fieldObj, Color::white());
    auto* field = fieldObj->AddComponent<InputField>();
    // Caps the name at 12 characters; the listener below receives the field's new text as its
    // argument.
    field->SetCharacterLimit(12);
    field->textComponent = Label(w, "NameText", fieldObj, centre, {280, 50}, {0, 0}, "");
    field->onValueChanged.AddPersistentListener(
        PersistentCall::WithEventValue(menu, "NameChanged"));

    Slider* volume =
        MakeSlider(w, "VolumeSlider", canvas, centre, {400, 40}, {350, 120}, 0.0f, 1.0f, 0.5f);
    // WithEventValue hands the slider's current value to VolumeChanged. The listener is added
    // after the starting value is set, and that value is set silently anyway, so loading the menu
    // does not overwrite the stored volume.
    volume->onValueChanged.AddPersistentListener(
        PersistentCall::WithEventValue(menu, "VolumeChanged"));

    // Two objects of one name, told apart by their paths.
    GameObject* left = Make(w, "Left");
    Make(w, "Marker", left);
    GameObject* right = Make(w, "Right");
    Make(w, "Marker", right)->transform()->SetPosition({5, 0, 0});

    // Covers the whole menu once shown (last child: drawn and hit on top).
    GameObject* overlay = Element(w, "Overlay", canvas, {0, 0}, {0, 0}, {0, 0}, false);
    // Stretched over the canvas, the half-transparent picture lies above the earlier controls once
    // it is active, so it takes their taps.
    overlay->GetComponent<RectTransform>()->StretchToParent();
    Picture(overlay, Color(0, 0, 0, 0.5f));
    menu->Overlay = overlay;
}

void BuildMission(World& w) {
    // World: ground, the truck, the goal, the arm, loose crates.
    GameObject* ground = Make(w, "Ground");
    // The box is 1 high and centred at -0.5, which puts the top of the ground at exactly y = 0;
    // the other heights in this scene count from there.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};

    GameObject* truck = Make(w, "Truck");
    // TestGoal recognises the truck by this tag alone; with another tag the goal would never be
    // reached.
    truck->tag = "PlayerTruck";
    truck->transform()->SetPosition({0, 0.75f, 0});
    auto* rb = truck->AddComponent<Rigidbody>();
    rb->mass = 2500.0f;
    auto* box = truck->AddComponent<BoxCollider>();
    box->size = {2.4f, 1.0f, 6.0f};
    // Raises the box over the wheels: with the truck at 0.75 its underside starts at 0.75 + 0.6 -
    // 0.5 = 0.85 above the ground, so the truck rests on its wheels, not on its body.
    box->center = {0, 0.6f, 0};
    auto* car = truck->AddComponent<CarController>();
    car->frontLeftWheel = Wheel(w, truck, "FL", {-1.1f, 0, 2.0f});
    car->frontRightWheel = Wheel(w, truck, "FR", {1.1f, 0, 2.0f});
    car->rearLeftWheel = Wheel(w, truck, "RL", {-1.1f, 0, -2.0f});
    car->rearRightWheel = Wheel(w, truck, "RR", {1.1f, 0, -2.0f});
    // The wheel models are empty objects: they give the controller transforms to use but draw
    // nothing.
    car->frontLeftWheelModel = Make(w, "FLModel", truck)->transform();
    car->frontRightWheelModel = Make(w, "FRModel", truck)->transform();
    car->rearLeftWheelModel = Make(w, "RLModel", truck)->transform();
    car->rearRightWheelModel = Make(w, "RRModel", truck)->transform();

    GameObject* goal = Make(w, "Goal");
    goal->transform()->SetPosition({20, 1, 60});
    auto* goalBox = goal->AddComponent<BoxCollider>();
    // Around (20, 1, 60) this spans x 16 to 24, y -1 to 3 and z 56 to 64. As a trigger it reports
    // the truck without stopping it.
    goalBox->size = {8, 4, 8};
    goalBox->isTrigger = true;
    goal->AddComponent<TestGoal>();
    Make(w, "GoalMarker")->transform()->SetPosition({20, 0, 60});

    GameObject* excavator = Make(w, "Excavator");
    excavator->transform()->SetPosition({-20, 0, 10});
    // The bucket is a child of the boom, so turning the boom carries the bucket along, while
    // SetBucket changes only the angle between the two.
    GameObject* boom = Make(w, "Boom", excavator);
    boom->transform()->SetLocalPosition({0, 2, 0});
    GameObject* bucket = Make(w, "Bucket", boom);
    bucket->transform()->SetLocalPosition({0, 0, 4});
    auto* arm = excavator->AddComponent<TestArm>();
    arm->Boom = boom->transform();
    arm->Bucket = bucket->transform();

    GameObject* crates = Make(w, "Crates");
    // Ten crates to a layer, 4 apart in x, with layers 1.1 apart in height. Crate23 is in column 3
    // of layer 2: x = -40 + 12 = -28, y = 0.5 + 2.2 = 2.7. With 40 crates there are four layers; a
    // larger count adds layers, not columns.
    for (int i = 0; i < kTestMissionCrates; ++i) {
        GameObject* crate = Make(w, "Crate" + std::to_string(i), crates);
        crate->transform()->SetPosition({-40.0f + 4.0f * static_cast<float>(i % 10),
                                         0.5f + 1.1f * static_cast<float>(i / 10), -20.0f});
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>()->mass = 50.0f;
    }

    // The mission manager and its interface.
    GameObject* gmObj = Make(w, "GameManager");
    auto* gm = gmObj->AddComponent<GameManagerzz>();
    gmObj->AddComponent<AudioSource>()->playOnAwake = false;
    gm->btn_click = AudioClip("btn_click", 0.1f);
    gm->CarBustedtimer = 120.0f;

    GameObject* hud = MakeCanvas(w, "HUD");
    const Vector2 bl{0, 0}, br{1, 0}, tl{0, 1}, tr{1, 1}, centre{0.5f, 0.5f};
    // A plain object outside the HUD that only holds references, so hiding HUD elements does not
    // switch it off.
    GameObject* mobileObj = Make(w, "MobileControls");
    auto* mobile = mobileObj->AddComponent<MobileButtons>();
    // Each control starts inactive and must be activated before it can be used. The name serves as
    // both object name and sprite name.
    auto hold = [&](const char* name, Vector2 anchor, Vector2 offset) {
        GameObject* go = Element(w, name, hud, anchor, {120, 120}, offset, false);
        Picture(go, Color::white(), name);
        go->AddComponent<UiHoldButton>();
        return go;
    };
    // The chained assignment gives the manager and MobileButtons the same object. Pivot and anchor
    // are both the bottom right corner, so Gas covers 40 to 160 units from the right edge and
    // Brake 200 to 320, a gap of 40.
    gm->Gas = mobile->gasButton = hold("Gas", br, {-40, 40});
    gm->Brake = mobile->brakeButton = hold("Brake", br, {-200, 40});
    gm->Handbrake = mobile->handbrakeButton = hold("Handbrake", br, {-360, 40});
    gm->Left = mobile->leftButton = hold("LeftBtn", bl, {40, 40});
    gm->Right = mobile->rightButton = hold("RightBtn", bl, {200, 40});
    // The wheel and the joystick occupy the same corner as the left and right buttons, so these
    // overlap if more than one kind is active at once.
    GameObject* wheel = Element(w, "SteeringWheel", hud, bl, {220, 220}, {40, 40}, false);
    Picture(wheel, Color::white(), "Wheel");
    wheel->AddComponent<UiSteeringWheel>();
    gm->steering = mobile->steeringWheel = wheel;
    GameObject* stick = Element(w, "Joystick", hud, bl, {200, 200}, {40, 40}, false);
    Picture(stick, Color::white(), "Stick");
    stick->AddComponent<UiJoystick>();
    gm->joyStick = mobile->joystick = stick;

    gm->PauseBtn =
        MakeButton(w, "PauseBtn", hud, tr, {80, 80}, {-20, -20}, gm, "PauseClick", false);
    gm->CameraChangeBtn =
        MakeButton(w, "CameraChangeBtn", hud, tr, {80, 80}, {-120, -20}, nullptr, "", false);
    // Label returns the Text component, but the manager's field takes the object, hence
    // gameObject().
    gm->BustedText =
        Label(w, "BustedText", hud, {0.5f, 1}, {400, 50}, {0, -20}, "Busted")->gameObject();
    gm->CarTimer = Label(w, "CarTimer", hud, tl, {200, 50}, {20, -20}, "")->gameObject();

    // Anchored to the middle of the left edge and 100 high, the two buttons lie at 10 to 110 above
    // and below that middle, so they do not overlap.
    MakeHoldButton(w, "BoomUpBtn", hud, {0, 0.5f}, {100, 100}, {20, 60}, arm, "BoomUpDown",
                   "BoomUpUp");
    MakeHoldButton(w, "BoomDownBtn", hud, {0, 0.5f}, {100, 100}, {20, -60}, arm, "BoomDownDown",
                   "BoomDownUp");
    // The starting value 0 matches the bucket's unrotated pose, so nothing jumps on the first
    // small move. The slider's range is the only limit on the angle, since SetBucket has none.
    Slider* bucketSlider =
        MakeSlider(w, "BucketSlider", hud, {0.5f, 0}, {400, 40}, {0, 200}, -60.0f, 60.0f, 0.0f);
    bucketSlider->onValueChanged.AddPersistentListener(
        PersistentCall::WithEventValue(arm, "SetBucket"));

    // Dialogues, on top of the HUD.
    auto dialogue = [&](const char* name) {
        GameObject* d = Element(w, name, hud, centre, {640, 420}, {0, 0}, false);
        Picture(d, Color(0.2f, 0.2f, 0.2f, 0.9f));
        return d;
    };
    // The buttons inside a dialogue are active themselves and appear as soon as the dialogue is
    // activated.
    GameObject* pause = dialogue("PauseDialogue");
    gm->PauseDialogue_English = pause;
    MakeButton(w, "ResumeBtn", pause, centre, {200, 60}, {0, 100}, gm, "Resume");
    MakeButton(w, "PauseRestartBtn", pause, centre, {200, 60}, {0, 0}, gm, "RestartLevel");
    MakeButton(w, "PauseMenuBtn", pause, centre, {200, 60}, {0, -100}, gm, "MainMenu");

    GameObject* complete = dialogue("LevelCompleteDialogue");
    gm->LevelCompleteDialogue_English = complete;
    MakeButton(w, "NextBtn", complete, centre, {160, 60}, {200, -150}, gm, "Next");
    MakeButton(w, "CompleteRestartBtn", complete, centre, {160, 60}, {0, -150}, gm, "RestartLevel");
    MakeButton(w, "CompleteMenuBtn", complete, centre, {160, 60}, {-200, -150}, gm, "MainMenu");
    Label(w, "RealReward", complete, centre, {300, 40}, {0, 120}, "");
    Label(w, "BonusReward", complete, centre, {300, 40}, {0, 70}, "");
    Label(w, "TotalReward", complete, centre, {300, 40}, {0, 20}, "");
    // Star1 to Star3 stand at x = -80, 0 and 80. Their objects are active and only the Image is
    // disabled, so showing a star means enabling its Image, not activating the object.
    for (int i = 0; i < 3; ++i) {
        GameObject* star = Element(w, "Star" + std::to_string(i + 1), complete, centre, {60, 60},
                                   {-80.0f + 80.0f * static_cast<float>(i), 170});
        Picture(star, Color::yellow(), "Star")->SetEnabled(false);
    }

    GameObject* fail = dialogue("LevelFailDialogue");
    gm->LevelFailDialogue_English = fail;
    MakeButton(w, "FailRestartBtn", fail, centre, {200, 60}, {0, 0}, gm, "RestartLevel");
    MakeButton(w, "FailMenuBtn", fail, centre, {200, 60}, {0, -100}, gm, "MainMenu");
    // A child of the HUD, not of the fail dialogue, so it is shown and hidden on its own. The
    // dialogue ends 210 below the centre and this button begins at 230, so both can be seen
    // together.
    gm->RewindClickBtn = MakeButton(w, "RewindClickBtn", hud, centre, {200, 60}, {0, -260}, gm,
                                    "RewindBtnClick", false);
    GameObject* revive = dialogue("RewardAdDialogue");
    gm->RewardAdDialogue = revive;
    MakeButton(w, "YesBtn", revive, centre, {160, 60}, {-100, -100}, gm, "Yes_Click");
    MakeButton(w, "NoBtn", revive, centre, {160, 60}, {100, -100}, gm, "No_Click");
    // An empty panel: the manager has something to show, but it holds no buttons.
    gm->Rate_Us_Panel = dialogue("RateUsPanel");

    // Unlike the dialogues this starts active, and as the last child of the HUD it covers all the
    // rest. Controls beneath it stay hidden until it is deactivated.
    GameObject* loading = Element(w, "LoadingPanel", hud, {0, 0}, {0, 0});
    loading->GetComponent<RectTransform>()->StretchToParent();
    Picture(loading, Color::black());
    gm->LoadingPanel = loading;
}

}  // namespace

// Only stores the builders; a scene's objects are made when it is loaded. The indices are part of
// the contract, since scenes are loaded by number.
void RegisterTestScenes() {
    SceneManager::Register(0, "TestSplash", BuildSplash);
    SceneManager::Register(1, "TestMenu", BuildMenu);
    SceneManager::Register(2, "TestMission", BuildMission);
}

}  // namespace kestrel::app
