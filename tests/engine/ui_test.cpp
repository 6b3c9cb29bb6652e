// UI hit testing, pointer dispatch and widgets: buttons, event triggers, sliders, scroll
// bars, toggles and input fields, with persistent listeners called by name.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/platform/fake_platform.h"
#include "engine/support/engine_fixture.h"
#include "engine/ui/ui.h"

namespace kestrel::testing {
namespace {

/// A behaviour with handlers, as game menus have them.
class Handlers : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    KESTREL_COMPONENT(Handlers)
public:
    Handlers() = default;
    Handlers(const Handlers&) = default;

    Lines* log = nullptr;
    // Starts at a value that no test passes, so a handler that was not called cannot look like one
    // that was.
    int level = -1;
    float sliderValue = -1.0f;
    Slider* slider = nullptr;

    void PlayBtn_Click() { Write("PlayBtn_Click"); }
    void UPBtnClickDown() { Write("UPBtnClickDown"); }
    void UPBtnClickUp() { Write("UPBtnClickUp"); }
    void LevelClick(int n) {
        level = n;
        Write("LevelClick");
    }
    void OnSlider(float v) {
        sliderValue = v;
        Write("OnSlider");
    }
    // Takes an object pointer, and is registered by the macro after the class instead of in
    // Reflect.
    void BySlider(Slider* s) {
        slider = s;
        Write("BySlider");
    }
    // The two pointer hooks are reached through the handler interfaces and not by name, so Reflect
    // does not list them.
    void OnPointerDown(PointerEventData&) override { Write("OnPointerDown"); }
    void OnPointerUp(PointerEventData&) override { Write("OnPointerUp"); }

    // A persistent listener stores a method name as text, so a handler has to be registered here
    // to be callable that way. The macro argument is also the name that PersistentCall looks up:
    // renaming a method means changing the strings in the tests.
    void Reflect(Reflector& r) override {
        Behaviour::Reflect(r);
        KESTREL_METHOD(PlayBtn_Click);
        KESTREL_METHOD(UPBtnClickDown);
        KESTREL_METHOD(UPBtnClickUp);
        KESTREL_METHOD_ARG(LevelClick, int);
        KESTREL_METHOD_ARG(OnSlider, float);
    }

private:
    void Write(const char* what) {
        // The log starts as null, so handlers whose log is not set run without recording.
        if (log)
            log->push_back(std::string(name()) + "." + what);
    }
};

// Makes the pointer-taking handler callable by name, for PersistentCall::WithObject below.
KESTREL_EVENT_METHOD(Handlers, BySlider, Slider*);

// Supplies a 1280 x 720 fake screen, at which one canvas unit is one pixel, so the boxes and the
// pointer positions in the tests use the same numbers. Pointer state is global and is reset around
// each test.
class UiTest : public EngineFixture {
protected:
    UiTest() {
        Platform::Set(std::make_unique<FakePlatform>());  // 1280 x 720
        // A press or a focused field left by an earlier test would otherwise leak into this one.
        UiInput::Reset();
        canvas = MakeCanvas("Canvas", 0);
    }
    ~UiTest() override {
        // Done before the base destructor clears the world, so the input code holds no objects
        // from it while they are destroyed.
        UiInput::Reset();
        Platform::Set(nullptr);
    }

    // A canvas with a higher order is drawn over, and hit before, one with a lower order.
    GameObject* MakeCanvas(std::string name, int order) {
        GameObject* go = Create(std::move(name));
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    /// A raycast-target image at bottom-left (x, y) of size (w, h), in canvas units.
    GameObject* Box(std::string name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* go = Create(std::move(name), parent);
        auto* rt = go->AddComponent<RectTransform>();
        // With anchor and pivot both at the bottom-left, the position is the box's own corner: x =
        // 100 and w = 50 cover 100..150. The pivot has to be set as well, otherwise the same
        // position would place another point of the box.
        rt->SetAnchorPoint({0, 0}, {w, h}, {x, y});
        rt->pivot = {0, 0};
        go->AddComponent<Image>();
        return go;
    }
    // The size is fixed at 100 x 50, so a button at (100, 100) covers 100..200 by 100..150 and a
    // tap at (120, 120) lands on it.
    Button* MakeButton(std::string name, GameObject* parent, float x, float y) {
        GameObject* go = Box(std::move(name), parent, x, y, 100, 50);
        auto* b = go->AddComponent<Button>();
        b->targetGraphic = go->GetComponent<Image>();
        return b;
    }
    // The handlers sit on an object of their own outside the canvas, so they receive calls from
    // listeners but no bubbling pointer events.
    Handlers* MakeHandlers(std::string name = "Menu") {
        auto* h = Create(std::move(name))->AddComponent<Handlers>();
        h->log = &log;
        return h;
    }

    GameObject* canvas = nullptr;
};

TEST_F(UiTest, HitTestingPicksTheTopMostActiveTarget) {
    GameObject* back = Box("Back", canvas, 0, 0, 400, 400);
    GameObject* front = Box("Front", canvas, 100, 100, 100, 100);
    GameObject* otherCanvas = MakeCanvas("Overlay", 5);
    GameObject* overlay = Box("Overlay", otherCanvas, 150, 150, 100, 100);
    GameObject* lowCanvas = MakeCanvas("Under", -1);
    Box("Under", lowCanvas, 0, 0, 1280, 720);

    struct Case {
        Vector2 point;
        GameObject* expected;
    };
    // At (160, 160) all four boxes overlap and the canvas with order 5 wins. At (1000, 600) there
    // is only the full-screen box on the canvas with order -1, which shows that lower canvases are
    // still searched when the upper ones give no hit.
    const Case cases[] = {
        {{50, 50}, back},       // only the back panel
        {{120, 120}, front},    // later sibling on top of the earlier one
        {{160, 160}, overlay},  // higher sort order wins over hierarchy
        {{1000, 600}, lowCanvas->transform()->GetChild(0)->gameObject()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiRaycast(c.point), c.expected) << c.point.x << "," << c.point.y;
    }

    // Not a raycast target: the element below takes the hit.
    overlay->GetComponent<Image>()->raycastTarget = false;
    // Front covers 100..200 on both axes, so it is next in line at this point, ahead of Back.
    EXPECT_EQ(UiRaycast({160, 160}), front);
    // Inactive parent: its whole tree is skipped.
    GameObject* group = Create("Group", canvas);
    group->AddComponent<RectTransform>()->StretchToParent();
    GameObject* child = Box("Child", group, 0, 0, 400, 400);
    // Group was created after Back and Front, so its child is drawn over Back and takes the point.
    EXPECT_EQ(UiRaycast({50, 50}), child);
    group->SetActive(false);
    EXPECT_EQ(UiRaycast({50, 50}), back);
    // A disabled canvas receives nothing.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    // With the whole canvas out, the search goes on to the canvas below it.
    EXPECT_EQ(UiRaycast({50, 50}), lowCanvas->transform()->GetChild(0)->gameObject());
}

TEST_F(UiTest, ButtonClicksOnDownAndUpOverItAndCallsTheListenerByName) {
    Handlers* menu = MakeHandlers();
    Button* play = MakeButton("Play", canvas, 100, 100);
    play->onClick.AddPersistentListener(PersistentCall(menu, "PlayBtn_Click"));
    int codeClicks = 0;
    // Listeners added in code and persistent ones sit on the same event, and one tap must run
    // both.
    play->onClick.AddListener([&] { ++codeClicks; });

    UiInput::Tap({120, 120});
    EXPECT_EQ(TakeLog(), Lines{"Menu.PlayBtn_Click"});
    EXPECT_EQ(codeClicks, 1);

    // Moving off before release: no click. Moving within: still a click.
    UiInput::PointerDown(0, {120, 120});
    // (400, 400) is outside the button. The release there ends the press without a click.
    UiInput::PointerMove(0, {400, 400});
    UiInput::PointerUp(0, {400, 400});
    // A second pointer id keeps this press apart from the one before. The log then holds one click
    // for the two presses.
    UiInput::PointerDown(1, {110, 110});
    UiInput::PointerMove(1, {130, 115});
    UiInput::PointerUp(1, {130, 115});
    EXPECT_EQ(TakeLog(), Lines{"Menu.PlayBtn_Click"});

    // Down elsewhere, up on the button: no click.
    UiInput::PointerDown(0, {600, 600});
    // The release is over the button, but the press was not, and a click needs both.
    UiInput::PointerUp(0, {120, 120});
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UiTest, InactiveDisabledOrNonInteractableButtonsDoNotClick) {
    Handlers* menu = MakeHandlers();
    Button* b = MakeButton("Play", canvas, 100, 100);
    b->onClick.AddPersistentListener(PersistentCall(menu, "PlayBtn_Click"));
    Image* image = b->GetComponent<Image>();

    // A hold handler on the same object follows the button's state.
    b->gameObject()->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerDown,
                                                       PersistentCall(menu, "UPBtnClickDown"));
    b->SetInteractable(false);
    // The tint changes as soon as the state does, without a frame having run.
    EXPECT_EQ(image->drawColor(), b->colors.disabledColor);
    // It still blocks what lies beneath, but does not react.
    Box("Beneath", canvas, 0, 0, 1280, 720)->transform()->SetAsFirstSibling();
    // A locked button still catches the pointer, so a tap on it does not fall through to what is
    // behind.
    EXPECT_EQ(UiRaycast({120, 120}), b->gameObject());
    UiInput::Tap({120, 120});
    // Calling Click from code obeys the same rule as a tap, and its result tells whether the click
    // took place.
    EXPECT_FALSE(b->Click());

