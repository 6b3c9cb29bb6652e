// The ten-day daily reward on a settable wall clock.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/menu/DailyRewardCheck.h"
#include "game/menu/PlayDateText.h"
#include "game/mission/PlayerPrefManager.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Indexed by the stored claim count, so entry 0 is day 1. Days 6 to 10 share one position, so
// there the selector alone does not tell the day.
const Vector2 kSelector[10] = {
    {-460, 110},  {-230, 110},  {0, 110},     {230, 110},   {460, 110},
    {-460, -110}, {-460, -110}, {-460, -110}, {-460, -110}, {-460, -110},
};

// It matches no entry of kSelector, so a selector found here was not moved.
const Vector2 kAway{999, 999};  // where the selector is before the panel opens

// Each test moves a fake wall clock, enters the menu and then claims or cancels. Entering rebuilds
// the scene while the clock and PlayerPrefs carry over, much like starting the game again later.
// The reward's first frame decides from the stored date whether the panel opens, and the stored
// claim count picks the day.
class DailyReward : public MenuTestBase {
protected:
    DailyReward() {
        platform.setNow(kInstall);
        SceneManager::Register(1, "Menu", [this](World& w) { Build(w); });
    }

    /// One entry into the menu: the reward behaviour's first frame.
    void EnterMenu() {
        SceneManager::LoadScene(1);
        Step();
    }
    void Advance(seconds span) { platform.advanceClock(span); }

    bool PanelOpen() const { return Shown(panel); }
    Vector2 Selector() const { return selector->anchoredPosition; }
    void Claim() { Call(*reward, "DailyReward_Claim_Btn_Click"); }
    void Cancel() { Call(*reward, "DailyReward_Cancel_Btn_Click"); }

    // Ten in the morning reads the same on a twelve-hour and a 24-hour clock, so both date forms
    // give the same text for it.
    static constexpr LocalDateTime kInstall{2024, 3, 1, 10, 0, 0};

    // Build refills these on every load; a plain pointer kept from before EnterMenu would refer to
    // the previous scene.
    Ref<DailyRewardCheck> reward;
    Ref<GameObject> panel;
    Ref<Text> score;
    Ref<RectTransform> selector;

private:
    void Build(World& w) {
        GameObject* obj = Make(w, "DailyReward");
        auto* r = obj->AddComponent<DailyRewardCheck>();
        // Built hidden, so PanelOpen is true only if the behaviour opened it.
        GameObject* p = Make(w, "DailyRewardPanel", nullptr, false);
        r->DailyRewradPanel = p;
        r->ScoreText = Make(w, "Cash", p)->AddComponent<Text>();
        GameObject* sel = Make(w, "Selector", p);
        r->selector = sel->AddComponent<RectTransform>();
        r->selector->anchoredPosition = kAway;
        reward = r;
        panel = p;
        score = r->ScoreText;
        selector = r->selector;
    }
};

TEST_F(DailyReward, FirstRunOpensAtDayOneAndAClaimPaysTwoHundred) {
    EnterMenu();
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Selector(), kSelector[0]);
    EXPECT_EQ(PlayerPrefs::GetInt("FTime"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("PlayDate"), "03/01/2024 10:00:00");
    Claim();
    EXPECT_EQ(PlayerPrefManager::GetCash(), 200);
    EXPECT_EQ(score->text, "200");
    EXPECT_EQ(PlayerPrefs::GetInt("ClaimRewardDB"), 1);
    EXPECT_FALSE(PanelOpen());
    EnterMenu();  // same day: not due again
    EXPECT_FALSE(PanelOpen());
}

