#pragma once
/// Animator: named parameters and a current state, advanced by scaled frame time × speed.
///
/// States are clip names. Which state plays follows `rules`: every frame the first rule whose
/// parameter matches picks the state (e.g. {"Anim", 0, "Idle"}, {"Anim", 1, "Run"}), like
/// transitions from any state; Play() jumps to a state, and a matching rule that names another
/// state takes over on the next advance. A state's clip, when registered with a sampler,
/// poses the object. Enabling the animator starts over in `defaultState`.
///
/// Parameters need no declaration: setting one creates it; reading one never set gives 0 /
/// false. Triggers stay set until a rule consumes them or ResetTrigger.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"

namespace kestrel {

struct AnimatorRule {
    std::string parameter;
    /// Integer parameters match this value; bools and triggers match when set (value 1) or
    /// clear (value 0).
    int value = 0;
    std::string state;
};

class Animator final : public Behaviour {
    KESTREL_COMPONENT(Animator)
public:
    Animator() = default;
    Animator(const Animator&) = default;

    float speed = 1.0f;
    std::string defaultState;
    std::vector<AnimatorRule> rules;

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Jumps to a state at a normalised time (0 = start).
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    const std::string& currentState() const { return state_; }
    /// Seconds in the current state.
    float stateTime() const { return stateTime_; }
    /// stateTime / clip length (unbounded for looping clips); 0 without a clip.
    float normalizedTime() const;

    /// Advances by dt seconds (Update calls it with scaled frame time).
    void Advance(float dt);

    void Update() override;
    void OnEngineEnable() override;
    void Reflect(Reflector& r) override;

private:
    void Enter(const std::string& state, float normalizedTime);
    void ApplyRules();
    void Sample();

    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::string state_;
    float stateTime_ = 0.0f;
};

}  // namespace kestrel