    b->SetInteractable(true);
    EXPECT_EQ(image->drawColor(), Color::white());
    // Covers everything since the start: neither the tap nor Click ran the listener, and the hold
    // trigger stayed silent too.
    EXPECT_EQ(TakeLog(), Lines{});
    // A disabled button component does not click; the trigger beside it still works.
    b->SetEnabled(false);
    // Unlike a button that is not interactable, a button component that is disabled no longer
    // holds back the trigger on the same object.
    UiInput::Tap({120, 120});
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(TakeLog(), Lines{"Menu.UPBtnClickDown"});

    b->SetEnabled(true);
    b->gameObject()->SetActive(false);
    UiInput::Tap({120, 120});
    EXPECT_FALSE(b->Click());
    EXPECT_TRUE(TakeLog().empty());

    b->gameObject()->SetActive(true);
    // Click raises just the click event, so the trigger's pointer-down line is absent. The tap
    // below goes through a real press and logs both, the press first.
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(TakeLog(), Lines{"Menu.PlayBtn_Click"});
    UiInput::Tap({120, 120});
    EXPECT_EQ(TakeLog(), (Lines{"Menu.UPBtnClickDown", "Menu.PlayBtn_Click"}));
}

TEST_F(UiTest, FrameInputFromTheFrontEndReachesTheUi) {
    Handlers* menu = MakeHandlers();
    Button* b = MakeButton("Play", canvas, 100, 100);
    b->onClick.AddPersistentListener(PersistentCall(menu, "PlayBtn_Click"));
    InputState& in = InputState::Get();
    // InputState is one shared object, so it is emptied before and after the test.
    in.Reset();
    in.MouseMove({120, 120});
    in.MouseButtonDown(0);
    // Events are queued until NextFrame makes them the current frame's input, and
    // ProcessInputState then hands that frame to the UI. Both calls are needed, in this order.
    in.NextFrame(0.02f);
    UiInput::ProcessInputState();
    EXPECT_TRUE(b->isPressed());
    in.MouseButtonUp(0);
    // The touch goes down and up within a single frame and must still count as a tap. Along with
    // the mouse release that makes two clicks.
    in.TouchDown(0, {130, 130});  // a finger taps it too, on its own pointer
    in.TouchUp(0, {130, 130});
    in.NextFrame(0.02f);
    UiInput::ProcessInputState();
    EXPECT_EQ(TakeLog(), (Lines{"Menu.PlayBtn_Click", "Menu.PlayBtn_Click"}));
    in.Reset();
}

TEST_F(UiTest, ButtonHiddenWhilePressedGivesNoClick) {
    Handlers* menu = MakeHandlers();
    Button* b = MakeButton("Play", canvas, 100, 100);
    b->onClick.AddPersistentListener(PersistentCall(menu, "PlayBtn_Click"));
    UiInput::PointerDown(0, {120, 120});
    EXPECT_TRUE(b->isPressed());
    // Hiding the object drops the press, so the release at the same spot finds nothing to click.
    b->gameObject()->SetActive(false);
    UiInput::PointerUp(0, {120, 120});
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UiTest, EventTriggerHoldButtonReachesDownAndUpHandlers) {
    Handlers* arm = MakeHandlers("Arm");
    GameObject* up = Box("UpBtn", canvas, 0, 0, 100, 100);
    auto* trigger = up->AddComponent<EventTrigger>();
    trigger->Add(EventTriggerType::PointerDown, PersistentCall(arm, "UPBtnClickDown"));
    trigger->Add(EventTriggerType::PointerUp, PersistentCall(arm, "UPBtnClickUp"));

    // A pointer id other than 0 shows that a press does not depend on being the first finger.
    UiInput::PointerDown(3, {50, 50});
    EXPECT_EQ(TakeLog(), Lines{"Arm.UPBtnClickDown"});
    // Held while the finger slides, even off the button: the release still reaches it.
    UiInput::PointerMove(3, {60, 80});
    // (300, 300) is well outside the 100 x 100 box. The release goes to the object that took the
    // press, not to the one under the finger, so a held control cannot stay stuck down.
    UiInput::PointerMove(3, {300, 300});
    UiInput::PointerUp(3, {300, 300});
    EXPECT_EQ(TakeLog(), Lines{"Arm.UPBtnClickUp"});
}

TEST_F(UiTest, TwoFingersHoldTwoButtonsAtOnce) {
    Handlers* arm = MakeHandlers("Arm");
    Handlers* pedals = MakeHandlers("Pedals");
    GameObject* a = Box("A", canvas, 0, 0, 100, 100);
    a->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerDown,
                                         PersistentCall(arm, "UPBtnClickDown"));
    a->GetComponent<EventTrigger>()->Add(EventTriggerType::PointerUp,
                                         PersistentCall(arm, "UPBtnClickUp"));
    GameObject* b = Box("B", canvas, 500, 0, 100, 100);
    b->AddComponent<EventTrigger>()->Add(EventTriggerType::PointerDown,
                                         PersistentCall(pedals, "UPBtnClickDown"));
    b->GetComponent<EventTrigger>()->Add(EventTriggerType::PointerUp,
                                         PersistentCall(pedals, "UPBtnClickUp"));
    // The presses overlap in time and each is tracked by its pointer id. Lifting finger 0 must
    // release Arm alone while Pedals stays held, hence the exact order in the log.
    UiInput::PointerDown(0, {50, 50});
    UiInput::PointerDown(1, {550, 50});
    UiInput::PointerUp(0, {50, 50});
    UiInput::PointerUp(1, {550, 50});
    EXPECT_EQ(TakeLog(), (Lines{"Arm.UPBtnClickDown", "Pedals.UPBtnClickDown", "Arm.UPBtnClickUp",
                                "Pedals.UPBtnClickUp"}));
}

