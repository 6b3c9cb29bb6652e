/*
 * Stores clip lengths by name in one map and builds AudioClip values from it. Those values are
 * copies, so registering a new length later does not change clips already handed out.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <map>

#include "engine/core/log.h"

namespace kestrel {

namespace {
std::map<std::string, float, std::less<>>& Clips() {
    static std::map<std::string, float, std::less<>> clips;
    return clips;
}
}  // namespace

AudioClip AudioClip::Named(std::string_view name) {
    const auto& clips = Clips();
    if (auto it = clips.find(name); it != clips.end())
        return AudioClip(it->first, it->second);
    Debug::LogWarning("[audio] clip \"" + std::string(name) + "\" is not registered; 1 s long");
    // The fallback is not stored, so each lookup of the name warns again until it is registered.
    return AudioClip(std::string(name), 1.0f);
}

bool AudioClipLibrary::Register(std::string name, float length) {
    // The negated comparison refuses NaN as well, which fails every comparison; infinity needs the
    // separate test.
    if (name.empty() || !(length > 0.0f) || !std::isfinite(length)) {
        Debug::LogError("[audio] clip \"" + name + "\" refused: length " + std::to_string(length));
        return false;
    }
    Clips()[std::move(name)] = length;
    return true;
}

bool AudioClipLibrary::Has(std::string_view name) {
    return Clips().count(name) > 0;
}

std::vector<AudioClip> AudioClipLibrary::All() {
    std::vector<AudioClip> out;
    for (const auto& [name, length] : Clips())
        out.emplace_back(name, length);
    return out;
}

void AudioClipLibrary::Clear() {
    Clips().clear();
}

}  // namespace kestrel
