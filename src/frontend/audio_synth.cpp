/*
 * Computes the game's sounds as mono float samples, so no audio files are needed. SynthesizeClip
 * checks the rate, finds the name in kGenerators and calls its function, then fills in the clip's
 * name. The generators add tones, filtered noise and envelopes into a buffer and finish with
 * Normalize. Looping ones render a little more than the loop and pass the excess to MakeSeamless
 * before normalising, because the blend can change the peak. Noise seeds are fixed and nothing is
 * shared between calls, apart from the constant tables and the list of names.
 */
#include "frontend/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>

#include "engine/core/log.h"

namespace kestrel::frontend {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// White noise in -1..1 from a fixed-seed generator, so every run sounds the same.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : rng_(seed) {}
    // Maps the generator's lowest value to -1 and its highest to 1. Each call advances the
    // sequence, so adding or removing a call changes all the noise that follows it.
    float operator()() {
        return static_cast<float>(rng_() - std::minstd_rand::min()) /
                   static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min()) * 2.0f -
               1.0f;
    }

private:
    std::minstd_rand rng_;
};

/// One-pole low-pass filter.
class LowPass {
public:
    // a_ is the share of the gap to the input closed per sample: 300 Hz at 44100 Hz gives about
    // 0.042. For a positive cutoff it lies between 0 and 1, so the output does not overshoot.
    LowPass(float cutoffHz, int rate)
        : a_(1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate))) {}
    float operator()(float x) {
        // The output depends on earlier samples, so a filter serves one stream and is called once
        // per sample, in order.
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_;
    float y_ = 0.0f;
};

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles the frequency, so 81 is 880
// Hz and 60 about 261.6 Hz.
float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

/// Attack / release envelope over a note of `length` seconds at time t.
float AttackRelease(float t, float length, float attack, float release) {
    if (t < 0.0f || t > length)
        return 0.0f;
    float e = 1.0f;
    if (attack > 0.0f && t < attack)
        e = t / attack;
    // The lower ramp wins, so a note shorter than attack plus release still rises and falls
    // without a jump. For the pad in MenuMusic (2.5 s, release 0.4 s), the level at 2.3 s is 0.2 /
    // 0.4 = 0.5.
    if (release > 0.0f && t > length - release)
        e = std::min(e, (length - t) / release);
    return e;
}

std::vector<float> Buffer(float seconds, int rate) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
}

/// Scales the clip so its loudest sample has magnitude `peak`.
void Normalize(std::vector<float>& s, float peak) {
    float max = 0.0f;
    for (float v : s)
        max = std::max(max, std::fabs(v));
    // A silent buffer stays as it is; scaling it would divide by zero.
    if (max <= 0.0f)
        return;
    const float k = peak / max;
    for (float& v : s)
        v *= k;
}

/// Makes a clip loop without a seam: its last `fade` samples are blended into its first ones
/// and then dropped, so the sample after the end continues the start smoothly.
void MakeSeamless(std::vector<float>& s, std::size_t fade) {
    // Buffers no longer than two fades are left untouched, so the blended start and the dropped
    // end cannot overlap.
    if (fade == 0 || s.size() <= 2 * fade)
        return;
    const std::size_t n = s.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // At i = 0 the weight is 0, so the first sample becomes s[n], the one that followed the
        // new last sample s[n - 1]. The weight then climbs until the start is its own again. With
        // 46305 samples and a fade of 2205, exactly 44100 remain.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * w + s[n + i] * (1.0f - w);
    }
    s.resize(n);
}

/// A short decaying tone with a few harmonics (bells, plucks, chimes).
void AddPluck(std::vector<float>& s, int rate, float start, float freq, float decay, float gain,
              float brightness) {
    const auto first = static_cast<std::size_t>(std::max(0.0f, start * rate));
    // After six decay times the tone is down to e^-6, about 0.25 %, so stopping there is not
    // heard. The loop also stops at the buffer's end, so a late pluck is cut off instead of
    // writing past it.
    const auto length = static_cast<std::size_t>(decay * 6.0f * rate);
    for (std::size_t i = 0; i < length && first + i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The second factor ramps up over the first 2.5 ms, which avoids a click at the onset.
        const float env = std::exp(-t / decay) * std::min(1.0f, t * 400.0f);
        const float tone = std::sin(kTwoPi * freq * t) +
                           brightness * 0.5f * std::sin(kTwoPi * 2.0f * freq * t) +
                           brightness * 0.25f * std::sin(kTwoPi * 3.0f * freq * t);
        s[first + i] += gain * env * tone;
    }
}