// What counts is 24 full hours since the stored date, not a new calendar day: 23 hours later it is
// already 2 March, yet nothing is due.
TEST_F(DailyReward, DueOnceTwentyFourHoursHavePassed) {
    struct Case {
        seconds later;
        bool due;
    };
    const Case cases[] = {
        {hours(23), false},  {hours(24) - seconds(1), false},
        {hours(24), true},   {hours(24 * 5 + 3), true},
        {-hours(48), false},  // a clock set back counts no days
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.later.count()) + " s later");
        // Every case is a first run again, and its claim raises the count to 1. That is why a due
        // panel points at day 2, even after five days away.
        PlayerPrefs::OpenInMemory();
        platform.setNow(kInstall);
        EnterMenu();
        Claim();
        const std::string stored = PlayerPrefs::GetString("PlayDate");
        Advance(c.later);
        EnterMenu();
        EXPECT_EQ(PanelOpen(), c.due);
        // The date moves on only when a reward is due. If each visit rewrote it, a daily visit
        // after 23 hours would put the reward off for ever.
        EXPECT_EQ(PlayerPrefs::GetString("PlayDate"),
                  c.due ? PlayDateText::DefaultForm(kInstall.plus(c.later)) : stored);
        if (c.due) {
            EXPECT_EQ(Selector(), kSelector[1]);
        }
    }
}

TEST_F(DailyReward, TenClaimsPayTwentyThousandAndTheCycleStartsOver) {
    EnterMenu();  // first run: day 1 open
    int paid = 0;
    for (int d = 0; d < 10; ++d) {
        SCOPED_TRACE("day " + std::to_string(d + 1));
        if (d > 0) {
            Advance(hours(24));
            EnterMenu();
        }
        ASSERT_TRUE(PanelOpen());
        EXPECT_EQ(Selector(), kSelector[d]);
        const int before = PlayerPrefManager::GetCash();
        Claim();
        // Day 1 pays 2 * 100 = 200 and day 10 pays 2 * 1900 = 3800; the ten together make 20000.
        EXPECT_EQ(PlayerPrefManager::GetCash() - before, 2 * (100 + 200 * d));
        paid += PlayerPrefManager::GetCash() - before;
    }
    EXPECT_EQ(paid, 20000);
    // The tenth claim takes the count from 9 back to 0 instead of 10, so the next due day is day
    // 1.
    EXPECT_EQ(PlayerPrefs::GetInt("ClaimRewardDB"), 0);
    Advance(hours(24));
    selector->anchoredPosition = kAway;
    EnterMenu();
    EXPECT_EQ(Selector(), kSelector[0]);
}

TEST_F(DailyReward, CancelLosesTheDaysRewardButOffersTheSameDayNextTime) {
    // Seeds a player past the first run with three claims made, so the stored date is read and the
    // index is 3.
    PlayerPrefs::SetInt("FTime", 1);
    PlayerPrefs::SetString("PlayDate", PlayDateText::DefaultForm(kInstall));
    PlayerPrefs::SetInt("ClaimRewardDB", 3);  // day 4
    PlayerPrefManager::SetRemCash(500);
    Advance(hours(25));
    EnterMenu();
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Selector(), kSelector[3]);
    Cancel();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(PlayerPrefManager::GetCash(), 500);
    EXPECT_EQ(PlayerPrefs::GetInt("ClaimRewardDB"), 3);
    // The date is stored when the panel opens, not on a claim, so cancelling uses up the day while
    // the count stays at 3.
    EnterMenu();  // the date has moved on: nothing today
    EXPECT_FALSE(PanelOpen());
    Advance(hours(24));
    selector->anchoredPosition = kAway;
    EnterMenu();
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Selector(), kSelector[3]);
}

