#pragma once
/// The output side of audio. The model keeps all state (what plays, paused, time); a backend
/// only hears about changes and makes the sound. The front-end installs an SDL one; headless
/// runs keep the null backend.
///
/// A voice is one playing sound: the main clip of an AudioSource (voice id = the source's
/// instance id) or one PlayOneShot (a fresh id). Volumes here are the source's own (0..1,
/// 0 when muted); the backend applies AudioListener::volume() and the global pause it is told.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/math/vector3.h"

namespace kestrel {

struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    Vector3 position;
    /// Keeps sounding while the listener is paused.
    bool ignoreListenerPause = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts a voice from `startTime` seconds into the clip.
    virtual void Start(std::uint64_t voice, const AudioClip& clip, const VoiceParams& params,
                       float startTime) = 0;
    virtual void Stop(std::uint64_t voice) = 0;
    /// A voice's own pause (AudioSource::Pause / UnPause).
    virtual void SetVoicePaused(std::uint64_t voice, bool paused) = 0;
    virtual void Update(std::uint64_t voice, const VoiceParams& params) = 0;
    /// The global pause and volume (AudioListener).
    virtual void SetListenerPaused(bool paused) = 0;
    virtual void SetListenerVolume(float volume) = 0;
};

/// A backend that makes no sound.
class NullAudioBackend final : public AudioBackend {
public:
    void Start(std::uint64_t, const AudioClip&, const VoiceParams&, float) override {}
    void Stop(std::uint64_t) override {}
    void SetVoicePaused(std::uint64_t, bool) override {}
    void Update(std::uint64_t, const VoiceParams&) override {}
    void SetListenerPaused(bool) override {}
    void SetListenerVolume(float) override {}
};

class Audio {
public:
    /// The installed backend (a null backend until one is installed).
    static AudioBackend& backend();
    /// Installs a backend; nullptr puts back the null backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace kestrel
