/*
 * Update polls the lit stars, and when their count changes to a new non-zero value it fills a
 * SceneStrings template with the times and raises the stored best if beaten. OnEnable clears the
 * text and the remembered count, so each showing starts afresh.
 */
#include "scenes/builders/star_rule_text.h"

#include <string>
#include <string_view>

#include "engine/store/player_prefs.h"
#include "game/mission/GameManagerzz.h"
#include "scenes/builders/mission_clock.h"
#include "scenes/builders/scene_strings.h"

namespace kestrel::scenes {

namespace {

void ReplaceAll(std::string& s, std::string_view from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement containing the placeholder
    // cannot loop forever.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

std::string StarRuleText::BestStarsKey(int level) {
    return "KestrelBestStars" + std::to_string(level);
}

int StarRuleText::BestStars(int level) {
    return PlayerPrefs::GetInt(BestStarsKey(level));
}

int StarRuleText::LitStars() const {
    int lit = 0;
    for (const Ref<Image>* s : {&star1, &star2, &star3}) {
        if (const Image* image = s->get(); image && image->enabled())
            ++lit;
    }
    return lit;
}

void StarRuleText::OnEnable() {
    shownFor_ = -1;
    if (Text* t = label.get())
        t->text.clear();
}

void StarRuleText::Update() {
    const int lit = LitStars();
    // Zero means no star is lit yet. Stars lit over several frames rewrite the text at each new
    // count.
    if (lit == shownFor_ || lit == 0)
        return;
    shownFor_ = lit;
    // The thresholds as the reward takes them: 0.6 and 0.4 of the allowance, against the whole
    // seconds left.
    float allowance = 0.0f;
    int left = 0;
    if (GameManagerzz* m = manager.get()) {
        allowance = MissionClock::AllowanceOf(m);
        // The cast drops the fraction: 59.9 seconds count as 59.
        left = static_cast<int>(m->CarBustedtimer);
    }
    const char* key = lit >= 3 ? "star_rule_3" : "star_rule";
    std::string text(SceneStrings::Get(key).In(PlayerPrefs::GetInt("Language")));
    ReplaceAll(text, "{left}", MissionClock::Format(static_cast<float>(left)));
    ReplaceAll(text, "{three}", MissionClock::Format(MissionClock::kThreeStarShare * allowance));
    ReplaceAll(text, "{two}", MissionClock::Format(MissionClock::kTwoStarShare * allowance));
    if (Text* t = label.get())
        t->text = text;

    const int level = SceneManager::activeBuildIndex() - 1;
    // Only a higher count is stored, so two stars after three keep three; build indexes below 2
    // store nothing.
    if (level >= 1 && lit > BestStars(level))
        PlayerPrefs::SetInt(BestStarsKey(level), lit);
}

void StarRuleText::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(manager);
    KESTREL_FIELD(label);
    KESTREL_FIELD(star1);
    KESTREL_FIELD(star2);
    KESTREL_FIELD(star3);
}

}  // namespace kestrel::scenes
