/*
 * Plays named clips on a game object, with one state per clip holding its time and flags. Play
 * enables one state and rewinds the others; Update passes frame time to Advance, which moves the
 * enabled states and then lets Sample pose the object. Length and wrap mode are copied when a clip
 * is added, while the sampler is looked up by name at each pose, so a clip has to be registered
 * before AddClip to bring its own length.
 */
#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace kestrel {

namespace detail {
float WrapClipTime(float time, float length, WrapMode mode);
}

void Animation::AddClip(std::string_view name) {
    // A name already held keeps its state, time and flags. Growing states_ can move its elements,
    // so pointers from operator[] must not be kept across this call.
    if (name.empty() || (*this)[name])
        return;
    AnimationState s;
    s.name = std::string(name);
    if (const AnimationClip* clip = AnimationClipLibrary::Find(name)) {
        s.length = clip->length;
        s.wrapMode = clip->wrapMode;
    }
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [name](const AnimationState& s) { return s.name == name; });
}

AnimationState* Animation::operator[](std::string_view name) {
    for (AnimationState& s : states_) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

bool Animation::Play() {
    if (!clip.empty())
        return Play(clip);
    if (states_.empty()) {
        Debug::LogWarning("[anim] animation on " + name() + " has no clip to play");
        return false;
    }
    return Play(states_.front().name);
}

bool Animation::Play(std::string_view clipName) {
    AnimationState* target = (*this)[clipName];
    if (!target) {
        Debug::LogWarning("[anim] animation on " + name() + " has no clip \"" +
                          std::string(clipName) + "\"");
        return false;
    }
    for (AnimationState& s : states_) {
        if (&s == target)
            continue;
        s.enabled = false;
        s.weight = 0.0f;
        s.time = 0.0f;
    }
    target->enabled = true;
    target->weight = 1.0f;
    target->time = 0.0f;
    return true;
}

void Animation::Stop() {
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0.0f;
    }
}

void Animation::Stop(std::string_view clipName) {
    if (AnimationState* s = (*this)[clipName]) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_) {
        if (s.enabled)
            return true;
    }
    return false;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    for (const AnimationState& s : states_) {
        if (s.name == clipName)
            return s.enabled;
    }
    return false;
}

void Animation::Sample() {
    if (!gameObject())
        return;
    for (const AnimationState& s : states_) {
        // Weight is a gate, not a blend factor: 0.2 and 1 give the same pose. Samplers run in the
        // order added, so where two set the same transform the later one wins.
        if (!s.enabled || s.weight <= 0.0f)
            continue;
        const AnimationClip* c = AnimationClipLibrary::Find(s.name);
        if (c && c->sample) {
            c->sample(*gameObject(), detail::WrapClipTime(s.time, s.length, s.wrapMode));
        }
    }
}

void Animation::Advance(float dt) {
    if (dt > 0.0f) {
        for (AnimationState& s : states_) {
            if (!s.enabled)
                continue;
            s.time += dt * s.speed;
            // With length 1, time 0.95 and a step of 0.1, the time reaches 1.05, is set to 1 for
            // the last pose, then returns to 0. A negative speed ends the clip the same way at 0.
            if (s.wrapMode == WrapMode::Once && (s.time >= s.length || s.time < 0.0f)) {
                // A clip played once ends on its last pose, then stops.
                s.time = s.time < 0.0f ? 0.0f : s.length;
                // Posed here because Sample below skips the state once it is disabled.
                const AnimationClip* c = AnimationClipLibrary::Find(s.name);
                if (c && c->sample && gameObject())
                    c->sample(*gameObject(), s.time);
                s.enabled = false;
                s.time = 0.0f;
            } else if (s.wrapMode == WrapMode::ClampForever && s.time > s.length) {
                // The state stays enabled and holds its last pose, so isPlaying remains true until
                // something disables it.
                s.time = s.length;
            }
        }
    }
    Sample();
}

void Animation::Update() {
    Advance(Time::deltaTime());
}

void Animation::OnEngineEnable() {
    if (playAutomatically && !states_.empty())
        Play();
}

void Animation::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(clip);
    KESTREL_FIELD(playAutomatically);
    clipNames_.clear();
    for (const AnimationState& s : states_)
        clipNames_.push_back(s.name);
    r.field("clips", clipNames_);
    for (AnimationState& s : states_) {
        r.field("states." + s.name + ".time", s.time);
        r.field("states." + s.name + ".enabled", s.enabled);
    }
}

}  // namespace kestrel
