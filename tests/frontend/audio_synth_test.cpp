/*
 * Synthesizes the named clips and checks properties that hold whatever they sound like: level,
 * repeatability, a smooth loop point, and an empty result for bad input.
 */
#include "frontend/audio_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace kestrel::frontend {
namespace {

TEST(AudioSynthTest, EveryClipIsAudibleFiniteAndWithinRange) {
    for (const std::string& name : SynthClipNames()) {
        SCOPED_TRACE(name);
        const SynthClip clip = SynthesizeClip(name, 22050);
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_EQ(clip.name, name);
        float peak = 0.0f;
        double energy = 0.0;
        for (float v : clip.samples) {
            // Checked per sample because std::max(peak, NaN) returns peak, which would hide a NaN
            // from the peak checks.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.1f);
        // The RMS level asks for sustained sound: a lone 0.5 spike in 22050 samples passes the
        // peak check but gives only about 0.003.
        EXPECT_GT(std::sqrt(energy / clip.samples.size()), 0.01);
    }
}

TEST(AudioSynthTest, SameNameAndRateGiveTheSameSamples) {
    for (const std::string& name : SynthClipNames()) {
        // Exact equality, so no state, such as a running random generator, may carry over between
        // calls.
        EXPECT_EQ(SynthesizeClip(name, 22050).samples, SynthesizeClip(name, 22050).samples) << name;
    }
}

TEST(AudioSynthTest, LoopingClipsHaveNoSeam) {
    // The step from the last sample back to the first is no bigger than the steps inside.
    for (const char* name : {"menu_music", "engine", "drill", "falling_sand"}) {
        SCOPED_TRACE(name);
        const SynthClip clip = SynthesizeClip(name, 44100);
        ASSERT_TRUE(clip.loops);
        // With two samples the only inner step equals the seam, and the check below could not
        // fail.
        ASSERT_GT(clip.samples.size(), 2u);
        float maxStep = 0.0f;
        for (std::size_t i = 1; i < clip.samples.size(); ++i) {
            maxStep = std::max(maxStep, std::fabs(clip.samples[i] - clip.samples[i - 1]));
        }
        EXPECT_LE(std::fabs(clip.samples.front() - clip.samples.back()), maxStep);
    }
    EXPECT_FALSE(SynthesizeClip("button_click").loops);
    EXPECT_FALSE(SynthesizeClip("horn").loops);
}

TEST(AudioSynthTest, UnknownNameOrRateGivesAnEmptyClipAndALogLine) {
    Debug::ClearCaptured();
    EXPECT_TRUE(SynthesizeClip("no_such_sound").samples.empty());
    // "horn" is a known name, so the zero rate alone must cause this failure and its log line.
    EXPECT_TRUE(SynthesizeClip("horn", 0).samples.empty());
    EXPECT_EQ(Debug::CountContaining("[audio]"), 2u);
}

}  // namespace
}  // namespace kestrel::frontend
