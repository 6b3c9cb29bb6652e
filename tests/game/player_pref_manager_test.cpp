/*
 * Checks the static getters and setters that keep cash, truck, graphics quality and language in
 * the `PlayerPrefs` store. Most tests run on an empty in-memory store and compare what the manager
 * returns with the raw key, so a renamed key is noticed as well as a wrong value. The cash tests
 * separate the calls that add from the one that overwrites, and push the sum to both ends of the
 * `int` range. The last test uses a real file, which it closes and opens again to stand for a
 * restart.
 */
#include "game/mission/PlayerPrefManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/player_prefs.h"

namespace {

using kestrel::PlayerPrefs;

class PlayerPrefManagerTest : public testing::Test {
protected:
    // Every test starts from an empty store, so the order in which they run does not matter.
    void SetUp() override { PlayerPrefs::OpenInMemory(); }
    void TearDown() override { PlayerPrefs::OpenInMemory(); }
};

TEST_F(PlayerPrefManagerTest, FreshInstallReadsZeroEverywhere) {
    EXPECT_EQ(PlayerPrefManager::GetCash(), 0);
    EXPECT_EQ(PlayerPrefManager::GetTruckSelection(), 0);
    EXPECT_EQ(PlayerPrefManager::GetGraphicsQuality(), 0);
    EXPECT_EQ(PlayerPrefManager::GetLangauge(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel2"), 0);
}

TEST_F(PlayerPrefManagerTest, CashOperationsFromAThousand) {
    struct Case {
        const char* name;
        void (*op)(int);
        int argument;
        int expected;
    };
    const Case cases[] = {
        {"SetCash adds", PlayerPrefManager::SetCash, 250, 1250},
        {"SetCash with a negative amount lowers", PlayerPrefManager::SetCash, -300, 700},
        {"SetRemCash sets", PlayerPrefManager::SetRemCash, 250, 250},
        {"SetRemCash stores anything", PlayerPrefManager::SetRemCash, -5, -5},
        {"SetDaliyReward adds", PlayerPrefManager::SetDaliyReward, 100, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The balance is put back to 1000 through the raw key for each case, so results do not
        // build up from one case to the next.
        PlayerPrefs::SetInt("Cash", 1000);
        c.op(c.argument);
        EXPECT_EQ(PlayerPrefManager::GetCash(), c.expected);
        EXPECT_EQ(PlayerPrefs::GetInt("Cash"), c.expected);
    }
}

TEST_F(PlayerPrefManagerTest, AddingCashSaturatesInsteadOfWrappingAround) {
    // The plain sum would be 90 beyond `INT_MAX`, and signed overflow is undefined in C++, so the
    // addition has to be clamped.
    PlayerPrefs::SetInt("Cash", INT_MAX - 10);
    PlayerPrefManager::SetCash(100);
    EXPECT_EQ(PlayerPrefManager::GetCash(), INT_MAX);
    PlayerPrefManager::SetDaliyReward(5000);
    EXPECT_EQ(PlayerPrefManager::GetCash(), INT_MAX);
    PlayerPrefs::SetInt("Cash", INT_MIN + 10);
    PlayerPrefManager::SetCash(-100);
    EXPECT_EQ(PlayerPrefManager::GetCash(), INT_MIN);
}

TEST_F(PlayerPrefManagerTest, SettersWriteTheirKeys) {
    // The three values differ, so two setters that had swapped their keys would be caught.
    PlayerPrefManager::SetTruckSelection(3);
    PlayerPrefManager::SetGraphicsQuality(2);
    PlayerPrefManager::SetLanguage(6);
    EXPECT_EQ(PlayerPrefs::GetInt("Truck"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Quality"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Language"), 6);
    EXPECT_EQ(PlayerPrefManager::GetTruckSelection(), 3);
    EXPECT_EQ(PlayerPrefManager::GetGraphicsQuality(), 2);
    EXPECT_EQ(PlayerPrefManager::GetLangauge(), 6);
}

TEST_F(PlayerPrefManagerTest, ValuesSurviveARestart) {
    const char* base = std::getenv("KESTREL_TEST_TMP");
    // An unset or empty variable falls back to the system's temporary directory. The process id
    // keeps test runs that overlap out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::path(base != nullptr && *base != '\0'
                                  ? base
                                  : std::filesystem::temp_directory_path().string()) /
        ("player-pref-manager-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "progress.db";

    ASSERT_TRUE(PlayerPrefs::Open(file));
    // Setting first and then adding gives 1000 + 250 = 1250, whatever was stored before.
    PlayerPrefManager::SetRemCash(1000);
    PlayerPrefManager::SetCash(250);
    PlayerPrefManager::SetTruckSelection(4);
    PlayerPrefManager::SetLanguage(2);
    PlayerPrefs::SetString("Sound Status", "False");
    PlayerPrefs::CommitFrame();  // end of the menu's frame
    PlayerPrefs::Close();        // quit

    ASSERT_TRUE(PlayerPrefs::Open(file));  // next start
    EXPECT_EQ(PlayerPrefManager::GetCash(), 1250);
    EXPECT_EQ(PlayerPrefManager::GetTruckSelection(), 4);
    EXPECT_EQ(PlayerPrefManager::GetLangauge(), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Sound Status"), "False");
    // The store moves off the file before its directory is deleted.
    PlayerPrefs::OpenInMemory();
    std::filesystem::remove_all(dir);
}

}  // namespace
