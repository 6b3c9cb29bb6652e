// Audio sources against the global pause, unscaled time and the play log.

#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

/// Records what reaches the output side.
class RecordingBackend final : public AudioBackend {
public:
    explicit RecordingBackend(Lines* out) : out_(out) {}
    void Start(std::uint64_t, const AudioClip& clip, const VoiceParams& p, float) override {
        // A muted source is expected to arrive here as volume 0, which is what the suffix shows.
        out_->push_back("start " + clip.name + (p.volume == 0.0f ? " muted" : ""));
    }
    void Stop(std::uint64_t) override { out_->push_back("stop"); }
    void SetVoicePaused(std::uint64_t, bool paused) override {
        out_->push_back(paused ? "pause" : "resume");
    }
    // Parameter updates are left out, so the expected list holds just starts, stops and pauses.
    void Update(std::uint64_t, const VoiceParams&) override {}
    void SetListenerPaused(bool paused) override {
        out_->push_back(paused ? "listener paused" : "listener resumed");
    }
    void SetListenerVolume(float) override {}

private:
    // Not owned; it must stay valid for as long as this backend is installed.
    Lines* out_;
};

class AudioTest : public EngineFixture {
protected:
    AudioTest() {
        AudioListener::ResetGlobals();
        AudioLog::Clear();
        Time::SetTimeScale(1.0f);
    }
    ~AudioTest() override {
        // Clearing the world stops the sources while the backend is still installed, so their stop
        // lines still go to backendLog. The backend is then removed before that member is
        // destroyed, since members go after this body has run.
        world.Clear();
        Audio::SetBackend(nullptr);
        AudioListener::ResetGlobals();
        AudioLog::Clear();
        Time::SetTimeScale(1.0f);
    }
    AudioSource* Source(const char* name, AudioClip clip, bool playOnAwake = false) {
        GameObject* go = Create(name);
        // Clip and playOnAwake are set while the object is inactive. Activation then starts
        // playback with the right clip, where an active object would have been enabled before
        // either field was filled.
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        go->SetActive(true);
        return s;
    }

    Lines backendLog;  // outlives the world's teardown, which stops the sources
};

TEST_F(AudioTest, ClipPlaysForItsLengthOfUnscaledTimeEvenWithTheGameStopped) {
    AudioSource* s = Source("Horn", AudioClip("horn", 0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Time::SetTimeScale(0.0f);
    Step(10, 0.04f);  // 0.4 s
    EXPECT_TRUE(s->isPlaying());
    // The tolerance is a little over one 0.04 s frame, so it does not matter whether the frame of
    // the Play call is counted.
    EXPECT_NEAR(s->time(), 0.4f, 0.05f);
    // Five more frames make 0.6 s, past the 0.5 s clip; a finished source reports time 0 again.
    Step(5, 0.04f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);

    s->loop = true;
    s->Play();
    Step(20, 0.04f);  // 0.8 s: wrapped, still going
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.5f);
}

TEST_F(AudioTest, ListenerPauseHoldsTimeButKeepsPlaying) {
    AudioSource* music = Source("Music", AudioClip("menu_music", 2.0f));
    music->Play();
    Step(5);  // 0.1 s
    const float at = music->time();
    AudioListener::SetPause(true);
    Step(200);  // 4 s, longer than the clip
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), at);
    // A source that ignores the listener pause keeps running.
    AudioSource* ui = Source("Ui", AudioClip("btn_click", 0.1f));
    ui->ignoreListenerPause = true;
    ui->Play();
    // 0.2 s is twice the length of this clip, so it finishes although the listener is still
    // paused.
    Step(10);
    EXPECT_FALSE(ui->isPlaying());
    AudioListener::SetPause(false);
    Step(5);
    EXPECT_GT(music->time(), at);

    // The source's own pause does stop isPlaying.
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    music->UnPause();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, PlayLogCountsEveryRequestUntilCleared) {
    AudioSource* s = Source("Manager", AudioClip("bg", 3.0f));
    const AudioClip click("btn_click", 0.1f);
    s->PlayOneShot(click);
    s->PlayOneShot(click);
    s->Play();
    EXPECT_EQ(AudioLog::Count("btn_click"), 2);
    EXPECT_EQ(AudioLog::Count("bg"), 1);
    EXPECT_EQ(AudioLog::Total(), 3);
    // Entries keep the order of the requests and carry the name of the source's object, so the
    // first one is the one-shot click.
    EXPECT_EQ(AudioLog::Entries()[0].object, "Manager");
    EXPECT_TRUE(AudioLog::Entries()[0].oneShot);
    // Paused audio still logs the request (the click is asked for; it sounds on resume).
    AudioListener::SetPause(true);
    s->PlayOneShot(click);
    EXPECT_EQ(AudioLog::Count("btn_click"), 3);
    AudioLog::Clear();
    EXPECT_EQ(AudioLog::Count("btn_click"), 0);

    // A disabled source plays nothing and logs why.
    s->SetEnabled(false);
    Debug::ClearCaptured();
    s->PlayOneShot(click);
    s->Play();
    EXPECT_EQ(AudioLog::Total(), 0);
    // One line for PlayOneShot and one for Play; neither request reaches the play log.
    EXPECT_EQ(Debug::CountContaining("[audio]"), 2u);
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEnableAndDisablingStops) {
    Lines& out = backendLog;
    // The backend goes in before the source exists, so the start made by playOnAwake is recorded
    // too.
    Audio::SetBackend(std::make_unique<RecordingBackend>(&out));
    out.clear();
    AudioSource* s = Source("Engine", AudioClip("engine_idle", 1.0f), true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->mute = true;
    // Play on a source that is already playing restarts it, which gives a stop followed by a new
    // start, this time muted.
    s->Play();
    AudioListener::SetPause(true);
    EXPECT_EQ(out, (Lines{"start engine_idle", "stop", "start engine_idle", "stop",
                          "start engine_idle muted", "listener paused"}));
    // Two starts came from playOnAwake, one for each activation, and one from the explicit Play.
    EXPECT_EQ(AudioLog::Count("engine_idle"), 3);
}

TEST_F(AudioTest, ClipLibraryGivesRegisteredLengths) {
    ASSERT_TRUE(AudioClipLibrary::Register("stone_crush", 0.8f));
    EXPECT_FLOAT_EQ(AudioClip::Named("stone_crush").length, 0.8f);
    Debug::ClearCaptured();
    EXPECT_FALSE(AudioClipLibrary::Register("bad", -1.0f));
    // An unregistered name still yields a usable clip: it keeps the name, gets a length of 1 s and
    // logs a line. With the rejected negative length that makes the two lines counted below.
    const AudioClip unknown = AudioClip::Named("never_registered");
    EXPECT_EQ(unknown.name, "never_registered");
    EXPECT_FLOAT_EQ(unknown.length, 1.0f);
    EXPECT_EQ(Debug::CountContaining("[audio]"), 2u);
    // The library is static and the fixture does not clear it, so the test does.
    AudioClipLibrary::Clear();
}

}  // namespace
}  // namespace kestrel::testing
