#pragma once
/// The HUD's clock: the time left of the mission manager's countdown as m:ss, and a bar of
/// the time left with marks where the three-star and two-star thresholds lie (0.6 and 0.4 of
/// the allowance, as the completion dialogue rates). The bar is green while three stars are in
/// reach, amber for two, red for one.

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class GameManagerzz;

namespace kestrel::scenes {

class MissionClock : public Behaviour {
    KESTREL_COMPONENT(MissionClock)
public:
    MissionClock() = default;
    MissionClock(const MissionClock&) = default;

    Ref<GameManagerzz> manager;
    Ref<Text> label;
    /// The bar's fill (an Image of type Filled, horizontal from the left).
    Ref<Image> fill;

    /// Shares of the allowance at and above which three and two stars are given.
    static constexpr float kThreeStarShare = 0.6f;
    static constexpr float kTwoStarShare = 0.4f;

    /// Seconds left and the allowance as the manager has them now.
    float SecondsLeft() const;
    float Allowance() const;
    /// The allowance of `manager` (its countdown's start before its first frame).
    static float AllowanceOf(GameManagerzz* manager);
    /// "m:ss" of whole seconds (negative times show as 0:00).
    static std::string Format(float seconds);

    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes
