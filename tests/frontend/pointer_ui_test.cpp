// Window pointer events through the mapping into the UI: the y flip and the drawable scale must
// put a click where the UI hit-tests it, and fingers must hold several controls at once.

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "frontend/input_mapping.h"

namespace kestrel::frontend {
namespace {

// Two square buttons on one canvas, driven only through window events. The events go into mapper_,
// which passes them to the shared InputState, and UiInput turns that state into presses on the
// buttons. InputState and UiInput are global, so they are reset before and after each test to keep
// one test's pointers out of the next.
class PointerUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakePlatform>();
        fake->setScreenSize(1280, 720);
        Platform::Set(std::move(fake));
        world_.MakeCurrent();
        InputState::Get().Reset();
        UiInput::Reset();
        mapper_.SetViewSize(1280, 720, 1280, 720);
        GameObject* canvas = world_.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // Screen rects (bottom-left origin): brake x 50..250, gas x 1030..1230, both y 50..250.
        brake_ = MakeButton(canvas->transform(), "Brake", {0, 0}, {150, 150}, brakeClicks_);
        gas_ = MakeButton(canvas->transform(), "Gas", {1, 0}, {-150, 150}, gasClicks_);
    }
    // The world goes first, while the platform and the click counters its buttons refer to still
    // exist; brake_ and gas_ must not be used after that.
    void TearDown() override {
        world_.Clear();
        UiInput::Reset();
        InputState::Get().Reset();
        Platform::Set(nullptr);
    }
    // The centre is an offset from the anchor: Gas hangs on the bottom-right corner, x = 1280, so
    // -150 puts its middle at 1130 and its 200 wide rect at 1030 to 1230. The listener keeps a
    // reference to the counter, which has to outlive the button.
    Button* MakeButton(Transform* parent, const char* name, Vector2 anchor, Vector2 centre,
                       int& clicks) {
        GameObject* go = world_.CreateGameObject(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorPoint(anchor, {200, 200}, centre);
        rt->pivot = {0.5f, 0.5f};
        go->AddComponent<Image>();
        auto* button = go->AddComponent<Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    // The order matters: the mapper hands over what it gathered, InputState steps to the new
    // frame, and only then does the UI read it.
    void Frame() {
        mapper_.EndFrame(1.0f / 60.0f, InputState::Get());
        InputState::Get().NextFrame(1.0f / 60.0f);
        UiInput::ProcessInputState();
    }
    // Press and release fall in separate frames, so the UI sees the button held before it is let
    // go.
    void Click(float x, float y) {
        mapper_.Apply(MouseMotionEvent{x, y}, InputState::Get());
        mapper_.Apply(MouseButtonEvent{1, true, x, y}, InputState::Get());
        Frame();
        mapper_.Apply(MouseButtonEvent{1, false, x, y}, InputState::Get());
        Frame();
    }
    // Touch positions travel as fractions of the window: (1130, 570) becomes about (0.883, 0.792).
    void Finger(TouchEvent::Kind kind, std::int64_t id, float x, float y) {
        mapper_.Apply(TouchEvent{kind, id, x / 1280.0f, y / 720.0f}, InputState::Get());
    }

    World world_;
    InputMapper mapper_;
    Button* brake_ = nullptr;
    Button* gas_ = nullptr;
    int brakeClicks_ = 0;
    int gasClicks_ = 0;
};

TEST_F(PointerUiTest, MouseClickLandsOnTheButtonUnderIt) {
    Click(1130.0f, 570.0f);  // window coordinates: near the bottom-right corner
    EXPECT_EQ(gasClicks_, 1);
    EXPECT_EQ(brakeClicks_, 0);
    // Without the y flip this click would land on Gas, whose centre is 150 from the bottom.
    Click(1130.0f, 150.0f);  // the same x near the top: nothing there
    Click(640.0f, 570.0f);
    EXPECT_EQ(gasClicks_, 1);
    EXPECT_EQ(brakeClicks_, 0);
    // Flipped this is (60, 60), 10 pixels inside Brake's lower-left corner.
    Click(60.0f, 660.0f);
    EXPECT_EQ(brakeClicks_, 1);
}

TEST_F(PointerUiTest, HighDensityWindowScalesPointsToDrawablePixels) {
    mapper_.SetViewSize(640, 360, 1280, 720);
    Click(565.0f, 285.0f);  // half of (1130, 570)
    EXPECT_EQ(gasClicks_, 1);
}

TEST_F(PointerUiTest, TwoFingersHoldTwoControlsAtOnce) {
    using K = TouchEvent::Kind;
    Finger(K::Down, 101, 150.0f, 570.0f);
    Finger(K::Down, 202, 1130.0f, 570.0f);
    Frame();
    EXPECT_TRUE(brake_->isPressed());
    EXPECT_TRUE(gas_->isPressed());
    Finger(K::Up, 101, 150.0f, 570.0f);
    Frame();
    EXPECT_FALSE(brake_->isPressed());
    EXPECT_TRUE(gas_->isPressed());
    EXPECT_EQ(brakeClicks_, 1);
    Finger(K::Up, 202, 1130.0f, 570.0f);
    Frame();
    EXPECT_FALSE(gas_->isPressed());
    EXPECT_EQ(gasClicks_, 1);
}

TEST_F(PointerUiTest, TypingGoesToTheFocusedField) {
    GameObject* go = world_.CreateGameObject("Field", brake_->transform()->parent());
    go->AddComponent<RectTransform>();
    auto* field = go->AddComponent<InputField>();
    field->ActivateInputField();
    mapper_.Apply(TextEvent{"Kä"}, InputState::Get());
    Frame();
    mapper_.Apply(TextEvent{"x"}, InputState::Get());
    // Typed text must be applied before the backspace of the same frame: the x goes in and is
    // deleted again. The other way round the ä would go and the field would read "Kx".
    mapper_.Apply(KeyEvent{SDL_SCANCODE_BACKSPACE, true, false}, InputState::Get());
    Frame();
    EXPECT_EQ(field->text(), "Kä");
}

}  // namespace
}  // namespace kestrel::frontend