SynthClip ButtonClick(int rate) {
    std::vector<float> s = Buffer(0.045f, rate);
    Noise noise(11);
    LowPass lp(6000.0f, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // With an 8 ms decay the sound has faded to about 0.4 % by the end of the 45 ms buffer, so
        // it needs no release.
        const float env = std::exp(-t / 0.008f);
        s[i] = env * (0.8f * std::sin(kTwoPi * 1700.0f * t) + 0.4f * lp(noise()));
    }
    Normalize(s, 0.6f);
    // The name stays empty here, as in the other generators, because SynthesizeClip sets it to the
    // one that was asked for.
    return {"", rate, false, std::move(s)};
}

SynthClip MenuMusic(int rate) {
    // Four bars at 96 bpm, C – G – Am – F: soft pad, plucked arpeggio, bass, light hats.
    constexpr float kBeat = 60.0f / 96.0f;
    // A beat lasts 0.625 s, so a bar is 2.5 s and the loop 10 s.
    constexpr float kBar = 4.0f * kBeat;
    const float loopSeconds = 4.0f * kBar;
    const float fadeSeconds = 0.05f;
    // The extra 0.05 s catches the last pluck, which starts at 9.6875 s and is still ringing at
    // the loop's end. MakeSeamless blends that ring into the opening.
    std::vector<float> s = Buffer(loopSeconds + fadeSeconds, rate);
    // MIDI notes, one row per bar; bass uses the same bar index and holds each chord's root, one
    // or two octaves lower.
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const int bass[4] = {36, 43, 45, 41};

    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = static_cast<float>(bar) * kBar;
        // Pad.
        const auto from = static_cast<std::size_t>(barStart * rate);
        const auto count = static_cast<std::size_t>(kBar * rate);
        for (std::size_t i = 0; i < count && from + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            // The pad fades to zero at both ends of its bar, so the chord changes without a click.
            const float env = AttackRelease(t, kBar, 0.35f, 0.4f);
            float v = 0.0f;
            for (int n : chords[bar]) {
                const float f = Midi(n);
                v += std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2.0f * f * t + 0.5f);
            }
            s[from + i] += 0.07f * env * v;
        }
        // Arpeggio in eighths, an octave up.
        static constexpr int kPattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k) {
            const float start = barStart + static_cast<float>(k) * kBeat * 0.5f;
            // Adding 12 raises the chord note an octave. In bar 0, k = 3 picks index 1, so note 64
            // plays as 76, at 0.9375 s.
            AddPluck(s, rate, start, Midi(chords[bar][kPattern[k]] + 12), 0.18f, 0.16f, 0.6f);
        }
        // Bass on beats one and three.
        for (int beat : {0, 2}) {
            const float start = barStart + static_cast<float>(beat) * kBeat;
            const auto b0 = static_cast<std::size_t>(start * rate);
            // 1.8 beats are 1.125 s, a little less than the two beats to the next bass note, so
            // the notes do not overlap.
            const auto len = static_cast<std::size_t>(kBeat * 1.8f * rate);
            const float f = Midi(bass[bar]);
            for (std::size_t i = 0; i < len && b0 + i < s.size(); ++i) {
                const float t = static_cast<float>(i) / rate;
                const float phase = std::fmod(f * t, 1.0f);
                // Turns the phase into a triangle wave: phase 0 gives 1, 0.25 gives 0 and 0.5
                // gives -1.
                const float tri = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                s[b0 + i] += 0.22f * AttackRelease(t, kBeat * 1.8f, 0.01f, 0.3f) * tri;
            }
        }
    }
    // Hats on the off-beats.
    Noise noise(23);
    for (int k = 0; k < 16; ++k) {
        // The half beat puts each hat between two beats: the first at 0.3125 s, then one every
        // 0.625 s.
        const float start = (static_cast<float>(k) + 0.5f) * kBeat;
        const auto h0 = static_cast<std::size_t>(start * rate);
        const auto len = static_cast<std::size_t>(0.05f * rate);
        float prev = 0.0f;
        for (std::size_t i = 0; i < len && h0 + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float n = noise();
            // Taking the difference between neighbouring noise samples removes the low part and
            // leaves a thin hiss; prev restarts at 0 for each hat.
            s[h0 + i] += 0.05f * std::exp(-t / 0.012f) * (n - prev);  // high-passed
            prev = n;
        }
    }
    MakeSeamless(s, static_cast<std::size_t>(fadeSeconds * rate));
    Normalize(s, 0.5f);
    return {"", rate, true, std::move(s)};
}

