#pragma once
/// AudioSource: plays a clip on its object; AudioListener: the global pause and volume;
/// AudioLog: every play request, for tests and the runner.
///
/// Time: a playing source advances by unscaled frame time × pitch (in its Update), so the
/// game's time scale does not stop sound, but AudioListener::SetPause(true) does: while
/// paused, isPlaying() stays true and time() does not move. A non-looping clip stops by itself
/// once its length has played; a looping one wraps. Disabling the source or its object stops
/// it; enabling it with playOnAwake plays the clip.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace kestrel {

class AudioSource final : public Behaviour {
    KESTREL_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);

    AudioClip clip;
    /// 0..1.
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    /// 0 = 2D, 1 = fully 3D.
    float spatialBlend = 0.0f;
    /// Keeps playing while AudioListener is paused (for menu sounds over a paused game).
    bool ignoreListenerPause = false;

    /// Plays `clip` from the start (a playing clip restarts). Logs and does nothing when the
    /// source is not active and enabled or has no clip.
    void Play();
    /// Plays after `delay` seconds of unscaled time.
    void PlayDelayed(float delay);
    void Stop();
    /// Holds the clip where it is; UnPause continues it.
    void Pause();
    void UnPause();
    /// Plays a clip once over whatever plays, at volume × volumeScale. Not part of
    /// isPlaying(); Stop() ends one-shots too.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    /// Playing or paused by Pause()/the listener pause, and not yet ended or stopped.
    bool isPlaying() const { return playing_ && !selfPaused_; }
    /// Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds);
    /// One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    /// Plays a clip at a world point without a source.
    static void PlayClipAtPoint(const AudioClip& clip, Vector3 position, float volume = 1.0f);

    void Update() override;
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;
    void Reflect(Reflector& r) override;

private:
    struct OneShot {
        std::uint64_t voice = 0;
        AudioClip clip;
        float remaining = 0.0f;
    };
    float EffectiveVolume(float scale = 1.0f) const;
    void StartMain();
    void Advance(float dt);

    bool playing_ = false;
    bool selfPaused_ = false;
    float time_ = 0.0f;
    float delay_ = -1.0f;  // < 0: no delayed play pending
    std::vector<OneShot> oneShots_;
};

/// The listener (one per scene, on the camera) and the global audio state.
class AudioListener final : public Behaviour {
    KESTREL_COMPONENT(AudioListener)
public:
    AudioListener() = default;
    AudioListener(const AudioListener&) = default;

    /// The global pause: every source stops advancing (except ignoreListenerPause ones).
    static void SetPause(bool paused);
    static bool IsPaused();
    /// Master volume 0..1 (clamped).
    static void SetVolume(float volume);
    static float volume();
    /// Back to not paused, volume 1 (tests).
    static void ResetGlobals();
};

/// Every play request: Play, PlayDelayed (when it starts), PlayOneShot, PlayClipAtPoint.
class AudioLog {
public:
    struct Entry {
        std::string clip;
        /// The source's object name ("" for PlayClipAtPoint).
        std::string object;
        bool oneShot = false;
    };
    static int Count(std::string_view clipName);
    static int Total();
    static const std::vector<Entry>& Entries();
    static void Clear();
};

}  // namespace kestrel
