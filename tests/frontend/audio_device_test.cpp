// The SDL_mixer backend end to end, on SDL's "disk" audio driver: what would go to the sound
// card goes to a file, which the test reads back.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "frontend/audio_output.h"

namespace kestrel::frontend {
namespace {

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("KESTREL_TEST_TMP");
        std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(dir);
        file_ = dir / ("audio_device_" + std::to_string(::getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        backend_ = SdlAudioBackend::Open(22050);
        ASSERT_NE(backend_, nullptr);
    }
    void TearDown() override {
        backend_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::filesystem::remove(file_);
    }
    /// Waits until the device has written `buffers` more mixer buffers and gives the peak
    /// sample in them.
    int PeakOfNext(int buffers) {
        const std::uintmax_t want = static_cast<std::uintmax_t>(buffers) * kBufferBytes;
        const std::uintmax_t from = Size();
        for (int waited = 0; Size() < from + want && waited < 10000; waited += 5)
            SDL_Delay(5);
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::vector<char> bytes(static_cast<std::size_t>(want));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        int peak = 0;
        for (std::streamsize i = 0; i + 1 < in.gcount(); i += 2) {
            std::int16_t v;
            std::memcpy(&v, bytes.data() + i, 2);
            peak = std::max(peak, std::abs(int{v}));
        }
        return peak;
    }
    std::uintmax_t Size() const {
        std::error_code ec;
        const std::uintmax_t n = std::filesystem::file_size(file_, ec);
        return ec ? 0 : n;
    }

    static constexpr std::uintmax_t kBufferBytes = 1024 * 4;  // frames × stereo 16-bit
    std::filesystem::path file_;
    std::unique_ptr<SdlAudioBackend> backend_;
};

TEST_F(AudioDeviceTest, PlaysPausesAndStopsAVoice) {
    // A buffer mixed before a change may still be on its way out: skip two after each.
    EXPECT_EQ(PeakOfNext(2), 0);
    VoiceParams params;
    params.loop = true;
    backend_->Start(7, AudioClip("engine", 1.0f), params, 0.0f);
    EXPECT_EQ(backend_->playingVoices(), 1);
    PeakOfNext(2);
    EXPECT_GT(PeakOfNext(4), 1000);

    backend_->SetListenerPaused(true);
    PeakOfNext(2);
    EXPECT_EQ(PeakOfNext(4), 0);
    backend_->SetListenerPaused(false);
    PeakOfNext(2);
    EXPECT_GT(PeakOfNext(4), 1000);

    backend_->Stop(7);
    EXPECT_EQ(backend_->playingVoices(), 0);
    PeakOfNext(2);
    EXPECT_EQ(PeakOfNext(4), 0);
}

TEST_F(AudioDeviceTest, MenuSoundsIgnoringTheListenerPauseKeepPlaying) {
    backend_->SetListenerPaused(true);
    VoiceParams params;
    params.loop = true;
    backend_->Start(1, AudioClip("engine", 1.0f), params, 0.0f);
    PeakOfNext(2);
    EXPECT_EQ(PeakOfNext(4), 0);
    params.ignoreListenerPause = true;
    backend_->Start(2, AudioClip("menu_music", 10.0f), params, 0.0f);
    PeakOfNext(2);
    EXPECT_GT(PeakOfNext(4), 500);
    // Letting the game voice follow the same rule as the menu's.
    backend_->Stop(2);
    backend_->Update(1, params);
    PeakOfNext(2);
    EXPECT_GT(PeakOfNext(4), 1000);
}

TEST_F(AudioDeviceTest, OneShotEndsAndFreesItsChannel) {
    backend_->Start(9, AudioClip("button_click", 0.05f), VoiceParams{}, 0.0f);
    EXPECT_GT(PeakOfNext(4), 500);
    backend_->Collect();
    EXPECT_EQ(backend_->playingVoices(), 0);
}

}  // namespace
}  // namespace kestrel::frontend
