#pragma once
/// Animation: a legacy clip player. It holds clip names, each with a playing state
/// (time, speed, weight, enabled); Play() enables one clip from its start (and stops the
/// others), Update advances the enabled ones by scaled frame time and poses the object.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/behaviour.h"

namespace kestrel {

struct AnimationState {
    std::string name;
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Loop;
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 0.0f;
    bool enabled = false;

    float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length; }
};

class Animation final : public Behaviour {
    KESTREL_COMPONENT(Animation)
public:
    Animation() = default;
    Animation(const Animation&) = default;

    /// The clip Play() without a name plays; empty = the first one.
    std::string clip;
    bool playAutomatically = true;

    /// Adds a clip by name (its length and wrap mode from the AnimationClipLibrary, 1 s and
    /// Loop when unregistered). A name already present is kept once.
    void AddClip(std::string_view name);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    /// Every clip state, in the order added.
    std::vector<AnimationState>& states() { return states_; }
    const std::vector<AnimationState>& states() const { return states_; }
    /// The state of a clip, or nullptr.
    AnimationState* operator[](std::string_view name);
    AnimationState* GetState(std::string_view name) { return (*this)[name]; }

    /// Plays the default clip / a named one from its start; false (and a log line) when the
    /// clip is unknown.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    /// Any clip enabled / that clip enabled.
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    /// Poses the object from every enabled state now, without advancing time.
    void Sample();

    void Advance(float dt);
    void Update() override;
    void OnEngineEnable() override;
    void Reflect(Reflector& r) override;

private:
    std::vector<AnimationState> states_;
    std::vector<std::string> clipNames_;  // reflected view of the states
};

}  // namespace kestrel