TEST_F(UiTest, PointerEventsBubbleToTheFirstAncestorWithAHandler) {
    GameObject* area = Box("DragArea", canvas, 0, 0, 600, 600);
    auto* h = area->AddComponent<Handlers>();
    h->log = &log;
    Box("Label", area, 10, 10, 100, 100);  // a child image without handlers
    // The tap hits the label's image, which has no handler, so the event climbs to the parent. The
    // log names the object that owns the handler.
    UiInput::Tap({20, 20});
    EXPECT_EQ(TakeLog(), (Lines{"DragArea.OnPointerDown", "DragArea.OnPointerUp"}));
    // A disabled behaviour no longer receives the bubbled events.
    h->SetEnabled(false);
    UiInput::Tap({20, 20});
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UiTest, PersistentCallsPassFixedAndEventArguments) {
    Handlers* menu = MakeHandlers();
    Button* b = MakeButton("Level7", canvas, 0, 0);
    // The argument 8 is stored with the listener, as a click carries no value of its own.
    b->onClick.AddPersistentListener(PersistentCall::WithInt(menu, "LevelClick", 8));
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(menu->level, 8);

    GameObject* go = Box("Slider", canvas, 0, 200, 200, 20);
    auto* s = go->AddComponent<Slider>();
    // Two ways to fill the argument: this call passes on the value of the event, the next a fixed
    // object chosen when the listener was added.
    s->onValueChanged.AddPersistentListener(PersistentCall::WithEventValue(menu, "OnSlider"));
    s->onValueChanged.AddPersistentListener(PersistentCall::WithObject(menu, "BySlider", s));
    s->SetValue(0.25f);
    EXPECT_FLOAT_EQ(menu->sliderValue, 0.25f);
    EXPECT_EQ(menu->slider, s);

    // A GameObject target understands SetActive.
    GameObject* panel = Create("Panel");
    b->onClick.AddPersistentListener(PersistentCall::WithBool(panel, "SetActive", false));
    // The button still has its LevelClick listener, so this click runs that one as well and writes
    // another line to the log.
    b->Click();
    EXPECT_FALSE(panel->activeSelf());

    // A missing method or a destroyed target is logged and skipped; the rest still run.
    Debug::ClearCaptured();
    Button* c = MakeButton("Other", canvas, 0, 0);
    c->onClick.AddPersistentListener(PersistentCall(menu, "NoSuchMethod"));
    c->onClick.AddPersistentListener(PersistentCall(menu, "PlayBtn_Click"));
    // Throws away the lines logged by the slider and the level button, so the next check sees the
    // one click alone.
    TakeLog();
    c->Click();
    EXPECT_EQ(TakeLog(), Lines{"Menu.PlayBtn_Click"});
    // One warning for the unknown name. The listener after it still ran, so a failing call does
    // not stop the list.
    EXPECT_EQ(Debug::CountContaining("[ui]"), 1u);
}

