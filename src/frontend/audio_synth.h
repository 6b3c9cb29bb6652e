#pragma once
/// The game's sounds, synthesised at start-up: no sound file is shipped or downloaded.
///
/// Every clip is mono float PCM in -1..1 at the requested sample rate. Looping clips (music,
/// engine hum, drill, falling sand) end where they begin, so they loop without a click. The
/// engine hum is recorded at idle; the truck's EngineSound raises its pitch with the engine's rpm.

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::frontend {

struct SynthClip {
    std::string name;
    int sampleRate = 0;
    bool loops = false;
    std::vector<float> samples;

    float seconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};

/// The names of every clip the synthesiser knows, in a fixed order.
const std::vector<std::string>& SynthClipNames();

/// Synthesises the named clip. An unknown name logs "[audio] ..." and gives an empty clip.
/// The same name and rate always give the same samples.
SynthClip SynthesizeClip(std::string_view name, int sampleRate = 44100);

}  // namespace kestrel::frontend
