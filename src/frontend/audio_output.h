#pragma once
/// Sound output: the engine's AudioBackend on SDL2_mixer, playing the synthesised clips.
///
/// SDL_mixer mixes the channels, applies channel and master volume and pauses channels; it has
/// no per-channel playback rate, though, and the engine hum must follow the engine's rpm. So
/// each voice plays a silent looping carrier chunk on its channel and a channel effect writes
/// the voice's clip into it, read at the voice's pitch (VoiceCursor below, testable without a
/// device).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "frontend/audio_synth.h"

namespace kestrel::frontend {

/// The synthesised clip a clip name plays: the synthesiser's own names as they are, else the
/// first keyword the name contains ("ButtonClick" → "button_click", "EngineSound" → "engine",
/// "CoinSound" → "reward" ...). "" when nothing fits (the clip is then silent).
std::string SynthNameFor(std::string_view clipName);

/// Where a voice is in its clip, and how it moves.
struct VoiceCursor {
    double position = 0.0;  ///< in clip samples
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
    bool finished = false;

    /// Writes `frames` stereo 16-bit frames of `clip` (mono, at the output rate) read at
    /// `pitch`, with linear interpolation; silence once a non-looping clip has ended.
    void Render(const SynthClip& clip, std::int16_t* stereoOut, int frames);
};

/// How a 3D voice sounds from the listener: its gain (full within 5 m, then falling as 5/d)
/// and its pan (-1 left … 1 right), both blended with the 2D sound by `spatialBlend`.
struct SpatialMix {
    float gain = 1.0f;
    float pan = 0.0f;
};
SpatialMix Spatialize(Vector3 listenerPosition, Quaternion listenerRotation, Vector3 source,
                      float spatialBlend);

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the default output device through SDL_mixer; nullptr (logged) when there is none,
    /// so the game runs on in silence. SDL's audio subsystem must be initialised.
    static std::unique_ptr<SdlAudioBackend> Open(int sampleRate = 44100);
    /// The same on the output device of that name (SDL's names; empty: the default, as is a
    /// name that cannot be opened, with a warning), with everything scaled by `deviceVolume`
    /// (0..1) on top of the game's own listener volume.
    static std::unique_ptr<SdlAudioBackend> Open(int sampleRate, const std::string& device,
                                                 float deviceVolume);
    ~SdlAudioBackend() override;

    void Start(std::uint64_t voice, const AudioClip& clip, const VoiceParams& params,
               float startTime) override;
    void Stop(std::uint64_t voice) override;
    void SetVoicePaused(std::uint64_t voice, bool paused) override;
    void Update(std::uint64_t voice, const VoiceParams& params) override;
    void SetListenerPaused(bool paused) override;
    void SetListenerVolume(float volume) override;

    /// Once a frame: frees the channels of clips that have ended and places 3D voices from
    /// the scene's AudioListener.
    void Collect();
    int playingVoices() const;

    struct Impl;

private:
    SdlAudioBackend();
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::frontend
