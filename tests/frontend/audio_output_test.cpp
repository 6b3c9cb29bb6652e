/*
 * Checks the audio output in three steps: a clip name is turned into a synth name, a cursor
 * renders that clip into 16-bit stereo, and a source's place becomes a gain and a pan. The cursor
 * tests use tiny hand-made clips, so expected positions and samples can be worked out by hand.
 * Output is interleaved, two values per frame, so frame i starts at out[2 * i].
 */
#include "frontend/audio_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrel::frontend {
namespace {

TEST(SynthNameTest, ClipNamesFindTheirSound) {
    struct Case {
        const char* clip;
        const char* synth;
    };
    const Case cases[] = {
        {"engine", "engine"},
        {"button_click", "button_click"},
        {"ButtonClick", "button_click"},
        {"EngineSound", "engine"},
        {"TruckHorn", "horn"},
        {"RockBreaker", "drill"},
        {"StoneCrush", "stone_crush"},
        {"SandFalling", "falling_sand"},
        {"CoinCollect", "reward"},
        {"LevelFailed", "fail"},
        {"MenuMusic", "menu_music"},
        {"Splash", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SynthNameFor(c.clip), c.synth) << c.clip;
}

// Sample i is i / n, so each value tells which sample was read: Ramp(10) runs from 0 to 0.9.
SynthClip Ramp(int n) {
    SynthClip clip;
    clip.sampleRate = 1000;
    for (int i = 0; i < n; ++i)
        clip.samples.push_back(static_cast<float>(i) / n);
    return clip;
}

TEST(VoiceCursorTest, PitchSetsHowFastTheClipIsRead) {
    const SynthClip clip = Ramp(100);
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        VoiceCursor cursor;
        cursor.pitch = pitch;
        // Twenty frames at pitch 2 read 40 of the 100 samples, so no case reaches the end of the
        // clip.
        std::vector<std::int16_t> out(2 * 20);
        cursor.Render(clip, out.data(), 20);
        EXPECT_DOUBLE_EQ(cursor.position, 20.0 * pitch) << pitch;
        EXPECT_EQ(out[0], out[1]);  // both channels
    }
}

TEST(VoiceCursorTest, OneShotEndsInSilenceAndLoopWraps) {
    const SynthClip clip = Ramp(10);
    VoiceCursor once;
    // The 1234 fill shows that the frames past the end are written as zeros, not just left alone.
    std::vector<std::int16_t> out(2 * 16, 1234);
    once.Render(clip, out.data(), 16);
    EXPECT_TRUE(once.finished);
    EXPECT_EQ(out[2 * 15], 0);
    EXPECT_GT(out[2 * 9], 0);

    VoiceCursor looping;
    looping.loop = true;
    looping.Render(clip, out.data(), 16);
    EXPECT_FALSE(looping.finished);
    // 16 frames over 10 samples wrap once: 16 - 10 = 6.
    EXPECT_DOUBLE_EQ(looping.position, 6.0);
    EXPECT_EQ(out[2 * 10], 0);  // back at the first sample
    EXPECT_GT(out[2 * 15], 0);
}

TEST(VoiceCursorTest, VolumeScalesAndBadValuesStaySafe) {
    SynthClip clip;
    clip.sampleRate = 1000;
    clip.samples.assign(8, 1.0f);
    std::vector<std::int16_t> out(2 * 4);
    VoiceCursor half;
    half.volume = 0.5f;
    half.Render(clip, out.data(), 4);
    // 0.5 * 32767 is 16383.5, so either rounding passes.
    EXPECT_NEAR(out[0], 16383, 1);
    VoiceCursor loud;
    loud.volume = 7.0f;  // clamped to 1
    loud.pitch = NAN;    // read at the normal rate
    loud.Render(clip, out.data(), 4);
    EXPECT_EQ(out[0], 32767);
    EXPECT_DOUBLE_EQ(loud.position, 4.0);
}

}  // namespace
}  // namespace kestrel::frontend

namespace kestrel::frontend {
namespace {

TEST(SpatializeTest, DistanceAndSideAcrossTheBlend) {
    struct Case {
        const char* name;
        Vector3 source;
        float blend;
        float gain;
        float pan;
    };
    const Quaternion facingZ = Quaternion::identity();
    // The full-blend gains fit 5 / distance, capped at 1: 20 away gives 0.25, 10 away gives 0.5.
    // Half blend lies midway between 1 and 0.25, hence 0.625. At the listener there is no
    // direction, so pan stays 0.
    const Case cases[] = {
        {"2DIgnoresPlace", {100, 0, 0}, 0.0f, 1.0f, 0.0f},
        {"NearIsFull", {0, 0, 3}, 1.0f, 1.0f, 0.0f},
        {"FarFalls", {0, 0, 20}, 1.0f, 0.25f, 0.0f},
        {"RightSide", {10, 0, 0}, 1.0f, 0.5f, 1.0f},
        {"LeftSide", {-10, 0, 0}, 1.0f, 0.5f, -1.0f},
        {"HalfBlend", {0, 0, 20}, 0.5f, 0.625f, 0.0f},
        {"AtTheListener", {0, 0, 0}, 1.0f, 1.0f, 0.0f},
        {"BlendClamped", {10, 0, 0}, 3.0f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        const SpatialMix m = Spatialize({0, 0, 0}, facingZ, c.source, c.blend);
        EXPECT_NEAR(m.gain, c.gain, 1e-5f) << c.name;
        EXPECT_NEAR(m.pan, c.pan, 1e-5f) << c.name;
    }
    // A listener turned to face +x hears a source at +x straight ahead.
    const SpatialMix ahead = Spatialize({0, 0, 0}, Quaternion::Euler(0, 90, 0), {10, 0, 0}, 1.0f);
    EXPECT_NEAR(ahead.pan, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace kestrel::frontend
