/*
 * Picks a clip by testing parameters against an ordered rule list, then runs that clip's time and
 * poses the object. The setters only store values; the state follows when Advance applies the
 * rules, moves the time and samples, in that order. Play and enabling bypass the rules through
 * Enter, which sets state and time together. The time is kept unwrapped and is folded into the
 * clip only for sampling.
 */
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace kestrel {

namespace detail {
float WrapClipTime(float time, float length, WrapMode mode);
}

void Animator::SetInteger(std::string_view name, int value) {
    ints_[std::string(name)] = value;
}

int Animator::GetInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::SetFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    bools_[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) {
    triggers_[std::string(name)] = true;
}
void Animator::ResetTrigger(std::string_view name) {
    triggers_[std::string(name)] = false;
}

bool Animator::GetTrigger(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

bool Animator::HasParameter(std::string_view name) const {
    return ints_.count(name) || floats_.count(name) || bools_.count(name) || triggers_.count(name);
}

void Animator::Enter(const std::string& state, float normalizedTime) {
    state_ = state;
    const AnimationClip* clip = AnimationClipLibrary::Find(state);
    // A normalised 0.5 in a 2 s clip gives 1 s. A state without a registered clip starts at 0 and
    // still counts time.
    stateTime_ = clip ? normalizedTime * clip->length : 0.0f;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    Enter(std::string(stateName), normalizedTime);
    Sample();
}

float Animator::normalizedTime() const {
    const AnimationClip* clip = AnimationClipLibrary::Find(state_);
    // The division needs no zero check, since the library refuses lengths of 0 or less.
    return clip ? stateTime_ / clip->length : 0.0f;
}

void Animator::ApplyRules() {
    for (const AnimatorRule& rule : rules) {
        bool matched = false;
        bool trigger = false;
        // A name may exist as more than one kind; integers are tried first, then bools, then
        // triggers.
        if (auto i = ints_.find(rule.parameter); i != ints_.end()) {
            matched = i->second == rule.value;
        } else if (auto b = bools_.find(rule.parameter); b != bools_.end()) {
            matched = b->second == (rule.value != 0);
        } else if (auto t = triggers_.find(rule.parameter); t != triggers_.end()) {
            matched = t->second == (rule.value != 0);
            trigger = t->second;
        } else {
            // Never set: reads as 0 / false.
            matched = rule.value == 0;
        }
        if (!matched)
            continue;
        // Consumed even when the rule names the current state, so one SetTrigger satisfies one
        // rule once.
        if (trigger)
            triggers_[rule.parameter] = false;
        // Entering only on a change keeps a rule that matches every frame from restarting its
        // clip.
        if (rule.state != state_)
            Enter(rule.state, 0.0f);
        // The first match ends the search even if the state stays the same, so list order is
        // priority. With Anim at 1, {"Anim", 0, "Idle"} is passed over and {"Anim", 1, "Run"}
        // enters Run.
        return;
    }
}

void Animator::Sample() {
    const AnimationClip* clip = AnimationClipLibrary::Find(state_);
    if (!clip || !clip->sample || !gameObject())
        return;
    clip->sample(*gameObject(), detail::WrapClipTime(stateTime_, clip->length, clip->wrapMode));
}

void Animator::Advance(float dt) {
    // Rules come first, so a newly entered state gets this step's time and is posed in the same
    // call.
    ApplyRules();
    if (dt > 0.0f)
        stateTime_ += dt * speed;
    Sample();
}

void Animator::Update() {
    Advance(Time::deltaTime());
}

void Animator::OnEngineEnable() {
    Enter(defaultState, 0.0f);
}

void Animator::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(defaultState);
    r.field("state", state_);
    r.field("stateTime", stateTime_);
    for (auto& [name, value] : ints_)
        r.field("parameters." + name, value);
    for (auto& [name, value] : floats_)
        r.field("parameters." + name, value);
    for (auto& [name, value] : bools_)
        r.field("parameters." + name, value);
    for (auto& [name, value] : triggers_)
        r.field("triggers." + name, value);
}

}  // namespace kestrel
