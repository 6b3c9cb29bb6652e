/*
 * Plays the engine's voices on SDL_mixer channels by writing synthesised samples into them from a
 * channel effect. Start finds or builds the clip for a name, claims a channel, starts the silent
 * carrier there and registers ChannelEffect, which runs on the mixer's thread and lets the
 * VoiceCursor render. The main thread changes pitch, loop and volume in that cursor under the
 * channel's mutex, while pan and pausing go through SDL_mixer. A non-looping voice ends when its
 * cursor marks itself finished, and its channel is freed by the next Collect, so Collect has to be
 * called regularly.
 */
#include "frontend/audio_output.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace kestrel::frontend {

// Exact names win before any keyword is tried, and that comparison is case-sensitive; only the
// keyword search works on a lowercase copy.
std::string SynthNameFor(std::string_view clipName) {
    for (const std::string& n : SynthClipNames()) {
        if (clipName == n)
            return n;
    }
    std::string lower(clipName);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Keyword {
        const char* word;
        const char* clip;
    };
    // Order decides when several words fit: "MenuButton" gives "button_click" because "button"
    // stands before "menu". Words match anywhere in a name, so a short one such as "win" also
    // catches "Window". Each clip given here must be a name the synthesiser knows.
    static constexpr Keyword kKeywords[] = {
        {"click", "button_click"}, {"button", "button_click"}, {"tap", "button_click"},
        {"music", "menu_music"},   {"menu", "menu_music"},     {"engine", "engine"},
        {"motor", "engine"},       {"horn", "horn"},           {"drill", "drill"},
        {"breaker", "drill"},      {"hammer", "drill"},        {"crush", "stone_crush"},
        {"stone", "stone_crush"},  {"rock", "stone_crush"},    {"sand", "falling_sand"},
        {"dump", "falling_sand"},  {"coin", "reward"},         {"reward", "reward"},
        {"cash", "reward"},        {"win", "reward"},          {"complete", "reward"},
        {"fail", "fail"},          {"lose", "fail"},
    };
    for (const Keyword& k : kKeywords) {
        if (lower.find(k.word) != std::string::npos)
            return k.clip;
    }
    return "";
}

// Advances the cursor as it writes, so successive calls continue seamlessly. The caller must keep
// the clip and cursor unchanged meanwhile; ChannelEffect does so by holding the channel's mutex.
void VoiceCursor::Render(const SynthClip& clip, std::int16_t* out, int frames) {
    const auto size = static_cast<double>(clip.samples.size());
    const float gain = std::clamp(volume, 0.0f, 1.0f) * 32767.0f;
    // A pitch of 0 holds the cursor on one spot, and a negative one is treated as 0, so position
    // never runs backwards below the first sample. A pitch that is not finite plays at normal
    // speed.
    const double step =
        std::isfinite(pitch) ? std::clamp(static_cast<double>(pitch), 0.0, 8.0) : 1.0;
    for (int f = 0; f < frames; ++f) {
        float sample = 0.0f;
        if (!finished && size > 0.0) {
            const auto i = static_cast<std::size_t>(position);
            const float t = static_cast<float>(position - static_cast<double>(i));
            // At position 2.25 the result is 0.75 of sample 2 plus 0.25 of sample 3. Past the last
            // sample a loop blends towards sample 0, while a one-shot repeats its last sample, so
            // the index stays inside the clip.
            const std::size_t next = i + 1 < clip.samples.size() ? i + 1 : (loop ? 0 : i);
            sample = clip.samples[i] * (1.0f - t) + clip.samples[next] * t;
            position += step;
            if (position >= size) {
                if (loop) {
                    // The overshoot is kept, so the loop does not drift: with 100 samples, 99.5
                    // plus a step of 2 gives 101.5 and continues at 1.5. fmod also copes with a
                    // step longer than the whole clip.
                    position = std::fmod(position, size);
                } else {
                    finished = true;
                }
            }
        }
        // Clamping comes before the cast because converting a float outside the 16-bit range is
        // undefined.
        const auto v = static_cast<std::int16_t>(std::clamp(sample * gain, -32768.0f, 32767.0f));
        out[2 * f] = v;
        out[2 * f + 1] = v;
    }
}

