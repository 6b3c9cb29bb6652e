// Full-screen ads in a window: a click on the drawn close button, Escape or a controller's B
// closes the video early (not earned) and nothing under the ad gets the click; presses elsewhere on
// the ad reach neither the ad nor the UI; the desktop host makes the ads interactive and tells the
// window to draw them, the headless host leaves both alone.

#include <gtest/gtest.h>

#include "app/host.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "engine/store_test_support.h"
#include "engine/ui/ui.h"
#include "frontend/ad_overlay.h"
#include "services/ads/stand_in_ad_service.h"

namespace kestrel::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The game under the ad: counts the edges of Escape and B, and of the mouse's button, it sees.
class GameInput final : public Behaviour {
    KESTREL_COMPONENT(GameInput)
public:
    int keys = 0;
    int mouse = 0;
    void Update() override {
        for (const KeyCode k : {KeyCode::Escape, KeyCode::JoystickButton1})
            keys += (Input::GetKeyDown(k) ? 1 : 0) + (Input::GetKeyUp(k) ? 1 : 0);
        mouse += (Input::GetMouseButtonDown(0) ? 1 : 0) + (Input::GetMouseButtonUp(0) ? 1 : 0);
    }
};

class AdOverlayHostTest : public ::testing::Test {
protected:
    AdOverlayHostTest() {
        Debug::SetEcho(false);
        HostOptions o;
        o.interactiveAds = true;
        host_ = std::make_unique<GameHost>(o);
        // A button over the whole screen: any click that reaches the UI lands on it.
        GameObject* canvas = host_->world().CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* go = host_->world().CreateGameObject("Everything", canvas->transform());
        go->AddComponent<RectTransform>()->StretchToParent();
        go->AddComponent<Image>();
        go->AddComponent<Button>()->onClick.AddListener([this] { ++uiClicks_; });
        game_ = host_->world().CreateGameObject("Game")->AddComponent<GameInput>();
    }
    ~AdOverlayHostTest() override {
        host_.reset();
        InputState::Get().Reset();
        PlayerPrefs::OpenInMemory();
        Platform::Set(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            host_->Frame(kFrame);
    }

    /// Loads a rewarded video and puts it on screen.
    void ShowRewardedVideo() {
        StandInAdService& ads = host_->ads();
        ads.LoadRewardedVideo("unit", {}, {});
        Frames(70);
        ASSERT_TRUE(ads.IsRewardedVideoLoaded());
        RewardedEvents events;
        events.completed = [this] { ++earned_; };
        events.closedEarly = [this] { ++closedEarly_; };
        ASSERT_TRUE(ads.ShowRewardedVideo(std::move(events)));
        Frames(1);
        ASSERT_TRUE(ads.overlay().visible);
    }

    Vector2 CloseButtonCentre() {
        const frontend::AdOverlayLayout layout =
            frontend::LayoutAdOverlay(host_->ads().overlay(), Screen::width(), Screen::height());
        EXPECT_TRUE(layout.visible);
        return layout.closeButton.center();
    }

    void Press(Vector2 at) {
        InputState::Get().MouseMove(at);
        InputState::Get().MouseButtonDown(0);
        host_->Frame(kFrame);
    }
    void Release(Vector2 at) {
        InputState::Get().MouseMove(at);
        InputState::Get().MouseButtonUp(0);
        host_->Frame(kFrame);
    }
    void Click(Vector2 at) {
        Press(at);
        Release(at);
    }
    /// Down and up within one frame (a quick tap).
    void Tap(Vector2 at) {
        InputState::Get().MouseMove(at);
        InputState::Get().MouseButtonDown(0);
        InputState::Get().MouseButtonUp(0);
        host_->Frame(kFrame);
    }

    std::unique_ptr<GameHost> host_;
    GameInput* game_ = nullptr;
    int uiClicks_ = 0;
    int earned_ = 0;
    int closedEarly_ = 0;
};

TEST_F(AdOverlayHostTest, AClickOnCloseEndsTheVideoEarlyAndTheUiUnderItGetsNothing) {
    ShowRewardedVideo();
    const Vector2 close = CloseButtonCentre();
    Click(close);
    EXPECT_FALSE(host_->ads().overlay().visible);
    EXPECT_FALSE(host_->ads().IsShowingFullScreenAd());
    EXPECT_EQ(closedEarly_, 1) << "the close button reaches the service in the click's frame";
    EXPECT_EQ(earned_, 0);
    EXPECT_EQ(uiClicks_, 0);
    EXPECT_EQ(game_->mouse, 0) << "the game under the ad saw the click";

    // With the ad gone the same click is the UI's and the game's again.
    Click(close);
    EXPECT_EQ(uiClicks_, 1);
    EXPECT_EQ(game_->mouse, 2);
    EXPECT_EQ(closedEarly_, 1);
}

TEST_F(AdOverlayHostTest, EscapeOrTheControllersBCloseTheAdAsTheCloseButtonDoes) {
    // A desktop player without a mouse: the key closes the video early, as a click on close,
    // and the game under the ad sees neither the press nor its release (Escape there would
    // open the pause dialogue as the ad goes).
    for (const KeyCode key : {KeyCode::Escape, KeyCode::JoystickButton1}) {
        SCOPED_TRACE(static_cast<int>(key));
        earned_ = closedEarly_ = 0;
        ShowRewardedVideo();
        InputState::Get().KeyDown(key);
        Frames(3);
        InputState::Get().KeyUp(key);
        Frames(1);
        EXPECT_FALSE(host_->ads().overlay().visible);
        EXPECT_FALSE(host_->ads().IsShowingFullScreenAd());
        EXPECT_EQ(closedEarly_, 1);
        EXPECT_EQ(earned_, 0);
        EXPECT_EQ(game_->keys, 0);
    }
    // With the ad gone the key is the game's again.
    InputState::Get().KeyDown(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(game_->keys, 1);
    InputState::Get().KeyUp(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(game_->keys, 2);
    // Another key leaves the ad up.
    ShowRewardedVideo();
    InputState::Get().KeyDown(KeyCode::Return);
    Frames(1);
    InputState::Get().KeyUp(KeyCode::Return);
    Frames(1);
    EXPECT_TRUE(host_->ads().overlay().visible);
    EXPECT_EQ(uiClicks_, 0);
}

TEST_F(AdOverlayHostTest, PressesElsewhereReachNeitherTheAdNorTheUi) {
    // A press on the UI that is still held when the ad comes up ends without a click.
    const Vector2 middle{640.0f, 300.0f};
    Press(middle);
    ShowRewardedVideo();
    Release(middle);

    // Clicks and taps on the ad itself, and a press that starts on close but ends off it.
    Click(middle);
    Tap(middle);
    Press(CloseButtonCentre());
    Release(middle);
    EXPECT_TRUE(host_->ads().overlay().visible);
    EXPECT_EQ(uiClicks_, 0);
    EXPECT_EQ(closedEarly_, 0);

    // Left alone, the video runs to its end and is earned.
    Frames(6 * 60);
    EXPECT_FALSE(host_->ads().overlay().visible);
    EXPECT_EQ(earned_, 1);
    EXPECT_EQ(closedEarly_, 0);

    // The UI holds no press left over from before the ad: a new press is only a press.
    Press(middle);
    EXPECT_EQ(uiClicks_, 0);
    Release(middle);
    EXPECT_EQ(uiClicks_, 1);
}

TEST(AdOverlayHostModeTest, TheDesktopDrawsInteractiveAdsAndHeadlessLeavesThemScripted) {
    Debug::SetEcho(false);
    store_test::ScratchDir dir;
    struct Case {
        HostMode mode;
        bool interactive;
    };
    for (const Case c : {Case{HostMode::Desktop, true}, Case{HostMode::Headless, false}}) {
        SCOPED_TRACE(c.interactive ? "desktop" : "headless");
        HostOptions o;
        o.mode = c.mode;
        o.dataDir = dir.path();
        {
            GameHost host(o);
            EXPECT_EQ(host.ads().interactive(), c.interactive);
            host.ads().LoadInterstitial("unit", {}, {});
            for (int i = 0; i < 70; ++i)
                host.Frame(kFrame);
            ASSERT_TRUE(host.ads().ShowInterstitial({}));
            EXPECT_EQ(frontend::CurrentAdScreen().overlay.visible, c.interactive)
                << "what the window draws";
        }
        EXPECT_FALSE(frontend::CurrentAdScreen().overlay.visible) << "the host is gone";
    }
    InputState::Get().Reset();
    PlayerPrefs::OpenInMemory();
    Platform::Set(nullptr);
}

}  // namespace
}  // namespace kestrel::app
