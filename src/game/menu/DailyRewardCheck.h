#pragma once
/// The ten-day daily reward of the menu. Once per entry into the menu it tests whether at
/// least 24 hours have passed since "PlayDate"; if so it moves "PlayDate" to now and opens the
/// reward panel with the selector on the current day ("ClaimRewardDB", 0–9). Claiming pays
/// the day's amount twice and moves the cycle one day on; cancelling only closes the panel.
///
/// A "PlayDate" that cannot be read counts as due: it is rewritten and the panel opens, with a
/// log line saying why. The clock is the platform's wall clock.

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class DailyRewardCheck : public kestrel::Behaviour {
    KESTREL_COMPONENT(DailyRewardCheck)
public:
    DailyRewardCheck() = default;
    DailyRewardCheck(const DailyRewardCheck&) = default;

    kestrel::Ref<kestrel::GameObject> DailyRewradPanel;
    /// The panel's cash text.
    kestrel::Ref<kestrel::Text> ScoreText;
    /// Placed over the current day's cell by its anchored position.
    kestrel::Ref<kestrel::RectTransform> selector;

    void Start() override;

    /// The due test (also run on the first frame).
    void dayCheck();
    void DailyReward_Claim_Btn_Click();
    void DailyReward_Cancel_Btn_Click();

    /// The amount of day index d (0–9): 100 + 200 × d. Each claim adds it twice.
    static int RewardAmount(int d);

    void Reflect(kestrel::Reflector& r) override;

private:
    void OpenPanel();
};