SpatialMix Spatialize(Vector3 listenerPosition, Quaternion listenerRotation, Vector3 source,
                      float spatialBlend) {
    constexpr float kFullVolumeDistance = 5.0f;
    SpatialMix mix;
    const float blend = std::isfinite(spatialBlend) ? std::clamp(spatialBlend, 0.0f, 1.0f) : 0.0f;
    // A pure 2D voice leaves here with gain 1 and pan 0, whatever the positions are.
    if (blend <= 0.0f)
        return mix;
    const Vector3 toSource = source - listenerPosition;
    const float d = toSource.magnitude();
    // A distance that is not finite would spoil gain and pan, so such a voice plays as a 2D one.
    if (!std::isfinite(d))
        return mix;
    const float gain3d = d > kFullVolumeDistance ? kFullVolumeDistance / d : 1.0f;
    // Undoing the listener's rotation gives the offset in the listener's own axes, where x points
    // right. Rotation keeps lengths, so d still fits: a source straight ahead or behind has x = 0
    // and pan 0, one fully to the right has pan 1.
    const Vector3 local = Quaternion::Inverse(listenerRotation) * toSource;
    const float pan3d = d > 1e-3f ? std::clamp(local.x / d, -1.0f, 1.0f) : 0.0f;
    // At 10 m the 3D gain is 5 / 10 = 0.5; a blend of 0.5 moves halfway there from 1, giving 0.75.
    mix.gain = 1.0f + (gain3d - 1.0f) * blend;
    mix.pan = pan3d * blend;
    return mix;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Per channel, shared with the mixer's thread (the effect) under its mutex.
struct Channel {
    std::mutex mutex;
    // Shared with the clip cache; this reference keeps the samples alive while the effect reads
    // them.
    std::shared_ptr<const SynthClip> clip;
    VoiceCursor cursor;
    std::uint64_t voice = 0;  // 0: free
    // The voice's own pause, kept apart from the listener's so that ending a listener pause does
    // not wake a voice that was paused by itself.
    bool selfPaused = false;
    // Main thread only.
    VoiceParams params;
};

void ChannelEffect(int, void* stream, int len, void* udata) {
    auto* channel = static_cast<Channel*>(udata);
    std::lock_guard<std::mutex> lock(channel->mutex);
    auto* out = static_cast<std::int16_t*>(stream);
    // A frame is two 16-bit samples, 4 bytes, so a 4096-byte buffer holds 1024 frames. This relies
    // on the stereo 16-bit format requested in Open.
    const int frames = len / 4;
    if (!channel->clip) {
        std::fill(out, out + frames * 2, std::int16_t{0});
        return;
    }
    channel->cursor.Render(*channel->clip, out, frames);
}

}  // namespace

// Belongs to the main thread. The mixer's thread reaches only the Channel objects, through the
// pointer given to their effect, and the carrier's bytes.
struct SdlAudioBackend::Impl {
    int rate = 44100;
    // The carrier points into this buffer without copying it, so it must not be resized or freed
    // while the carrier exists.
    std::vector<std::uint8_t> silence;
    Mix_Chunk* carrier = nullptr;
    // Held by pointer because a running effect keeps the address of its Channel, which must not
    // move when the vector grows.
    std::vector<std::unique_ptr<Channel>> channels;
    std::unordered_map<std::uint64_t, int> voices;  // voice → channel
    std::map<std::string, std::shared_ptr<const SynthClip>> clips;
    bool listenerPaused = false;
    float deviceVolume = 1.0f;
    Vector3 listenerPosition;
    Quaternion listenerRotation = Quaternion::identity();

