// Level selection: the 31 level buttons, the lock marks and the level start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

namespace menu_test {
namespace {

// What one LevelClick_N handler is expected to do. The test builds the handler's name from level,
// so a row needs no function pointer, and a new button needs a new row here to be covered.
struct LevelButton {
    int level;
    std::string gateKey;  // "" = no gate
    // Expected LevelCounter() after a click that gets through. It is level + 1 in each row, so
    // level 5 gives 6; 0 stands for no level chosen.
    int buildIndex;
    // Set for level 5 alone: its locked button makes no sound, while the other locked buttons
    // still click.
    bool silentWhenLocked;
    bool logsNewLevel;
};

// Every level button: level, gate key, build index chosen, silent when locked, "New Level".
const LevelButton kLevelButtons[] = {
    {1, "", 2, false, false},
    {2, "UnlockedLevel2", 3, false, false},
    {3, "UnlockedLevel3", 4, false, false},
    {4, "UnlockedLevel4", 5, false, false},
    {5, "UnlockedLevel5", 6, true, false},
    {6, "UnlockedLevel6", 7, false, false},
    {7, "UnlockedLevel7", 8, false, false},
    {8, "UnlockedLevel8", 9, false, false},
    {9, "UnlockedLevel9", 10, false, false},
    {10, "UnlockedLevel10", 11, false, false},
    {11, "UnlockedLevel11", 12, false, false},
    {12, "UnlockedLevel12", 13, false, false},
    {13, "UnlockedLevel13", 14, false, false},
    {14, "UnlockedLevel14", 15, false, false},
    {15, "UnlockedLevel15", 16, false, false},
    {16, "UnlockedLevel16", 17, false, false},
    {17, "", 18, false, false},
    {18, "UnlockedLevel18", 19, false, false},
    {19, "UnlockedLevel19", 20, false, false},
    {20, "UnlockedLevel20", 21, false, false},
    {21, "UnlockedLevel21", 22, false, true},
    {22, "UnlockedLevel22", 23, false, false},
    {23, "UnlockedLevel23", 24, false, true},
    {24, "UnlockedLevel24", 25, false, false},
    {25, "UnlockedLevel25", 26, false, false},
    {26, "UnlockedLevel26", 27, false, false},
    {27, "UnlockedLevel27", 28, false, false},
    {28, "UnlockedLevel28", 29, false, false},
    {29, "UnlockedLevel29", 30, false, false},
    {30, "UnlockedLevel30", 31, false, false},
    {31, "UnlockedLevel31", 32, false, false},
};

// Each gated button is tried with its key at 0, 2 and 1. The 2 shows that a merely non-zero value
// does not unlock.
TEST_F(MenuFixture, EveryLevelButtonPassesItsGateOnlyWhenTheKeyIsExactlyOne) {
    EnterMenu();  // "Sound Status" becomes "True": clicks are heard
    for (const LevelButton& b : kLevelButtons) {
        SCOPED_TRACE("LevelClick_" + std::to_string(b.level));
        const std::string handler = "LevelClick_" + std::to_string(b.level);
        const bool gated = !b.gateKey.empty();
        // The passing value comes last, after both locked values. A row without a gate skips 0 and
        // 2, so its body runs once.
        for (const int gateValue : {0, 2, 1}) {
            if (gated)
                PlayerPrefs::SetInt(b.gateKey, gateValue);
            else if (gateValue != 1)
                continue;  // no gate: always open
            // Without a fresh menu, the build index left by the previous click would hide whether
            // a locked click changed it.
            EnterMenu();   // LevelCounter back to 0
            AudioLog::Clear();
            Debug::ClearCaptured();
            Call(*scene.menu, handler);
            // For level 5 at gate value 2, open is false: the counter stays 0 and no click is
            // heard. Level 6 at the same value also keeps 0 but clicks once.
            const bool open = !gated || gateValue == 1;
            EXPECT_EQ(LevelCounter(), open ? b.buildIndex : 0) << "gate value " << gateValue;
            EXPECT_EQ(Clicks(), open || !b.silentWhenLocked ? 1 : 0) << "gate value " << gateValue;
            EXPECT_EQ(Debug::CountExact("New Level"), open && b.logsNewLevel ? 1u : 0u);
        }
        // Locks the level again, so a later handler that tested this row's key instead of its own
        // could not pass on a leftover 1.
        if (gated)
            PlayerPrefs::SetInt(b.gateKey, 0);
    }
}

// UnlockedLevel10 is not written here, so the second click meets a closed gate. It must neither
// replace nor clear the 4 chosen by level 3, and the start button must then load that index.
TEST_F(MenuFixture, ALockedButtonKeepsTheLevelChosenBefore) {
    PlayerPrefs::SetInt("UnlockedLevel3", 1);
    RegisterMarker(4, "Level3");
    EnterMenu();
    Call(*scene.menu, "LevelClick_3");
    Call(*scene.menu, "LevelClick_10");  // locked
    EXPECT_EQ(LevelCounter(), 4);
    Press(scene.ColorNextBtn);
    Step();
    EXPECT_EQ(SceneManager::activeBuildIndex(), 4);
}

// One key at a time holds 1 and the others hold 2, so a mark that read a neighbour's key, or
// accepted any non-zero value, would fail. With level 5 unlocked, only lockOf[5] is hidden. Level
// 17 has a mark here although its button has no gate in the table above.
TEST_F(MenuFixture, LockMarksFollowTheUnlockKeysWithTheCityRescueLockInLevel18sSlot) {
    EnterMenu();
    ASSERT_EQ(scene.lockOf[18]->name, "LockCityRescueMode");
    for (int unlocked = 2; unlocked <= 31; ++unlocked) {
        SCOPED_TRACE("unlocked level " + std::to_string(unlocked));
        for (int n = 2; n <= 31; ++n)
            PlayerPrefs::SetInt("UnlockedLevel" + std::to_string(n), n == unlocked ? 1 : 2);
        // The menu is not entered again, so the marks have to follow the changed keys from one
        // frame to the next.
        Step();
        for (int n = 2; n <= 31; ++n)
            EXPECT_EQ(Shown(scene.lockOf[static_cast<std::size_t>(n)]), n != unlocked) << n;
    }
}

// With no choice made LevelCounter is 0, and the start button uses that as the build index, which
// is registered here as the splash.
TEST_F(MenuFixture, StartingWithNoLevelChosenLoadsTheSplash) {
    RegisterMarker(0, "Splash");
    EnterMenu();
    AudioLog::Clear();
    Press(scene.ColorNextBtn);
    EXPECT_TRUE(Shown(scene.LoadingPanel));
    for (const Ref<GameObject>& p : Panels())
        EXPECT_FALSE(Shown(p)) << p->name;
    EXPECT_TRUE(platform.isActivityIndicatorShown());  // the loading routine
    EXPECT_EQ(platform.activityIndicatorStyle(), ActivityIndicatorStyle::Small);
    EXPECT_EQ(Clicks(), 1);
    // The checks above look at the state between the press and the load; the new scene is looked
    // for after this frame.
    Step();
    EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
}

TEST_F(MenuFixture, FinalControlButtonsStoreTheirCodeAndStartTheLevelAfterThreeAndAHalfSeconds) {
    struct Case {
        const char* handler;
        int code;
    };
    const Case cases[] = {
        {"SelFinalSteeringControls", 0},
        {"SelFinalTouchControls", 1},
        {"SelFinalTiltControls", 2},
        {"SelFinalKeyboardControls", 4},
    };
    RegisterMarker(6, "Level5");
    PlayerPrefs::SetInt("UnlockedLevel5", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // 9 is none of the four codes, so a handler that forgot to store its own would be noticed,
        // even the one whose code is 0.
        PlayerPrefs::SetInt("ControlSelect", 9);
        EnterMenu();
        Call(*scene.menu, "LevelClick_5");
        // Paused on purpose, so that the handler has to resume the audio itself.
        AudioListener::SetPause(true);
        AudioLog::Clear();
        Call(*scene.menu, c.handler);
        EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), c.code);
        EXPECT_TRUE(Shown(scene.LoadingPanel));
        EXPECT_FALSE(AudioListener::IsPaused());
        EXPECT_EQ(Clicks(), 1);
        EXPECT_TRUE(platform.isActivityIndicatorShown());
        // The two steps bracket the delay: after 3.4 s the menu, index 1, is still active, and
        // after 3.4 + 0.14 = 3.54 s level 5 has loaded at index 6.
        StepSeconds(3.4f);
        EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
        StepSeconds(0.14f);
        EXPECT_EQ(SceneManager::activeBuildIndex(), 6);
    }
}