TEST_F(UiTest, InstantiatedButtonCallsTheCopiedTarget) {
    GameObject* templ = Create("Dialog", canvas);
    templ->AddComponent<RectTransform>()->StretchToParent();
    auto* h = templ->AddComponent<Handlers>();
    h->log = &log;
    Button* b = MakeButton("Ok", templ, 0, 0);
    // The target is inside the tree that gets copied, which is what makes remapping it possible.
    b->onClick.AddPersistentListener(PersistentCall(h, "PlayBtn_Click"));

    GameObject* copy = world.Instantiate(*templ, canvas->transform());
    copy->name = "Copy";
    Button* copied = copy->transform()->GetChild(0)->gameObject()->GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->onClick.GetPersistentEventCount(), 1);
    // The copied listener must point to the handlers of the copy. If it kept the old target,
    // pressing the button in the copy would act on the template.
    EXPECT_EQ(copied->onClick.persistentCalls()[0].target.get(), copy->GetComponent<Handlers>());
}

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    auto* s = Box("S", canvas, 100, 0, 200, 20)->AddComponent<Slider>();
    std::vector<float> seen;
    // Attached before the range is set, so a change caused by the new minimum is recorded too.
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetMinValue(1.0f);  // value 0 clamps up to 1
    s->SetMaxValue(10.0f);
    struct Case {
        float set;
        bool whole;
        float expected;
    };
    // Halves round to the even neighbour: 4.5 gives 4 and 5.5 gives 6. NaN cannot be ordered
    // against the limits and falls back to the minimum, 1.
    const Case cases[] = {
        {5.5f, false, 5.5f}, {20.0f, false, 10.0f}, {-3.0f, false, 1.0f},
        {4.5f, true, 4.0f},  {5.5f, true, 6.0f},    {std::nanf(""), false, 1.0f},
    };
    for (const Case& c : cases) {
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected) << c.set;
    }
    // The first 1.0 comes from SetMinValue raising the value from 0. Raising the maximum to 10
    // changes nothing and adds no entry. The other six are the cases in order, as each of them
    // differs from the value before it.
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 5.5f, 10.0f, 1.0f, 4.0f, 6.0f, 1.0f}));
    seen.clear();
    s->SetValue(1.0f);  // unchanged: no notification
    s->SetValueWithoutNotify(3.0f);
    EXPECT_TRUE(seen.empty());
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
}

TEST_F(UiTest, SliderFollowsThePointerAlongItsDirection) {
    auto* s = Box("S", canvas, 100, 0, 200, 20)->AddComponent<Slider>();
    // The slider covers x from 100 to 300, so a press at 150 gives (150 - 100) / 200 = 0.25. The
    // value jumps to the pointer on the press itself.
    UiInput::PointerDown(0, {150, 10});  // a quarter along
    EXPECT_NEAR(s->value(), 0.25f, 1e-5f);
    // Moving by 4 pixels adds 4 / 200 = 0.02. A minimum drag distance would swallow so small a
    // step.
    UiInput::PointerMove(0, {154, 10});  // no drag threshold for sliders
    EXPECT_NEAR(s->value(), 0.27f, 1e-5f);
    UiInput::PointerMove(0, {252, 10});
    EXPECT_NEAR(s->value(), 0.76f, 1e-5f);
    UiInput::PointerMove(0, {900, 10});  // past the end: clamped
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    UiInput::PointerUp(0, {900, 10});

    s->direction = SliderDirection::RightToLeft;
    UiInput::PointerDown(0, {150, 10});
    // Mirrored, the same point gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(s->value(), 0.75f, 1e-5f);
    UiInput::PointerUp(0, {150, 10});

    s->SetInteractable(false);
    // If the press were taken it would give 1 - 190 / 200 = 0.05, so an unchanged 0.75 shows that
    // it was ignored.
    UiInput::PointerDown(0, {290, 10});
    UiInput::PointerUp(0, {290, 10});
    EXPECT_NEAR(s->value(), 0.75f, 1e-5f);
}