    // Volume and pan of a channel from its voice's parameters and the listener.
    void Place(int c) {
        Channel& ch = *channels[static_cast<std::size_t>(c)];
        const SpatialMix mix = Spatialize(listenerPosition, listenerRotation, ch.params.position,
                                          ch.params.spatialBlend);
        {
            // The lock covers only the cursor. Mix_SetPanning takes SDL_mixer's audio lock, which
            // the mixer's thread already holds when it waits for this mutex; calling it in this
            // scope could deadlock.
            std::lock_guard<std::mutex> lock(ch.mutex);
            ch.cursor.volume = ch.params.volume * mix.gain;
        }
        // Panning only lowers the far side: pan 0.5 gives left 0.5, sent as 128, and right stays
        // at 255.
        const float left = mix.pan > 0.0f ? 1.0f - mix.pan : 1.0f;
        const float right = mix.pan < 0.0f ? 1.0f + mix.pan : 1.0f;
        Mix_SetPanning(c, static_cast<Uint8>(std::lround(left * 255.0f)),
                       static_cast<Uint8>(std::lround(right * 255.0f)));
    }

    // Names that have no sound are cached too, as a null pointer, so the warning appears once per
    // name. Different names with the same synthesised sound each get their own copy.
    std::shared_ptr<const SynthClip> ClipFor(const std::string& name) {
        auto it = clips.find(name);
        if (it != clips.end())
            return it->second;
        std::shared_ptr<const SynthClip> clip;
        const std::string synth = SynthNameFor(name);
        if (synth.empty()) {
            Debug::LogWarning("[audio] no sound for clip \"" + name + "\"; it plays silent");
        } else {
            clip = std::make_shared<const SynthClip>(SynthesizeClip(synth, rate));
        }
        clips.emplace(name, clip);
        return clip;
    }

    // Gives the index of an idle channel but does not reserve it; Start does that by setting
    // voice. The result is -1 once 64 channels exist and all are taken.
    int FreeChannel() {
        for (std::size_t c = 0; c < channels.size(); ++c) {
            if (channels[c]->voice == 0 && !Mix_Playing(static_cast<int>(c))) {
                return static_cast<int>(c);
            }
        }
        if (channels.size() >= 64)
            return -1;
        // Doubles the pool: with 16 busy channels it grows to 32 and hands out index 16.
        // SDL_mixer's channel count and the vector must grow together, since an index is used for
        // both.
        const std::size_t grown = std::max<std::size_t>(16, channels.size() * 2);
        const int first = static_cast<int>(channels.size());
        Mix_AllocateChannels(static_cast<int>(grown));
        while (channels.size() < grown)
            channels.push_back(std::make_unique<Channel>());
        return first;
    }

    // Halting comes first and outside the mutex, for the same lock order as in Place; afterwards
    // the effect no longer runs on this channel. The entry in voices goes too, so this must not be
    // called while iterating over that map.
    void Release(int c) {
        Mix_HaltChannel(c);  // also drops the channel's effect
        Channel& ch = *channels[static_cast<std::size_t>(c)];
        std::lock_guard<std::mutex> lock(ch.mutex);
        voices.erase(ch.voice);
        ch.voice = 0;
        ch.clip.reset();
        ch.selfPaused = false;
        ch.params = VoiceParams{};
    }