SynthClip EngineHum(int rate) {
    // One second at idle: a 40 Hz diesel rumble (every harmonic is a whole number of cycles in
    // the loop) with firing pulses and a little filtered noise.
    const float fadeSeconds = 0.05f;
    std::vector<float> s = Buffer(1.0f + fadeSeconds, rate);
    Noise noise(37);
    LowPass lp(300.0f, rate);
    constexpr float kBase = 40.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float tone = 0.0f;
        for (int k = 1; k <= 10; ++k) {
            // Dividing by k weakens the higher harmonics, which gives a sawtooth-like rumble, and
            // the phase shift per harmonic keeps them from all starting at zero together.
            tone += std::sin(kTwoPi * kBase * static_cast<float>(k) * t + 0.3f * k) /
                    static_cast<float>(k);
        }
        // The absolute value gives two pulses per 40 Hz cycle, 80 in the one-second loop, with a
        // level between 0.65 and 1. Being a whole number, they line up at the seam; only the noise
        // needs the fade.
        const float firing =
            0.65f + 0.35f * std::fabs(std::sin(std::numbers::pi_v<float> * 2.0f * kBase * t));
        s[i] = firing * tone * 0.6f + 0.5f * lp(noise());
    }
    MakeSeamless(s, static_cast<std::size_t>(fadeSeconds * rate));
    Normalize(s, 0.5f);
    return {"", rate, true, std::move(s)};
}

SynthClip Horn(int rate) {
    // Two reedy tones a third apart.
    const float length = 0.9f;
    std::vector<float> s = Buffer(length, rate);
    LowPass lp(2500.0f, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float v = 0.0f;
        for (float f : {311.0f, 392.0f}) {
            const float phase = std::fmod(f * t, 1.0f);
            // Each tone is a square wave, high for the first half of its cycle and low for the
            // second.
            v += phase < 0.5f ? 1.0f : -1.0f;
        }
        // The filter rounds the square edges before the envelope is applied, so the fades at both
        // ends act on the finished tone and reach zero.
        s[i] = lp(v) * AttackRelease(t, length, 0.02f, 0.08f);
    }
    Normalize(s, 0.55f);
    return {"", rate, false, std::move(s)};
}

SynthClip Drill(int rate) {
    // The rock breaker's hammer: 24 blows a second, each a thud and a metallic ring.
    const float fadeSeconds = 0.01f;
    const float loopSeconds = 0.5f;
    std::vector<float> s = Buffer(loopSeconds + fadeSeconds, rate);
    Noise noise(41);
    LowPass lp(1800.0f, rate);
    constexpr int kBlows = 12;
    // The <= adds a thirteenth blow at 0.5 s, in the part MakeSeamless folds back. It leads into
    // the first blow, so the rhythm carries on across the seam.
    for (int b = 0; b <= kBlows; ++b) {
        const auto start =
            static_cast<std::size_t>(static_cast<float>(b) * loopSeconds / kBlows * rate);
        // 40 ms is just under the 41.7 ms between blows, so each ends before the next begins.
        const auto len = static_cast<std::size_t>(0.04f * rate);
        for (std::size_t i = 0; i < len && start + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            // The filtered thud dies away within a few milliseconds, while the 1150 Hz ring lasts
            // longer and gives the metallic tail.
            s[start + i] += std::exp(-t / 0.006f) * lp(noise()) * 1.2f +
                            0.3f * std::exp(-t / 0.015f) * std::sin(kTwoPi * 1150.0f * t);
        }
    }
    MakeSeamless(s, static_cast<std::size_t>(fadeSeconds * rate));
    Normalize(s, 0.55f);
    return {"", rate, true, std::move(s)};
}

