#pragma once
/// The best stars of a level on its menu button: the three star images are lit up to the
/// stars kept under "KestrelBestStars" + level (StarRuleText), dim above; read whenever the
/// button is shown.

#include "engine/engine.h"
#include "engine/ui/graphic.h"

namespace kestrel::scenes {

class LevelStars : public Behaviour {
    KESTREL_COMPONENT(LevelStars)
public:
    LevelStars() = default;
    LevelStars(const LevelStars&) = default;

    int level = 1;
    Ref<Image> star1, star2, star3;
    Color lit{1.0f, 0.80f, 0.12f, 1.0f};
    Color dim{0.30f, 0.34f, 0.42f, 0.9f};

    /// Colours the stars by the stored best.
    void Refresh();

    void OnEnable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes
