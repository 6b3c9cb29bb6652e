/*
 * Tracks what each source plays and tells the installed backend about it; the global pause,
 * volume, play log and backend sit in one shared struct. Play, an expired delay and enabling all
 * meet in StartMain, which resets the playback state, logs the request and starts the voice.
 * Update drives Advance, which counts down a delay or moves the clip time, ends what has run out
 * and sends fresh parameters. Disabling or destroying a source goes through Stop.
 */
#include "engine/audio/audio_source.h"

#include <atomic>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace kestrel {

namespace {

struct Globals {
    bool paused = false;
    float volume = 1.0f;
    std::vector<AudioLog::Entry> log;
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
};

Globals& G() {
    static Globals g;
    return g;
}

// One-shot voices are numbered from the top of the range, far from instance ids.
std::uint64_t NextOneShotVoice() {
    // The counter starts at 2^63 - 1 and is raised before use, so the first id handed out is 2^63.
    static std::atomic<std::uint64_t> next{~std::uint64_t{0} >> 1};
    return ++next;
}

void Record(const AudioClip& clip, std::string object, bool oneShot) {
    G().log.push_back({clip.name, std::move(object), oneShot});
}

}  // namespace

AudioBackend& Audio::backend() {
    return *G().backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    G().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The new backend has not heard the earlier listener calls, so the current pause and volume
    // are sent to it.
    G().backend->SetListenerPaused(G().paused);
    G().backend->SetListenerVolume(G().volume);
}

// Only the settings are copied. Playback state keeps its defaults, so the copy is not playing, has
// no delay pending and does not own the original's one-shot voices.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      spatialBlend(o.spatialBlend),
      ignoreListenerPause(o.ignoreListenerPause) {}

float AudioSource::EffectiveVolume(float scale) const {
    // Both factors are clamped, so a scale cannot raise the volume: 0.8 with scale 0.5 gives 0.4,
    // and with scale 2 it stays 0.8.
    return mute ? 0.0f : Mathf::Clamp01(volume) * Mathf::Clamp01(scale);
}

void AudioSource::StartMain() {
    playing_ = true;
    selfPaused_ = false;
    time_ = 0.0f;
    // Drops a pending delay, so Play during the wait does not lead to a second start when the
    // delay would have ended.
    delay_ = -1.0f;
    Record(clip, name(), false);
    VoiceParams p{EffectiveVolume(),  pitch, loop, spatialBlend, transform()->position(),
                  ignoreListenerPause};
    Audio::backend().Start(instanceId(), clip, p, 0.0f);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[audio] cannot play a disabled audio source on " + name());
        return;
    }
    if (!clip) {
        Debug::LogWarning("[audio] audio source on " + name() + " has no clip to play");
        return;
    }
    // The restarted clip reuses the same voice id, so the old sound is ended first.
    if (playing_)
        Audio::backend().Stop(instanceId());
    StartMain();
}

void AudioSource::PlayDelayed(float delay) {
    if (!(delay > 0.0f)) {
        Play();
        return;
    }
    if (!isActiveAndEnabled() || !clip) {
        Play();  // logs why it cannot
        return;
    }
    // Stop sets delay_ to -1, so it has to run before the new delay is stored. It ends the
    // one-shots as well.
    if (playing_)
        Stop();
    delay_ = delay;
}

void AudioSource::Stop() {
    // playing_ stays true during Pause, so a paused voice is ended too.
    if (playing_)
        Audio::backend().Stop(instanceId());
    playing_ = false;
    selfPaused_ = false;
    time_ = 0.0f;
    delay_ = -1.0f;
    for (const OneShot& s : oneShots_)
        Audio::backend().Stop(s.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!playing_ || selfPaused_)
        return;
    selfPaused_ = true;
    Audio::backend().SetVoicePaused(instanceId(), true);
}

void AudioSource::UnPause() {
    if (!selfPaused_)
        return;
    selfPaused_ = false;
    Audio::backend().SetVoicePaused(instanceId(), false);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("[audio] cannot play a disabled audio source on " + name());
        return;
    }
    if (!oneShot) {
        Debug::LogWarning("[audio] PlayOneShot on " + name() + " without a clip");
        return;
    }
    OneShot s{NextOneShotVoice(), oneShot, oneShot.length};
    Record(oneShot, name(), true);
    VoiceParams p{EffectiveVolume(volumeScale), pitch, false, spatialBlend, transform()->position(),
                  ignoreListenerPause};
    Audio::backend().Start(s.voice, oneShot, p, 0.0f);
    oneShots_.push_back(std::move(s));
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds))
        return;
    // Without a clip the upper bound is 0, so the time can only be the start.
    time_ = Mathf::Clamp(seconds, 0.0f, clip ? clip.length : 0.0f);
}

void AudioSource::PlayClipAtPoint(const AudioClip& c, Vector3 position, float vol) {
    if (!c)
        return;
    // The voice started here is in no source's list, so Advance and Stop do not touch it.
    Record(c, "", false);
    VoiceParams p{Mathf::Clamp01(vol), 1.0f, false, 1.0f, position, false};
    Audio::backend().Start(NextOneShotVoice(), c, p, 0.0f);
}

void AudioSource::Advance(float dt) {
    if (!(dt > 0.0f))
        return;
    if (AudioListener::IsPaused() && !ignoreListenerPause)
        return;
    // A negative pitch counts time forward like a positive one, and pitch 0 holds the time still.
    const float rate = std::fabs(pitch);
    if (delay_ >= 0.0f) {
        // A delay of 0.5 with steps of 0.2 goes to 0.3, 0.1 and -0.1, so the clip starts on the
        // third step. It starts at 0; the overshoot is not added.
        delay_ -= dt;
        if (delay_ <= 0.0f)
            StartMain();
        return;
    }
    if (playing_ && !selfPaused_) {
        time_ += dt * rate;
        const float length = clip.length;
        if (time_ >= length) {
            // fmod keeps the overshoot: with length 2, time 2.2 goes on at 0.2. A looping clip of
            // length 0 ends instead, because fmod by 0 gives NaN.
            if (loop && length > 0.0f) {
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0.0f;
                Audio::backend().Stop(instanceId());
            }
        }
        if (playing_) {
            Audio::backend().Update(instanceId(),
                                    VoiceParams{EffectiveVolume(), pitch, loop, spatialBlend,
                                                transform()->position(), ignoreListenerPause});
        }
    }
    // One-shots are outside the selfPaused_ test, so Pause holds only the main clip.
    for (OneShot& s : oneShots_)
        s.remaining -= dt * rate;
    std::erase_if(oneShots_, [](const OneShot& s) {
        if (s.remaining > 0.0f)
            return false;
        Audio::backend().Stop(s.voice);
        return true;
    });
}

void AudioSource::Update() {
    Advance(Time::unscaledDeltaTime());
}

void AudioSource::OnEngineEnable() {
    if (playOnAwake && clip) {
        if (playing_)
            Audio::backend().Stop(instanceId());
        // Called directly, so the active check and the log lines in Play are skipped.
        StartMain();
    }
}

void AudioSource::OnEngineDisable() {
    Stop();
}
void AudioSource::OnEngineDestroy() {
    Stop();
}

void AudioSource::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.field("clip", clip.name);
    r.field("clipLength", clip.length);
    KESTREL_FIELD(volume);
    KESTREL_FIELD(pitch);
    KESTREL_FIELD(loop);
    KESTREL_FIELD(mute);
    KESTREL_FIELD(playOnAwake);
    KESTREL_FIELD(spatialBlend);
    KESTREL_FIELD(ignoreListenerPause);
    r.field("isPlaying", playing_);
    r.field("time", time_);
    KESTREL_METHOD(Play);
    KESTREL_METHOD(Stop);
    KESTREL_METHOD(Pause);
    KESTREL_METHOD(UnPause);
}

void AudioListener::SetPause(bool paused) {
    G().paused = paused;
    Audio::backend().SetListenerPaused(paused);
}

bool AudioListener::IsPaused() {
    return G().paused;
}

void AudioListener::SetVolume(float v) {
    // NaN is turned into silence before it can reach the clamp.
    G().volume = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
    Audio::backend().SetListenerVolume(G().volume);
}

float AudioListener::volume() {
    return G().volume;
}

void AudioListener::ResetGlobals() {
    // Going through the setters tells the backend as well.
    SetPause(false);
    SetVolume(1.0f);
}

int AudioLog::Count(std::string_view clipName) {
    int n = 0;
    for (const Entry& e : G().log)
        n += e.clip == clipName ? 1 : 0;
    return n;
}

int AudioLog::Total() {
    return static_cast<int>(G().log.size());
}
// The reference is to the live log, so later plays and Clear change what the caller sees.
const std::vector<AudioLog::Entry>& AudioLog::Entries() {
    return G().log;
}
void AudioLog::Clear() {
    G().log.clear();
}

}  // namespace kestrel