SynthClip StoneCrush(int rate) {
    // A heavy crack followed by falling debris.
    const float length = 0.9f;
    std::vector<float> s = Buffer(length, rate);
    Noise noise(53);
    LowPass body(500.0f, rate);
    LowPass grit(3000.0f, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float crack = std::exp(-t / 0.06f) * body(noise()) * 2.0f;
        // The phase term makes the pitch fall as the thump fades: the momentary frequency is 70 -
        // 60t, so 64 Hz after 0.1 s.
        const float thump = std::exp(-t / 0.09f) * std::sin(kTwoPi * (70.0f - 30.0f * t) * t);
        s[i] = crack + thump;
    }
    Noise pebbles(59);
    for (int k = 0; k < 26; ++k) {
        // The power of 1.4 packs the pebbles closely at first and spreads them out later: k = 0
        // falls at 0.05 s, k = 13 at about 0.35 s and k = 25 at about 0.81 s.
        const float start = 0.05f + 0.8f * std::pow(static_cast<float>(k) / 26.0f, 1.4f);
        const auto p0 = static_cast<std::size_t>(start * rate);
        const auto len = static_cast<std::size_t>(0.02f * rate);
        // Later pebbles are quieter: 0.25 for one that starts at 0.45 s, half of the clip's
        // length.
        const float gain = 0.5f * (1.0f - start / length);
        for (std::size_t i = 0; i < len && p0 + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            s[p0 + i] += gain * std::exp(-t / 0.004f) * grit(pebbles());
        }
    }
    Normalize(s, 0.6f);
    return {"", rate, false, std::move(s)};
}

SynthClip Ambience(int rate) {
    // The outdoors under a mission: a low wind that rises and falls over a four-second loop.
    const float fadeSeconds = 0.5f;
    std::vector<float> s = Buffer(4.0f + fadeSeconds, rate);
    Noise noise(71);
    LowPass lp(220.0f, rate);
    LowPass lp2(220.0f, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // One gust spans 4 s, exactly the loop's length, so its level between 0.2 and 1 meets
        // itself at the seam. Changing one of these lengths means changing the other.
        const float gust = 0.6f + 0.4f * std::sin(kTwoPi * t / 4.0f);
        // Two filters in a row cut the highs more steeply than one and leave a dull wind. Each has
        // its own state, so they cannot be merged into one object.
        s[i] = gust * lp2(lp(noise()));
    }
    MakeSeamless(s, static_cast<std::size_t>(fadeSeconds * rate));
    Normalize(s, 0.35f);
    return {"", rate, true, std::move(s)};
}

SynthClip FallingSand(int rate) {
    // A soft hiss of grains, swelling slowly so it can loop while sand pours.
    const float fadeSeconds = 0.2f;
    std::vector<float> s = Buffer(1.6f + fadeSeconds, rate);
    Noise noise(61);
    Noise grains(67);
    LowPass lp(1400.0f, rate);
    LowPass lp2(1400.0f, rate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The swell moves between 0.5 and 1 with a period equal to the 1.6 s loop, so it too joins
        // up at the seam.
        const float swell = 0.75f + 0.25f * std::sin(kTwoPi * t / 1.6f);
        // Noise is even over -1..1, so about 0.25 % of the samples exceed 0.995: some 110 grains a
        // second at 44100 Hz, and more at higher rates.
        const float grain = grains() > 0.995f ? 1.0f : 0.0f;
        s[i] = swell * lp2(lp(noise())) + 0.3f * grain * noise();
    }
    MakeSeamless(s, static_cast<std::size_t>(fadeSeconds * rate));
    Normalize(s, 0.4f);
    return {"", rate, true, std::move(s)};
}