    // Writes index only when the voice is found. Voices that have ended and been collected, or
    // never got a channel, give nullptr, which the callers treat as nothing to do.
    Channel* Find(std::uint64_t voice, int* index = nullptr) {
        auto it = voices.find(voice);
        if (it == voices.end())
            return nullptr;
        if (index)
            *index = it->second;
        return channels[static_cast<std::size_t>(it->second)].get();
    }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Every channel is stopped before anything is freed, because a running effect still uses the
    // Channel objects and the carrier, and impl_ is destroyed only after this body.
    Mix_HaltChannel(-1);
    if (impl_->carrier)
        Mix_FreeChunk(impl_->carrier);
    Mix_CloseAudio();
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int sampleRate) {
    return Open(sampleRate, {}, 1.0f);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int sampleRate, const std::string& device,
                                                       float deviceVolume) {
    bool opened = false;
    if (!device.empty()) {
        opened = Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, 2, 1024, device.c_str(), 0) == 0;
        if (!opened)
            Debug::LogWarning("[audio] cannot open the output device \"" + device + "\" (" +
                              Mix_GetError() + "): the default one is used");
    }
    // The last argument allows no format changes, so SDL converts for the device if it has to.
    // ChannelEffect's 16-bit stereo layout and the rate the clips are made at both depend on this.
    if (!opened && Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Debug::LogWarning(std::string("[audio] no sound output: ") + Mix_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Impl& impl = *backend->impl_;
    impl.deviceVolume = std::isfinite(deviceVolume) ? std::clamp(deviceVolume, 0.0f, 1.0f) : 1.0f;
    impl.rate = sampleRate;
    // 4096 zero bytes are 1024 stereo frames, as long as the mixer's buffer.
    impl.silence.assign(4096, 0);
    impl.carrier = Mix_QuickLoad_RAW(impl.silence.data(), static_cast<Uint32>(impl.silence.size()));
    // Returning here destroys the backend, whose destructor closes the device that was just
    // opened.
    if (!impl.carrier) {
        Debug::LogWarning(std::string("[audio] no sound output: ") + Mix_GetError());
        return nullptr;
    }
    // Must match the number of Channel objects added below; FreeChannel grows both from here.
    Mix_AllocateChannels(16);
    for (int i = 0; i < 16; ++i)
        impl.channels.push_back(std::make_unique<Channel>());
    // Synthesise the game's clips now rather than on first play.
    for (const std::string& name : SynthClipNames())
        impl.ClipFor(name);
    return backend;
}

void SdlAudioBackend::Start(std::uint64_t voice, const AudioClip& clip, const VoiceParams& params,
                            float startTime) {
    // Collecting first lets this voice reuse the channel of a clip that has just ended, before the
    // pool grows or runs out.
    Collect();
    int existing = -1;
    // Starting a voice that is still playing replaces it, so a voice id holds at most one channel.
    if (impl_->Find(voice, &existing))
        impl_->Release(existing);
    std::shared_ptr<const SynthClip> synth = impl_->ClipFor(clip.name);
    // Nothing is entered in voices for a clip without sound, so later Stop or Update calls for
    // this id do nothing.
    if (!synth || synth->samples.empty())
        return;
    const int c = impl_->FreeChannel();
    if (c < 0) {
        Debug::LogWarning("[audio] every channel is busy; \"" + clip.name + "\" not played");
        return;
    }
    Channel& ch = *impl_->channels[static_cast<std::size_t>(c)];
    {
        std::lock_guard<std::mutex> lock(ch.mutex);
        ch.voice = voice;
        ch.clip = synth;
        ch.selfPaused = false;
        ch.cursor = VoiceCursor{};
        const double start = std::isfinite(startTime) ? std::max(0.0f, startTime) : 0.0f;
        // A start time beyond the clip wraps, for one-shots too: 1.5 s into a one-second clip at
        // 44100 Hz is 66150 samples, which becomes 22050.
        ch.cursor.position =
            std::fmod(start * synth->sampleRate, static_cast<double>(synth->samples.size()));
        ch.cursor.pitch = params.pitch;
        ch.cursor.loop = params.loop;
    }
    ch.params = params;
    impl_->voices[voice] = c;
    // The voice's own volume is applied in the cursor, so the mixer's channel volume stays at
    // full.
    Mix_Volume(c, MIX_MAX_VOLUME);
    // The carrier loops forever; its length has nothing to do with when the voice ends. Until the
    // effect is registered the channel just plays the carrier's silence.
    if (Mix_PlayChannel(c, impl_->carrier, -1) < 0 ||
        Mix_RegisterEffect(c, ChannelEffect, nullptr, &ch) == 0) {
        Debug::LogWarning(std::string("[audio] cannot play \"") + clip.name +
                          "\": " + Mix_GetError());
        impl_->Release(c);
        return;
    }
    // Panning is an effect of its own; it has to come after ours, which writes the sound.
    impl_->Place(c);
    // A voice started during a listener pause takes its channel but holds until the pause ends.
    if (impl_->listenerPaused && !params.ignoreListenerPause)
        Mix_Pause(c);
}

void SdlAudioBackend::Stop(std::uint64_t voice) {
    int c = -1;
    if (impl_->Find(voice, &c))
        impl_->Release(c);
}

void SdlAudioBackend::SetVoicePaused(std::uint64_t voice, bool paused) {
    int c = -1;
    Channel* ch = impl_->Find(voice, &c);
    if (!ch)
        return;
    ch->selfPaused = paused;
    if (paused) {
        Mix_Pause(c);
    } else if (!impl_->listenerPaused) {
        Mix_Resume(c);
    }
}

void SdlAudioBackend::Update(std::uint64_t voice, const VoiceParams& params) {
    int c = -1;
    Channel* ch = impl_->Find(voice, &c);
    if (!ch)
        return;
    // Compared before params is overwritten, since the old value is gone afterwards.
    const bool pauseRuleChanged = ch->params.ignoreListenerPause != params.ignoreListenerPause;
    ch->params = params;
    {
        std::lock_guard<std::mutex> lock(ch->mutex);
        ch->cursor.pitch = params.pitch;
        ch->cursor.loop = params.loop;
    }
    impl_->Place(c);
    // A change of this rule matters only during a listener pause, when the voice has to switch
    // state at once; a voice paused by itself stays as it is.
    if (pauseRuleChanged && impl_->listenerPaused && !ch->selfPaused) {
        if (params.ignoreListenerPause) {
            Mix_Resume(c);
        } else {
            Mix_Pause(c);
        }
    }
}

void SdlAudioBackend::SetListenerPaused(bool paused) {
    impl_->listenerPaused = paused;
    for (const auto& [voice, c] : impl_->voices) {
        const Channel& ch = *impl_->channels[static_cast<std::size_t>(c)];
        if (ch.params.ignoreListenerPause)
            continue;
        if (paused) {
            Mix_Pause(c);
        } else if (!ch.selfPaused) {
            Mix_Resume(c);
        }
    }
}

void SdlAudioBackend::SetListenerVolume(float volume) {
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // The game's volume and the device's multiply: 0.5 and 0.5 of MIX_MAX_VOLUME (128) give 32.
    Mix_MasterVolume(static_cast<int>(std::lround(v * impl_->deviceVolume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::Collect() {
    // Where the listener is now; 3D voices follow it.
    if (World::hasCurrent()) {
        // Without a listener in the scene, the last known position and rotation stay in use.
        if (const AudioListener* listener = FindObjectOfType<AudioListener>()) {
            impl_->listenerPosition = listener->transform()->position();
            impl_->listenerRotation = listener->transform()->rotation();
        }
    }
    for (const auto& [voice, c] : impl_->voices) {
        if (impl_->channels[static_cast<std::size_t>(c)]->params.spatialBlend > 0.0f) {
            impl_->Place(c);
        }
    }
    // Finished channels are gathered first because Release erases from voices, which would break
    // the loop over it, and locks the mutex that is held here.
    std::vector<int> done;
    for (const auto& [voice, c] : impl_->voices) {
        Channel& ch = *impl_->channels[static_cast<std::size_t>(c)];
        std::lock_guard<std::mutex> lock(ch.mutex);
        if (ch.cursor.finished)
            done.push_back(c);
    }
    for (int c : done)
        impl_->Release(c);
}

// Counts voices that hold a channel, including paused ones and those that have ended but are not
// collected yet.
int SdlAudioBackend::playingVoices() const {
    return static_cast<int>(impl_->voices.size());
}

}  // namespace kestrel::frontend
