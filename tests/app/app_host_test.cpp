// The game host: the progress store in the data directory reaches the file at the end of each
// frame, on going to the background and on quit; analytics go to the data directory; without a
// data directory nothing is written; the data directory's address configuration is the
// platform's allow-list; the headless device and its clock.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/host.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/fake_platform.h"
#include "engine/store/player_prefs.h"
#include "engine/store/progress_store.h"
#include "engine/store_test_support.h"
#include "game/config/OutboundLinks.h"
#include "services/analytics/custom_analytics.h"

namespace kestrel::app {
namespace {

using store_test::ReadFile;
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

TEST_F(HostTest, AnalyticsEventsAreAppendedInTheDataDirectory) {
    HostOptions o;
    o.dataDir = dir.path() / "data";
    {
        GameHost host(o);
        EXPECT_EQ(CustomAnalytics::OutputFile(), o.dataDir / "analytics.jsonl");
        CustomAnalytics::Event("start_Level_1");
        host.Frame(1.0f / 60.0f);
        CustomAnalytics::Event("Clear_Level_1");
    }
    // The next game adds to the same file.
    GameHost host(o);
    CustomAnalytics::Event("start_Level_2");
    const std::string lines = ReadFile(o.dataDir / "analytics.jsonl");
    const auto start1 = lines.find("\"event\":\"start_Level_1\"");
    const auto clear1 = lines.find("\"event\":\"Clear_Level_1\"");
    const auto start2 = lines.find("\"event\":\"start_Level_2\"");
    ASSERT_NE(start1, std::string::npos) << lines;
    ASSERT_NE(clear1, std::string::npos) << lines;
    ASSERT_NE(start2, std::string::npos) << lines;
    EXPECT_LT(start1, clear1);
    EXPECT_LT(clear1, start2);
}

TEST_F(HostTest, TheDataDirectorysLinksFileSetsWhatThePlatformOpens) {
    const std::filesystem::path data = dir.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "links.json") << R"({
        "privacyPolicy": "https://privacy.example.org/kestrel",
        "website": "http://plain.example.org/"
    })";
    const std::string oldPrivacy = OutboundLinks{}.privacyPolicy;
    const std::string website = OutboundLinks{}.website;

    HostOptions o;
    o.dataDir = data;
    GameHost host(o);
    // The file's address replaces the built-in one; its plain-http value is refused, so the
    // built-in website stays.
    EXPECT_TRUE(OutboundLinks::Open("https://privacy.example.org/kestrel"));
    EXPECT_TRUE(OutboundLinks::Open(website));
    EXPECT_FALSE(OutboundLinks::Open(oldPrivacy));
    EXPECT_FALSE(OutboundLinks::Open("http://plain.example.org/"));
    EXPECT_EQ(host.fakePlatform()->openedUrls(),
              (std::vector<std::string>{"https://privacy.example.org/kestrel", website}));
}

TEST_F(HostTest, WithoutALinksFileTheBuiltInAddressesOpen) {
    struct Case {
        const char* name;
        std::filesystem::path dataDir;
    };
    const Case cases[] = {{"no data directory", {}},
                          {"a data directory without links.json", dir.path() / "data"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Debug::ClearCaptured();
        HostOptions o;
        o.dataDir = c.dataDir;
        GameHost host(o);
        const OutboundLinks defaults;
        EXPECT_EQ(host.fakePlatform()->allowedUrls(), defaults.All());
        EXPECT_TRUE(OutboundLinks::Open(defaults.privacyPolicy));
        EXPECT_EQ(host.fakePlatform()->openedUrls(),
                  (std::vector<std::string>{defaults.privacyPolicy}));
        EXPECT_EQ(Debug::CountContaining("[links]"), 0u) << "a missing file is no error";
    }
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
