// The main menu: panels and modes, preference normalisation, iOS milestone bonuses, exit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "game/mission/PlayerPrefManager.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// '+' shown, '-' hidden, '.' unchanged; columns MainMenu, SelectMode, Off-road, City,
// SelectTruck, Option.
struct PanelCase {
    const char* handler;
    // One character per panel, in the order Panels() returns them. The test indexes this string by
    // panel position, so it must be as long as that list.
    const char* panels;
    // Whether the handler makes its one click sound; the two handlers that open a level selection
    // do not.
    bool clicks;
};

// Read OffRoadRescueBtn_Click as: MainMenu untouched, SelectMode hidden, Off-road shown, City
// hidden, SelectTruck and Option untouched.
const PanelCase kPanelTable[] = {
    {"PlayBtn_Click", "-+----", true},
    {"PlayBackBtn_Click", "+-----", true},
    {"OptionBackBtn_Click", "+-----", true},
    {"OffRoadRescueBtn_Click", ".-+-..", false},
    {"OffRoadRescueBackBtn_Click", "-+----", true},
    {"CityRescueBtn_Click", ".--+..", false},
    {"CityRescueBackBtn_Click", "-+----", true},
    {"TruckSelect_Back", "-+----", true},
};

// Calls the handlers directly, without going through the buttons, so each row can start from panel
// states that a player would not reach.
TEST_F(MenuFixture, PanelHandlersFollowTheirTable) {
    PlayerPrefs::SetInt("UnlockedLevel17", 1);  // City Rescue opens
    EnterMenu();
    for (const PanelCase& c : kPanelTable) {
        // From every panel shown and from every panel hidden, so that '.' is seen to keep both.
        for (const bool startShown : {true, false}) {
            SCOPED_TRACE(std::string(c.handler) + (startShown ? " from shown" : " from hidden"));
            for (const Ref<GameObject>& p : Panels())
                p->SetActive(startShown);
            AudioLog::Clear();
            Call(*scene.menu, c.handler);
            const std::vector<Ref<GameObject>> panels = Panels();
            for (std::size_t i = 0; i < panels.size(); ++i) {
                // For ".-+-.." started from hidden, position 0 expects hidden because it keeps the
                // start, and position 2 expects shown whatever the start was.
                const bool expected = c.panels[i] == '.' ? startShown : c.panels[i] == '+';
                EXPECT_EQ(Shown(panels[i]), expected) << panels[i]->name;
            }
            EXPECT_EQ(Clicks(), c.clicks ? 1 : 0);
        }
    }
}

// Time, audio and the activity indicator are first put into the state that a mission or a loading
// screen may leave. The first frame of the menu has to undo all three, or the player would come
// back to a frozen, silent menu.
TEST_F(MenuFixture, FirstFrameShowsTheMainPanelWithNoLevelChosen) {
    Time::SetTimeScale(0.0f);  // left stopped by a mission
    AudioListener::SetPause(true);
    platform.startActivityIndicator();  // the loading routine that brought us here
    EnterMenu();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_FALSE(platform.isActivityIndicatorShown());
    EXPECT_TRUE(Shown(scene.MainMenu));
    EXPECT_FALSE(Shown(scene.SelectMode));
    EXPECT_FALSE(Shown(scene.OffRoadRescueSelectLevel));
    EXPECT_FALSE(Shown(scene.CityRescueSelectLevel));
    EXPECT_FALSE(Shown(scene.SelectTruck));
    EXPECT_EQ(LevelCounter(), 0);
    EXPECT_EQ(scene.menu->truckCounter, 0);
}

