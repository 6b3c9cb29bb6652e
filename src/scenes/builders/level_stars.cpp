/*
 * Recolours three star images from the stored best on every enable. Star i is lit while i <= best,
 * so a best of 2 leaves the third dim; an unset image still counts.
 */
#include "scenes/builders/level_stars.h"

#include "scenes/builders/star_rule_text.h"

namespace kestrel::scenes {

void LevelStars::Refresh() {
    const int best = StarRuleText::BestStars(level);
    int i = 0;
    for (const Ref<Image>* s : {&star1, &star2, &star3}) {
        ++i;
        if (Image* image = s->get())
            image->color = i <= best ? lit : dim;
    }
}

void LevelStars::OnEnable() {
    Refresh();
}

void LevelStars::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(level);
    KESTREL_FIELD(star1);
    KESTREL_FIELD(star2);
    KESTREL_FIELD(star3);
    KESTREL_METHOD(Refresh);
}

}  // namespace kestrel::scenes
