#include "game/menu/DailyRewardCheck.h"

#include <chrono>
#include <optional>
#include <string>

#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/PlayDateText.h"
#include "game/mission/PlayerPrefManager.h"

using kestrel::PlayerPrefs;
using MenuObjects::SetShown;

namespace {

constexpr int kDays = 10;

/// The selector's anchored position per day index, in the panel's units. Days 6–10 share one
/// position.
constexpr kestrel::Vector2 kSelectorPositions[kDays] = {
    {-460.0f, 110.0f},  {-230.0f, 110.0f},  {0.0f, 110.0f},     {230.0f, 110.0f},
    {460.0f, 110.0f},   {-460.0f, -110.0f}, {-460.0f, -110.0f}, {-460.0f, -110.0f},
    {-460.0f, -110.0f}, {-460.0f, -110.0f},
};

bool IsDay(int d) {
    return d >= 0 && d < kDays;
}

}  // namespace

int DailyRewardCheck::RewardAmount(int d) {
    return 100 + 200 * d;
}

void DailyRewardCheck::Start() {
    // First run.
    if (PlayerPrefs::GetInt("FTime") == 0) {
        PlayerPrefs::SetString("PlayDate", PlayDateText::FirstRunForm(kestrel::WallClock::Now()));
        OpenPanel();
        PlayerPrefs::SetInt("FTime", 1);
    }
    // Every run: is a day's reward due?
    dayCheck();
}

void DailyRewardCheck::dayCheck() {
    const kestrel::LocalDateTime now = kestrel::WallClock::Now();
    // The last play date; one that does not read as a date counts as due.
    const std::string stored = PlayerPrefs::GetString("PlayDate");
    const std::optional<kestrel::LocalDateTime> playDate = PlayDateText::Parse(stored);
    bool due = false;
    if (!playDate) {
        kestrel::Debug::LogWarning("[reward] \"PlayDate\" = \"" + kestrel::EscapeForLog(stored) +
                                   "\" is not a date; the reward counts as due and the date "
                                   "is set to now");
        due = true;
    } else {
        // Whole days, truncated toward zero: due once 24 hours have passed.
        const auto days =
            std::chrono::duration_cast<std::chrono::days>(kestrel::Elapsed(*playDate, now));
        due = days.count() > 0;
    }
    if (due) {
        PlayerPrefs::SetString("PlayDate", PlayDateText::DefaultForm(now));
        OpenPanel();
    }
}

void DailyRewardCheck::OpenPanel() {
    SetShown(DailyRewradPanel, true);
    const int d = PlayerPrefs::GetInt("ClaimRewardDB");
    // Any other d leaves the selector where it is.
    if (IsDay(d) && selector)
        selector->anchoredPosition = kSelectorPositions[d];
}

void DailyRewardCheck::DailyReward_Claim_Btn_Click() {
    // Paid twice: once through the accessor, once directly. Any other d pays nothing.
    const int d = PlayerPrefs::GetInt("ClaimRewardDB");
    if (IsDay(d)) {
        PlayerPrefManager::SetDaliyReward(RewardAmount(d));
        PlayerPrefManager::SetCash(RewardAmount(d));  // "Cash" = "Cash" + a(d)
    }
    // The cash display follows.
    if (ScoreText)
        ScoreText->text = std::to_string(PlayerPrefManager::GetCash());
    // The next day's reward, back to the first after the last.
    PlayerPrefs::SetInt("ClaimRewardDB", d < kDays - 1 ? d + 1 : 0);
    SetShown(DailyRewradPanel, false);
}

void DailyRewardCheck::DailyReward_Cancel_Btn_Click() {
    // "PlayDate" has moved on already: the day's reward is gone, the day stays.
    SetShown(DailyRewradPanel, false);
}

void DailyRewardCheck::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(DailyRewradPanel);
    KESTREL_FIELD(ScoreText);
    KESTREL_FIELD(selector);
    KESTREL_METHOD(dayCheck);
    KESTREL_METHOD(DailyReward_Claim_Btn_Click);
    KESTREL_METHOD(DailyReward_Cancel_Btn_Click);
}
