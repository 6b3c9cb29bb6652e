#pragma once
/// On the completion dialogue: once the reward has lit its stars, says which thresholds gave
/// them (the time left against the three-star and two-star times), and keeps the level's best
/// stars under our own key "KestrelBestStars" + level (docs/store.md), which the menu's level
/// buttons show. The game's own keys are not touched.

#include <string>

#include "engine/engine.h"
#include "engine/ui/graphic.h"

class GameManagerzz;

namespace kestrel::scenes {

class StarRuleText : public Behaviour {
    KESTREL_COMPONENT(StarRuleText)
public:
    StarRuleText() = default;
    StarRuleText(const StarRuleText&) = default;

    Ref<GameManagerzz> manager;
    Ref<Text> label;
    /// The dialogue's three star images, lit by the reward.
    Ref<Image> star1, star2, star3;

    /// The key of a level's best stars (level 1 = build index 2).
    static std::string BestStarsKey(int level);
    /// Best stars kept for a level, 0 if never cleared.
    static int BestStars(int level);
    /// The stars lit now (0 before the reward).
    int LitStars() const;

    void OnEnable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    int shownFor_ = -1;  // the lit stars the text was written for
};

}  // namespace kestrel::scenes
