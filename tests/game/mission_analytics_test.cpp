// The analytics sink: events kept in memory, and one JSON line per event in the data directory
// when one is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/fake_platform.h"
#include "services/analytics/custom_analytics.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// Checks the analytics sink both as a list in memory and as a file of JSON lines. The sink is
// static and shared by the tests, so the fixture clears it on entry and exit and gives each test
// its own directory. That directory is created but not handed to the sink; a test that wants a
// file calls SetOutputDir itself and reads the result back through Lines.
class AnalyticsSink : public ::testing::Test {
protected:
    AnalyticsSink() {
        Debug::SetEcho(false);
        Debug::ClearCaptured();
        InstallFakePlatform();
        CustomAnalytics::Clear();
        const char* tmp = std::getenv("KESTREL_TEST_TMP");
        // The test's name is part of the path, which keeps the files of different tests apart. The
        // environment variable takes precedence over the system's temporary directory.
        dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
              ("analytics-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The sink appends, so a file left by an earlier run would add its lines to the counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~AnalyticsSink() override {
        // The directory is unset before it is deleted, so the shared sink does not carry a removed
        // path into the next test.
        CustomAnalytics::SetOutputDir({});
        CustomAnalytics::Clear();
        Platform::Set(nullptr);
        fs::remove_all(dir);
    }

    // Gives an empty list when the file does not exist. A line that is not valid JSON throws and
    // fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }

    fs::path dir;
};

TEST_F(AnalyticsSink, KeepsEventsInOrderAndCountsThemByExactName) {
    CustomAnalytics::Event("start_Level_3");
    CustomAnalytics::Event("Clear_Level_3");
    CustomAnalytics::Event("start_Level_3");
    // The counted name is a prefix of this one, so prefix matching would count three instead of
    // two.
    CustomAnalytics::Event("start_Level_31");
    ASSERT_EQ(CustomAnalytics::Events().size(), 4u);
    EXPECT_EQ(CustomAnalytics::Events()[1].event, "Clear_Level_3");
    EXPECT_EQ(CustomAnalytics::Count("start_Level_3"), 2u);
    EXPECT_EQ(CustomAnalytics::Count("start_Level_"), 0u);
    CustomAnalytics::Clear();
    EXPECT_TRUE(CustomAnalytics::Events().empty());
}

TEST_F(AnalyticsSink, WritesNoFileUntilAnOutputDirectoryIsSet) {
    CustomAnalytics::Event("start_Level_1");
    EXPECT_TRUE(CustomAnalytics::OutputFile().empty());
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(AnalyticsSink, AppendsOneJsonLinePerEvent) {
    CustomAnalytics::SetOutputDir(dir);
    EXPECT_EQ(CustomAnalytics::OutputFile(), dir / "analytics.jsonl");
    CustomAnalytics::Event("start_Level_2");
    // The quotes and the line break have to be escaped in the file. A raw break would split this
    // event over two lines and Lines would fail to parse them.
    CustomAnalytics::Event("a \"quoted\"\nname");
    // A second run appends to the same file.
    CustomAnalytics::SetOutputDir(dir);
    CustomAnalytics::Event("Fail_Level_2");
    const std::vector<nlohmann::json> lines = Lines();
    // An assertion, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "start_Level_2");
    EXPECT_EQ(lines[1]["event"], "a \"quoted\"\nname");
    EXPECT_EQ(lines[2]["event"], "Fail_Level_2");
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_EQ(lines[0]["wall"], "2024-01-01T12:00:00");
}

TEST_F(AnalyticsSink, AnUnwritableFileIsReportedOnceAndEventsAreStillKept) {
    fs::create_directories(dir / "analytics.jsonl");  // a directory where the file should be
    CustomAnalytics::SetOutputDir(dir);
    CustomAnalytics::Event("start_Level_4");
    CustomAnalytics::Event("Clear_Level_4");
    // Both events fail to reach the file, but only the first failure is logged.
    EXPECT_EQ(Debug::CountContaining("[analytics]"), 1u);
    EXPECT_EQ(CustomAnalytics::Events().size(), 2u);
}

}  // namespace
}  // namespace kestrel
