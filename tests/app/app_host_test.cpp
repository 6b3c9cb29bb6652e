// The game host: the progress store in the data directory reaches the file at the end of each
// frame, on going to the background and on quit; without a data directory nothing is written;
// the headless device and its clock.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/host.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_platform.h"
#include "engine/store/player_prefs.h"
#include "engine/store/progress_store.h"
#include "engine/store_test_support.h"
#include "services/analytics/custom_analytics.h"

namespace kestrel::app {
namespace {

using store_test::ScratchDir;

/// What another process would read from the store file now.
int StoredInt(const std::filesystem::path& file, const char* key) {
    auto reader = ProgressStore::OpenFile(file);
    return reader->GetInt(key);
}

class HostTest : public ::testing::Test {
protected:
    HostTest() { Debug::SetEcho(false); }
    ~HostTest() override {
        PlayerPrefs::OpenInMemory();
        Platform::Set(nullptr);
    }
    ScratchDir dir;
};

TEST_F(HostTest, TheStoreReachesTheFileAtTheEndOfEachFrameAndOnQuit) {
    const std::filesystem::path file = dir.path() / "data" / "progress.db";
    HostOptions o;
    o.dataDir = dir.path() / "data";
    GameHost host(o);
    PlayerPrefs::SetInt("Cash", 300);
    EXPECT_EQ(StoredInt(file, "Cash"), 0) << "written before the frame ended";
    host.Frame(1.0f / 60.0f);
    EXPECT_EQ(StoredInt(file, "Cash"), 300);

    // Going to the background flushes; so does quitting, with what was written since.
    PlayerPrefs::SetInt("Cash", 350);
    host.SetBackground(true);
    EXPECT_EQ(StoredInt(file, "Cash"), 350);
    host.SetBackground(false);
    PlayerPrefs::SetInt("Cash", 400);
    host.Quit();
    EXPECT_EQ(StoredInt(file, "Cash"), 400);

    // A second game on the same directory starts from there.
    GameHost again(o);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 400);
}

TEST_F(HostTest, WithoutADataDirectoryNothingIsWritten) {
    HostOptions o;
    {
        GameHost host(o);
        PlayerPrefs::SetInt("Cash", 300);
        CustomAnalytics::Event("start_Level_1");
        host.Frame(1.0f / 60.0f);
        EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
        EXPECT_TRUE(CustomAnalytics::OutputFile().empty());
    }
    // A fresh game starts empty.
    GameHost host(o);
    EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
    EXPECT_TRUE(CustomAnalytics::Events().empty());
}

TEST_F(HostTest, TheHeadlessDeviceAndItsClock) {
    HostOptions o;
    o.device.platform = RuntimePlatform::Android;
    o.device.memoryMb = 1024;
    o.device.installedApps = {"com.android.vending"};
    o.device.clock = {2024, 12, 31, 23, 59, 59};
    GameHost host(o);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1024);
    EXPECT_TRUE(Application::isAppInstalled("com.android.vending"));
    EXPECT_EQ(host.device(), o.device);

    // The wall clock moves on with the frames' real time, the time scale aside.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 59; ++i)
        host.Frame(1.0f / 60.0f);
    EXPECT_EQ(WallClock::Now(), (LocalDateTime{2024, 12, 31, 23, 59, 59}));
    host.Frame(1.0f / 60.0f);
    EXPECT_EQ(WallClock::Now(), (LocalDateTime{2025, 1, 1, 0, 0, 0}));

    Device d = host.device();
    d.online = false;
    d.installedApps.clear();
    host.SetDevice(d);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Application::isAppInstalled("com.android.vending"));
}

TEST_F(HostTest, AReplayHostLeavesTheClockToTheRecord) {
    HostOptions o;
    o.clockFollowsFrames = false;
    GameHost host(o);
    for (int i = 0; i < 120; ++i)
        host.Frame(1.0f / 60.0f);
    EXPECT_EQ(WallClock::Now(), o.device.clock);
}

TEST_F(HostTest, TestScenesReplaceTheGamesScenes) {
    HostOptions o;
    o.testScenes = true;
    GameHost host(o);
    EXPECT_TRUE(SceneManager::IsRegistered(0));
    EXPECT_TRUE(SceneManager::IsRegistered(2));
    EXPECT_FALSE(SceneManager::IsRegistered(3));
    host.Launch();
    host.Frame(1.0f / 60.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "TestSplash");
}

}  // namespace
}  // namespace kestrel::app
