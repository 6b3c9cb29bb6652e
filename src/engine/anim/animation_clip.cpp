/*
 * Keeps clips in one map by name and folds a running time into the range of a clip. The players
 * fetch a clip with Find at each pose and hand its sampler a wrapped time.
 */
#include "engine/anim/animation_clip.h"

#include <cmath>
#include <map>

#include "engine/core/log.h"

namespace kestrel {

namespace {
std::map<std::string, AnimationClip, std::less<>>& Clips() {
    static std::map<std::string, AnimationClip, std::less<>> clips;
    return clips;
}
}  // namespace

bool AnimationClipLibrary::Register(AnimationClip clip) {
    if (clip.name.empty() || !(clip.length > 0.0f) || !std::isfinite(clip.length)) {
        Debug::LogError("[anim] clip \"" + clip.name + "\" refused: length " +
                        std::to_string(clip.length));
        return false;
    }
    // The key is a copy, so the stored clip keeps its own name.
    std::string key = clip.name;
    Clips()[std::move(key)] = std::move(clip);
    return true;
}

const AnimationClip* AnimationClipLibrary::Find(std::string_view name) {
    auto& clips = Clips();
    auto it = clips.find(name);
    // Map entries do not move, so the pointer survives later registrations but not Clear.
    return it == clips.end() ? nullptr : &it->second;
}

void AnimationClipLibrary::Clear() {
    Clips().clear();
}

namespace detail {
/// Time into a clip for sampling, after its wrap mode.
float WrapClipTime(float time, float length, WrapMode mode) {
    if (!(length > 0.0f))
        return 0.0f;
    switch (mode) {
        case WrapMode::Loop:
            // fmod keeps the sign of time, so length is added to lift negative times: -0.25 with
            // length 1 gives 0.75.
            return std::fmod(std::fmod(time, length) + length, length);
        case WrapMode::PingPong: {
            // One period runs there and back: with length 2, time 3 is on the way back and gives 4
            // - 3 = 1.
            const float t =
                std::fmod(std::fmod(time, 2.0f * length) + 2.0f * length, 2.0f * length);
            return t <= length ? t : 2.0f * length - t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return time < 0.0f ? 0.0f : (time > length ? length : time);
}
}  // namespace detail

}  // namespace kestrel