SynthClip Reward(int rate) {
    // A bright two-note coin chime.
    std::vector<float> s = Buffer(0.7f, rate);
    AddPluck(s, rate, 0.0f, Midi(83), 0.08f, 0.7f, 0.3f);
    // The second note starts while the first still rings, and AddPluck adds to the buffer, so the
    // two overlap. Its tail is cut at 0.7 s, when it has fallen below 1 %.
    AddPluck(s, rate, 0.08f, Midi(88), 0.12f, 0.8f, 0.3f);
    Normalize(s, 0.55f);
    return {"", rate, false, std::move(s)};
}

SynthClip Fail(int rate) {
    // Three falling notes, the last one held and wavering.
    const float length = 1.4f;
    std::vector<float> s = Buffer(length, rate);
    const int notes[3] = {67, 64, 60};
    const float starts[3] = {0.0f, 0.28f, 0.56f};
    const float lengths[3] = {0.26f, 0.26f, 0.8f};
    for (int n = 0; n < 3; ++n) {
        // The first two notes last 0.26 s in steps of 0.28 s, leaving a gap of 0.02 s. The last
        // runs from 0.56 to 1.36 s, inside the 1.4 s buffer.
        const auto n0 = static_cast<std::size_t>(starts[n] * rate);
        const auto len = static_cast<std::size_t>(lengths[n] * rate);
        for (std::size_t i = 0; i < len && n0 + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            const float vibrato = n == 2 ? 1.0f + 0.01f * std::sin(kTwoPi * 5.0f * t) : 1.0f;
            const float phase = std::fmod(Midi(notes[n]) * vibrato * t, 1.0f);
            const float tri = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
            s[n0 + i] += tri * AttackRelease(t, lengths[n], 0.01f, 0.1f);
        }
    }
    Normalize(s, 0.5f);
    return {"", rate, false, std::move(s)};
}

// Pairs a clip's name with the function that makes it for a given sample rate.
struct Generator {
    const char* name;
    SynthClip (*make)(int rate);
};

// The single list of known clips: SynthClipNames and SynthesizeClip both read it, and
// SdlAudioBackend::Open makes every entry up front, so a new row also adds to start-up work. The
// names that SynthNameFor's keywords lead to must stay here. "coin" and "reward" share one sound.
constexpr Generator kGenerators[] = {
    {"button_click", ButtonClick},
    {"menu_music", MenuMusic},
    {"engine", EngineHum},
    {"horn", Horn},
    {"drill", Drill},
    {"stone_crush", StoneCrush},
    {"falling_sand", FallingSand},
    {"ambience", Ambience},
    {"reward", Reward},
    {"coin", Reward},
    {"fail", Fail},
};

}  // namespace

const std::vector<std::string>& SynthClipNames() {
    // Built once on first use, in the table's order, and kept for the whole run, so callers may
    // hold the reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Generator& g : kGenerators)
            out.emplace_back(g.name);
        return out;
    }();
    return names;
}

SynthClip SynthesizeClip(std::string_view name, int sampleRate) {
    // 8000 and 192000 are themselves accepted. An unusable rate gives a clip without samples,
    // which SdlAudioBackend::Start takes as nothing to play.
    if (sampleRate < 8000 || sampleRate > 192000) {
        Debug::LogError("[audio] unusable sample rate " + std::to_string(sampleRate));
        return {std::string(name), sampleRate, false, {}};
    }
    for (const Generator& g : kGenerators) {
        if (name == g.name) {
            SynthClip clip = g.make(sampleRate);
            // Uses the requested name because a generator can serve several entries and does not
            // know which was asked for.
            clip.name = std::string(name);
            return clip;
        }
    }
    // An unknown name also gives an empty clip instead of throwing, so a caller has to check
    // samples before reading from it.
    Debug::LogError("[audio] no sound is made for clip \"" + std::string(name) + "\"");
    return {std::string(name), sampleRate, false, {}};
}

}  // namespace kestrel::frontend