TEST_F(UiTest, ScrollbarSizeAndStepsStayInRange) {
    auto* bar = Box("Fuel", canvas, 0, 0, 100, 10)->AddComponent<Scrollbar>();
    // The size is a share of the bar and is held between 0 and 1, at both ends.
    bar->SetSize(1.5f);
    EXPECT_FLOAT_EQ(bar->size(), 1.0f);
    bar->SetSize(-0.1f);
    EXPECT_FLOAT_EQ(bar->size(), 0.0f);
    bar->SetSize(0.35f);
    EXPECT_FLOAT_EQ(bar->size(), 0.35f);
    // Five steps mean five positions, 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25.
    bar->SetNumberOfSteps(5);
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject* go = Box("Sound", canvas, 0, 0, 50, 50);
    auto* t = go->AddComponent<Toggle>();
    GameObject* mark = Box("Check", go, 0, 0, 50, 50);
    t->graphic = mark->GetComponent<Image>();
    // Set before the listener is attached, so `seen` holds just the changes made by the taps.
    t->SetIsOn(true);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    UiInput::Tap({10, 10});  // hits the mark, bubbles to the toggle
    EXPECT_FALSE(t->isOn());
    // The mark is hidden by disabling its image and not the object, which also takes it out of hit
    // testing.
    EXPECT_FALSE(mark->GetComponent<Image>()->enabled());
    UiInput::Tap({10, 10});  // the mark is hidden now: the toggle's own image takes it
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, InputFieldKeepsToTheCharacterLimitInCharactersNotBytes) {
    GameObject* go = Box("Plate", canvas, 0, 0, 300, 40);
    auto* field = go->AddComponent<InputField>();
    auto* label = Box("Text", go, 0, 0, 300, 40)->AddComponent<Text>();
    // Box adds an image along with the rectangle. It is disabled so that it does not cover the
    // field.
    label->GetComponent<Image>()->SetEnabled(false);
    field->textComponent = label;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
    field->SetCharacterLimit(6);

    // Typing needs focus: a tap gives it.
    UiInput::TypeText("AB");
    // Text typed without focus is dropped and not kept for the field that gains focus next.
    EXPECT_EQ(field->text(), "");
    UiInput::Tap({10, 10});
    ASSERT_TRUE(field->isFocused());
    // Four characters of the six are used here. The next call offers four more: the two CJK ones
    // fit and X and Y are cut. The result is 6 characters in 4 + 6 = 10 bytes.
    UiInput::TypeText("AB12");
    UiInput::TypeText("\xE4\xB8\xAD\xE6\x96\x87XY");  // two CJK characters, then two more
    EXPECT_EQ(field->text(), "AB12\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(field->length(), 6);
    EXPECT_EQ(label->text, field->text());
    // Removes one whole character, here three bytes. Removing a single byte would leave broken
    // UTF-8.
    UiInput::Backspace();
    EXPECT_EQ(field->text(), "AB12\xE4\xB8\xAD");
    // Typing inserts at the caret and not at the end. Five characters plus one still meet the
    // limit.
    field->SetCaretPosition(0);
    UiInput::TypeText("Z");
    EXPECT_EQ(field->text(), "ZAB12\xE4\xB8\xAD");

    // Setting from code is cut to the limit too, whole characters only.
    field->SetText(
        "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD");
    // Seven characters of three bytes each were passed in. Six remain, which is 18 bytes.
    EXPECT_EQ(field->length(), 6);
    EXPECT_EQ(field->text().size(), 18u);

    // A tap elsewhere ends editing.
    UiInput::Tap({900, 600});
    EXPECT_FALSE(field->isFocused());
    // Losing focus reports the end of editing once, with the final text.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], field->text());
    // Two accepted inputs, the backspace, the inserted Z and SetText make five. The text typed
    // without focus and the end of editing add none.
    EXPECT_EQ(changes.size(), 5u);
}

// ---- Keyboard and controller focus ---------------------------------------------------------

/// One frame whose input is these key taps.
void TapKeys(std::initializer_list<KeyCode> keys) {
    // Works on the shared InputState, so a test using this helper resets it at its end.
    InputState& in = InputState::Get();
    for (KeyCode k : keys)
        in.KeyDown(k);
    in.NextFrame(0.02f);
    UiInput::ProcessInputState();
    for (KeyCode k : keys)
        in.KeyUp(k);
    // A second frame carries the releases. Without it the keys would still be held, and the next
    // call with the same key would not be a new press.
    in.NextFrame(0.02f);
    UiInput::ProcessInputState();
}

// Gives a readable placeholder when nothing has the focus, so a failed comparison prints a name
// instead of reading through null.
std::string FocusedName() {
    return UiFocus::focused() ? UiFocus::focused()->name : "(none)";
}

TEST_F(UiTest, FocusGoesToWhatAFingerCouldTap) {
    MakeButton("Top", canvas, 100, 400);
    MakeButton("Left", canvas, 100, 100);
    MakeButton("Right", canvas, 400, 110);
    MakeButton("Far", canvas, 700, 400);
    MakeButton("Locked", canvas, 700, 100)->SetInteractable(false);
    MakeButton("Covered", canvas, 1000, 100);
    // Spans 950..1150 by 50..250 and so hides the whole of "Covered". It has no handler itself, so
    // it is not a candidate either.
    Box("Dialogue", canvas, 950, 50, 200, 200);  // drawn later, over "Covered"
    GameObject* hidden = MakeButton("Hidden", canvas, 1000, 500)->gameObject();
    hidden->SetActive(false);
    GameObject* trigger = Box("Trigger", canvas, 400, 400, 100, 50);
    // A trigger is enough to make an object focusable; it need not be a button.
    trigger->AddComponent<EventTrigger>();

    Lines names;
    for (const FocusCandidate& c : UiFocus::Candidates())
        names.push_back(c.object->name);
    // Candidates come in the order they were created. The locked, covered and inactive buttons are
    // left out.
    EXPECT_EQ(names, (Lines{"Top", "Left", "Right", "Far", "Trigger"}));

    // Along the direction counts once, across it twice: Right is beside Left, Far is not.
    const std::vector<FocusCandidate> all = UiFocus::Candidates();
    struct Case {
        Vector2 dir;
        const char* expected;
    };
    // From Left's centre (150, 125), Right at (450, 135) costs 300 + 2 * 10 = 320 and Far at (750,
    // 425) costs 600 + 2 * 300 = 1200. Upwards, Top costs 300, while Right, a mere 10 higher,
    // costs 10 + 2 * 300 = 610. Nothing lies to the left or below.
    const Case cases[] = {
        {{1, 0}, "Right"}, {{0, 1}, "Top"}, {{-1, 0}, nullptr}, {{0, -1}, nullptr}};
    // Index 1 is Left, by the order checked above. Its object is passed to Nearest as the one to
    // leave out of the search.
    const Vector2 fromLeft = all[1].screenRect.center();
    for (const Case& c : cases) {
        const auto next = UiFocus::Nearest(all, fromLeft, c.dir, all[1].object);
        EXPECT_EQ(next ? next->object->name : std::string("(none)"),
                  c.expected ? c.expected : "(none)")
            << c.dir.x << "," << c.dir.y;
    }
}

TEST_F(UiTest, BackControlsAreKnownByTheWordsOfTheirNames) {
    // Names are cut into words at capitals and underscores, and whole words are compared.
    // "ExitNoBtn" matches through "No", while "NoticeOkBtn" and "Backdrop" merely begin with the
    // letters of such a word. Lower-case "cancel" shows that case does not matter, and "ExitBtn"
    // that leaving the game is not going back.
    const std::pair<const char*, bool> cases[] = {
        {"BackBtn", true},
        {"SusBack_Btn", true},
        {"DailyCloseBtn", true},
        {"CloseBtn", true},
        {"ExitNoBtn", true},
        {"NoBtn", true},
        {"RateLaterBtn", true},
        {"cancel", true},
        {"NoticeOkBtn", false},
        {"PlayBtn", false},
        {"Backdrop", false},
        {"ExitBtn", false},
        {"CamberChange_BackBtn_Click", true},
        {"", false},
    };
    for (const auto& [name, back] : cases)
        EXPECT_EQ(UiFocus::IsBackName(name), back) << name;
}

TEST_F(UiTest, KeysShowMoveAndPressTheFocusAsATap) {
    Handlers* menu = MakeHandlers();
    Button* top = MakeButton("Top", canvas, 100, 400);
    Button* left = MakeButton("Left", canvas, 100, 100);
    Button* right = MakeButton("Right", canvas, 400, 100);
    right->onClick.AddPersistentListener(PersistentCall(menu, "PlayBtn_Click"));
    // The highest control on the screen, so by position alone it would be first. It is still put
    // last, which keeps the first key from landing on the way out.
    Button* back = MakeButton("BackBtn", canvas, 10, 600);
    int backs = 0;
    back->onClick.AddListener([&] { ++backs; });
    (void)top;
    (void)left;

    // The first key shows the focus on the first control in reading order (back last).
    TapKeys({KeyCode::DownArrow});
    // This key makes the focus visible and does not move it as well: a move down would have ended
    // on Left.
    EXPECT_EQ(FocusedName(), "Top");
    EXPECT_TRUE(UiFocus::visible());
    TapKeys({KeyCode::DownArrow});
    EXPECT_EQ(FocusedName(), "Left");
    TapKeys({KeyCode::RightArrow});
    EXPECT_EQ(FocusedName(), "Right");
    TapKeys({KeyCode::RightArrow});  // nothing further right: it stays
    EXPECT_EQ(FocusedName(), "Right");
    // Moving the focus across the controls must not press any of them.
    EXPECT_TRUE(TakeLog().empty());
    // Return acts on the focused control as a tap would, so its click listener runs once.
    TapKeys({KeyCode::Return});
    EXPECT_EQ(TakeLog(), (Lines{"Menu.PlayBtn_Click"}));
    TapKeys({KeyCode::JoystickButton0});  // a controller's A
    EXPECT_EQ(TakeLog(), (Lines{"Menu.PlayBtn_Click"}));

    // Escape and B press the back control, shown or not.
    TapKeys({KeyCode::Escape});
    TapKeys({KeyCode::JoystickButton1});
    // The focus was on Right both times, so these keys find the back control by its name and not
    // through the focus.
    EXPECT_EQ(backs, 2);

    // A pointer hides the focus; the next key shows it again where it was.
    TapKeys({KeyCode::RightArrow});
    InputState& in = InputState::Get();
    // An empty spot, so the click presses nothing and its one effect is to hide the focus.
    in.MouseMove({700, 700});
    in.MouseButtonDown(0);
    in.NextFrame(0.02f);
    UiInput::ProcessInputState();
    in.MouseButtonUp(0);
    in.NextFrame(0.02f);
    UiInput::ProcessInputState();
    EXPECT_FALSE(UiFocus::visible());
    // While the focus is hidden the user cannot see what Return would press, so the first key just
    // brings it back.
    TapKeys({KeyCode::Return});
    EXPECT_TRUE(TakeLog().empty()) << "a hidden focus pressed its control";
    EXPECT_TRUE(UiFocus::visible());

    // Its control goes away: a shown focus moves to the first control at once.
    right->gameObject()->SetActive(false);
    // A frame without any key is enough: the focus is checked each time input is processed, so it
    // does not stay on an inactive object.
    in.NextFrame(0.02f);
    UiInput::ProcessInputState();
    EXPECT_EQ(FocusedName(), "Top");

    // While the game steers with the arrows they are its own.
    Input::GetAxis("Horizontal");
    // Reading the axis marks the arrows as in use by the game. Otherwise this key would have moved
    // the focus from Top down to Left.
    TapKeys({KeyCode::DownArrow});
    EXPECT_EQ(FocusedName(), "Top");
    EXPECT_FALSE(UiFocus::visible());
    in.Reset();
}

TEST_F(UiTest, FocusedSlidersTakeLeftAndRightAndFieldsKeepTheirCaret) {
    GameObject* go = Box("Volume", canvas, 100, 300, 300, 40);
    auto* slider = go->AddComponent<Slider>();
    // The range is 0 to 2, so that a step relative to the range differs from a fixed step of 0.1.
    slider->SetMaxValue(2.0f);
    slider->SetValue(1.0f);
    MakeButton("Below", canvas, 100, 200);

    // The first key shows the focus on the topmost control, whichever arrow it is.
    TapKeys({KeyCode::UpArrow});
    ASSERT_EQ(FocusedName(), "Volume");
    TapKeys({KeyCode::RightArrow});
    // One press moves the value by 0.2, a tenth of the range. Two presses back give 1.2 - 0.4 =
    // 0.8.
    EXPECT_FLOAT_EQ(slider->value(), 1.2f);
    TapKeys({KeyCode::LeftArrow});
    TapKeys({KeyCode::LeftArrow});
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    // Up and Down are not used by the horizontal slider, so they still move the focus away from
    // it.
    TapKeys({KeyCode::DownArrow});
    EXPECT_EQ(FocusedName(), "Below");

    // A field being typed in: Left/Right move its caret, Return submits it and presses nothing.
    GameObject* fieldObject = Box("Plate", canvas, 100, 100, 300, 40);
    // Added below the other controls, so one more Down arrow reaches it.
    auto* field = fieldObject->AddComponent<InputField>();
    int submits = 0;
    field->onEndEdit.AddListener([&](const std::string&) { ++submits; });
    TapKeys({KeyCode::DownArrow});
    ASSERT_EQ(FocusedName(), "Plate");
    TapKeys({KeyCode::Return});  // a tap: the field takes the keyboard
    ASSERT_EQ(UiInput::focusedField(), field);
    InputState& in = InputState::Get();
    // Typed text takes the same route as keys: it is queued, made current by NextFrame and then
    // delivered to the focused field.
    in.TypeText("AB");
    in.NextFrame(0.02f);
    UiInput::ProcessInputState();
    TapKeys({KeyCode::LeftArrow});
    // The caret stood at 2, after "AB". The key moves it to 1 and is used up there, so the focus
    // does not move.
    EXPECT_EQ(field->caretPosition(), 1);
    EXPECT_EQ(FocusedName(), "Plate");
    TapKeys({KeyCode::Return});
    // One Return ends the edit exactly once.
    EXPECT_EQ(submits, 1);
    in.Reset();
}

}  // namespace
}  // namespace kestrel::testing