// The gate needs exactly 1, so the stored 2 stays closed just like 0.
TEST_F(MenuFixture, CityRescueOpensOnlyOnceLevel17IsUnlocked) {
    struct Case {
        int unlocked17;
        bool opens;
    };
    for (const Case c : {Case{0, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE("UnlockedLevel17 = " + std::to_string(c.unlocked17));
        PlayerPrefs::SetInt("UnlockedLevel17", c.unlocked17);
        EnterMenu();
        // Goes to the mode selection first. A refused press must leave that panel open, which
        // shows the difference between staying there and closing everything.
        Press(scene.PlayBtn);
        AudioLog::Clear();
        Press(scene.CityRescueBtn);
        EXPECT_EQ(Shown(scene.CityRescueSelectLevel), c.opens);
        EXPECT_EQ(Shown(scene.SelectMode), !c.opens);
        EXPECT_EQ(Clicks(), 0);  // never clicks, open or not
    }
}

// Only the exact strings "True" and "False" are kept; anything else, a missing key included,
// becomes "True". The comparison respects case, so "false" turns into "True".
TEST_F(MenuFixture, PreferencesAreNormalisedAndFlushedOnTheFirstFrame) {
    struct Case {
        const char* stored;
        const char* after;
    };
    const Case cases[] = {
        {"", "True"}, {"True", "True"}, {"False", "False"}, {"false", "True"}, {"off", "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        // A new store for each row. Otherwise the values normalised in the previous row would
        // still be there, and a row that stores nothing would not test missing keys.
        PlayerPrefs::OpenInMemory();
        if (*c.stored) {
            PlayerPrefs::SetString("Sound Status", c.stored);
            PlayerPrefs::SetString("Vibration", c.stored);
        }
        // Commits the values seeded above, so that any unsaved state seen later comes from the
        // menu's own writes.
        PlayerPrefs::CommitFrame();
        EnterMenu();
        EXPECT_EQ(PlayerPrefs::GetString("Sound Status"), c.after);
        EXPECT_EQ(PlayerPrefs::GetString("Vibration"), c.after);
        // Flushed within the first frame, not left to the end-of-frame commit.
        ASSERT_EQ(scene.soundDirty.size(), 1u);
        EXPECT_FALSE(scene.soundDirty[0]);
        EXPECT_FALSE(scene.vibrationDirty[0]);
        // The display follows at once.
        ExpectPreferenceDisplay(c.after, c.after);
    }
}

// From the 1000 set at the start, the level 6 bonus adds 2000 and the level 16 bonus adds 4000, so
// both together give 7000. Each bonus has its own marker, which turns to 1 when it is paid.
TEST_F(MenuFixture, IosMilestoneBonusesArePaidOnceAndNeverReadElsewhere) {
    // Tells a key that was never written from one that holds 0. It works only as long as no row
    // stores -1 as a real marker value.
    constexpr int kAbsent = -1;
    struct Case {
        const char* name;
        RuntimePlatform platform;
        int unlocked6, unlocked16;
        int achive1Before, achive2Before;  // kAbsent: never written
        // Also the amount expected after the second visit, since a paid bonus must not be paid
        // again. With the level 6 marker already at 1, only the 4000 is added: 5000.
        int cashAfterFirstStart;
        int achive1After, achive2After;
    };
    const Case cases[] = {
        {"iOS, nothing unlocked", RuntimePlatform::IPhonePlayer, 0, 0, kAbsent, kAbsent, 1000,
         kAbsent, kAbsent},
        {"iOS, level 6", RuntimePlatform::IPhonePlayer, 1, 0, kAbsent, kAbsent, 3000, 1, kAbsent},
        {"iOS, level 16 only", RuntimePlatform::IPhonePlayer, 0, 1, kAbsent, kAbsent, 5000, kAbsent,
         1},
        {"iOS, both due", RuntimePlatform::IPhonePlayer, 1, 1, kAbsent, kAbsent, 7000, 1, 1},
        {"iOS, flag not exactly 1", RuntimePlatform::IPhonePlayer, 2, 2, kAbsent, kAbsent, 1000,
         kAbsent, kAbsent},
        // A bonus is due only while its own marker reads 0.
        {"iOS, level 6 bonus paid before", RuntimePlatform::IPhonePlayer, 1, 1, 1, kAbsent, 5000, 1,
         1},
        {"iOS, markers neither 0 nor 1", RuntimePlatform::IPhonePlayer, 1, 1, 2, -3, 1000, 2, -3},
        {"iOS, markers written as 0", RuntimePlatform::IPhonePlayer, 1, 1, 0, 0, 7000, 1, 1},
        {"Android, both unlocked", RuntimePlatform::Android, 1, 1, kAbsent, kAbsent, 1000, kAbsent,
         kAbsent},
        {"Android, markers 0", RuntimePlatform::Android, 1, 1, 0, 0, 1000, 0, 0},
        {"desktop, both unlocked", RuntimePlatform::LinuxPlayer, 1, 1, kAbsent, kAbsent, 1000,
         kAbsent, kAbsent},
    };
    // Asks HasKey first, so the Android rows can show both that a missing marker is not created
    // and that a written 0 stays 0.
    const auto marker = [](const char* key) {
        return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : kAbsent;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the cash and the markers of the previous row, which would otherwise count as
        // bonuses already paid.
        PlayerPrefs::OpenInMemory();
        platform.setPlatform(c.platform);
        PlayerPrefManager::SetRemCash(1000);
        PlayerPrefs::SetInt("UnlockedLevel6", c.unlocked6);
        PlayerPrefs::SetInt("UnlockedLevel16", c.unlocked16);
        // An absent marker is really left unwritten, because a missing key and a stored 0 are
        // separate cases in the table.
        if (c.achive1Before != kAbsent)
            PlayerPrefs::SetInt("Achive1DB", c.achive1Before);
        if (c.achive2Before != kAbsent)
            PlayerPrefs::SetInt("Achive2DB", c.achive2Before);
        EnterMenu();
        EXPECT_EQ(PlayerPrefManager::GetCash(), c.cashAfterFirstStart);
        EXPECT_EQ(marker("Achive1DB"), c.achive1After);
        EXPECT_EQ(marker("Achive2DB"), c.achive2After);
        EnterMenu();  // the next visit pays nothing more
        EXPECT_EQ(PlayerPrefManager::GetCash(), c.cashAfterFirstStart);
    }
}

// The two ways out exclude each other: Android ends the process with status 0 and asks for no
// quit, the other platforms ask for one quit and record no exit.
TEST_F(MenuFixture, ExitEndsTheProcessOnAndroidAndQuitsElsewhere) {
    struct Case {
        RuntimePlatform platform;
        bool systemExit;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, true},
        {RuntimePlatform::IPhonePlayer, false},
        {RuntimePlatform::LinuxPlayer, false},
        {RuntimePlatform::WindowsPlayer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PlatformName(c.platform)));
        platform.setPlatform(c.platform);
        // The platform's count keeps growing over the rows, so the check below uses the
        // difference.
        const int quitsBefore = platform.quitRequests();
        exits.clear();
        EnterMenu();
        AudioLog::Clear();
        Call(*scene.menu, "ExitBtnClick");
        EXPECT_TRUE(Shown(scene.ExitPanel));
        // Answering No only closes the panel. ExitYesClick is then called directly, and by then
        // the panel is already hidden.
        Call(*scene.menu, "ExitNoClick");
        EXPECT_FALSE(Shown(scene.ExitPanel));
        Call(*scene.menu, "ExitYesClick");
        // The braces make a list holding the single status 0, not an empty list, so on Android
        // exactly one exit is expected.
        EXPECT_EQ(exits, c.systemExit ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(platform.quitRequests() - quitsBefore, c.systemExit ? 0 : 1);
        EXPECT_EQ(Clicks(), 0);
    }
}

// The two calls are checked in order, because the return to 1 means something only after the time
// scale was seen at 0.
TEST_F(MenuFixture, GoingToTheBackgroundStopsTimeAndComingBackRestartsIt) {
    EnterMenu();
    world.SetApplicationPaused(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MenuFixture, ModeInfoShowsItsTextAndTheEmptyHandlersDoNothing) {
    EnterMenu();
    Call(*scene.menu, "modeinfo");
    EXPECT_TRUE(Shown(scene.modeinfotext));
    // Cleared after modeinfo, so the count below belongs to the three empty handlers alone.
    AudioLog::Clear();
    for (const char* handler : {"ShowLeaderBoardBtn_Click", "ShareBtnClick", "MoreBtnClick"})
        Call(*scene.menu, handler);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(platform.openedUrls().empty());
}

}  // namespace
}  // namespace menu_test