// The first-run date carries no AM or PM mark, so 15:00 is stored as 03:00 and read back as three
// in the morning. The wait is thus measured from twelve hours before the install.
TEST_F(DailyReward, AnInstallInTheAfternoonStoresTheHourOnTheTwelveHourClock) {
    platform.setNow({2024, 3, 1, 15, 0, 0});
    EnterMenu();
    EXPECT_EQ(PlayerPrefs::GetString("PlayDate"), "03/01/2024 03:00:00");
    const auto parsed = PlayDateText::Parse(PlayerPrefs::GetString("PlayDate"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, (LocalDateTime{2024, 3, 1, 3, 0, 0}));
    Claim();
    // Counted from 03:00: due twelve hours after the install, at 03:00 the next day.
    Advance(hours(12) - seconds(1));
    EnterMenu();
    EXPECT_FALSE(PanelOpen());
    Advance(seconds(1));
    EnterMenu();
    EXPECT_TRUE(PanelOpen());
}

TEST_F(DailyReward, AnUnreadableDateCountsAsDueAndIsRewritten) {
    const char* stored[] = {
        "",
        "yesterday",
        "13/45/2024 10:00:00",
        "02/30/2024 10:00:00",
        "2024-03-01 10:00:00",
        "3/1/2024 3:00:00 PM",
        "03/01/2024 10:00:00 ",
        "03/01/24 10:00:00",
    };
    for (const char* text : stored) {
        SCOPED_TRACE(std::string("PlayDate \"") + text + "\"");
        PlayerPrefs::OpenInMemory();
        // Without this the menu would treat the visit as a first run, which opens the panel
        // whatever the stored date says.
        PlayerPrefs::SetInt("FTime", 1);
        PlayerPrefs::SetString("PlayDate", text);
        // Cleared for each case, so the count of one below covers this entry alone.
        Debug::ClearCaptured();
        EnterMenu();
        EXPECT_TRUE(PanelOpen());
        EXPECT_EQ(PlayerPrefs::GetString("PlayDate"), PlayDateText::DefaultForm(platform.now()));
        EXPECT_EQ(Debug::CountContaining("[reward] \"PlayDate\""), 1u);
        EnterMenu();  // readable now, and not due again today
        EXPECT_FALSE(PanelOpen());
    }
}

TEST_F(DailyReward, ADayIndexOutsideTheCycleOpensWithoutMovingTheSelectorAndPaysNothing) {
    struct Case {
        int stored;
        int next;
    };
    // Valid indices are 0 to 9. A claim still adds one, and a result of 10 or more becomes 0: 99
    // gives 0, while -5 gives -4 and needs four more claims to reach day 1.
    for (const Case c : {Case{10, 0}, Case{99, 0}, Case{-1, 0}, Case{-5, -4}}) {
        SCOPED_TRACE("ClaimRewardDB = " + std::to_string(c.stored));
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::SetInt("ClaimRewardDB", c.stored);
        PlayerPrefManager::SetRemCash(700);
        EnterMenu();  // first run
        ASSERT_TRUE(PanelOpen());
        EXPECT_EQ(Selector(), kAway);
        Claim();
        EXPECT_EQ(PlayerPrefManager::GetCash(), 700);
        // Nothing is paid, but the cash display is still written.
        EXPECT_EQ(score->text, "700");
        EXPECT_EQ(PlayerPrefs::GetInt("ClaimRewardDB"), c.next);
    }
}

TEST(PlayDateTextTest, BothFormsAreWrittenAndRead) {
    struct Case {
        LocalDateTime t;
        const char* firstRun;
        const char* later;
    };
    // The rows cover an afternoon, midnight and noon, where the twelve-hour form shows 12, and a
    // year below 1000, which only the later form pads to four digits.
    const Case cases[] = {
        {{2024, 3, 1, 15, 4, 5}, "03/01/2024 03:04:05", "03/01/2024 15:04:05"},
        {{2024, 12, 31, 0, 30, 0}, "12/31/2024 12:30:00", "12/31/2024 00:30:00"},
        {{2025, 7, 9, 12, 0, 59}, "07/09/2025 12:00:59", "07/09/2025 12:00:59"},
        {{999, 1, 2, 9, 8, 7}, "01/02/999 09:08:07", "01/02/0999 09:08:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        EXPECT_EQ(PlayDateText::FirstRunForm(c.t), c.firstRun);
        EXPECT_EQ(PlayDateText::DefaultForm(c.t), c.later);
        EXPECT_EQ(PlayDateText::Parse(c.later), c.t);
        // The first-run hour reads as the hour it shows.
        const auto first = PlayDateText::Parse(c.firstRun);
        ASSERT_TRUE(first.has_value());
        // The half of the day is lost: 15:04 comes back as 3:04 and 00:30 as 12:30.
        EXPECT_EQ(first->hour, c.t.hour % 12 == 0 ? 12 : c.t.hour % 12);
        EXPECT_EQ(first->year, c.t.year);
    }
}

}  // namespace
}  // namespace menu_test