TEST_F(MenuFixture, APendingStartIsCancelledWhenTheMenuIsDisabled) {
    RegisterMarker(2, "Level1");
    EnterMenu();
    Call(*scene.menu, "LevelClick_1");
    Call(*scene.menu, "SelFinalTiltControls");
    StepSeconds(1.0f);
    // Disabled 1 s into the delay. The 5 s that follow go well past 3.5 s, so a start that was
    // still pending would have loaded index 2 by then.
    scene.menu->gameObject()->SetActive(false);
    StepSeconds(5.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 2);  // stored all the same
}

TEST_F(MenuFixture, ColorBackForgetsTheLevelAndReturnsToTheTruckChoice) {
    EnterMenu();
    Call(*scene.menu, "LevelClick_1");
    // All panels are shown first, so each one found hidden below was hidden by the handler.
    for (const Ref<GameObject>& p : Panels())
        p->SetActive(true);
    AudioLog::Clear();
    Call(*scene.menu, "ColorBack_Click");
    EXPECT_EQ(LevelCounter(), 0);
    const std::vector<Ref<GameObject>> panels = Panels();
    for (std::size_t i = 0; i < panels.size(); ++i)
        EXPECT_EQ(Shown(panels[i]), panels[i] == scene.SelectTruck) << panels[i]->name;
    EXPECT_EQ(Clicks(), 1);

    // The second back handler starts from the same state but leaves no panel open, not even
    // SelectTruck, and makes no click.
    for (const Ref<GameObject>& p : Panels())
        p->SetActive(true);
    AudioLog::Clear();
    Call(*scene.menu, "SeelectFinalControlsBack_Click");
    for (const Ref<GameObject>& p : Panels())
        EXPECT_FALSE(Shown(p)) << p->name;
    EXPECT_EQ(Clicks(), 0);
}

}  // namespace
}  // namespace menu_test
