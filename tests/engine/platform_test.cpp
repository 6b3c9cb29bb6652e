#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/desktop_platform.h"
#include "engine/platform/fake_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/url_allow_list.h"

namespace kestrel {
namespace {

using namespace std::chrono_literals;

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearCaptured();
        fake = &InstallFakePlatform();
    }
    void TearDown() override {
        Platform::Set(nullptr);
        Debug::ClearCaptured();
        Debug::SetEcho(true);
    }

    FakePlatform* fake = nullptr;
};

// ---------------------------------------------------------------------------------------------
// System language

struct LocaleCase {
    const char* locale;
    SystemLanguage expected;
};

TEST(SystemLanguageFromLocaleTest, MapsOsLocaleNames) {
    const LocaleCase cases[] = {
        // Chinese: script first, then region, else plain Chinese.
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        // The other interface languages.
        {"de_DE.UTF-8", SystemLanguage::German},
        {"de_AT", SystemLanguage::German},
        {"de", SystemLanguage::German},
        {"es_ES.UTF-8", SystemLanguage::Spanish},
        {"es-MX", SystemLanguage::Spanish},
        {"fr_FR@euro", SystemLanguage::French},
        {"fr-CA", SystemLanguage::French},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"hi_IN", SystemLanguage::Hindi},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        // A few others, old codes and modifiers.
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"nb_NO", SystemLanguage::Norwegian},
        {"iw_IL", SystemLanguage::Hebrew},
        // No language at all.
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"_DE", SystemLanguage::Unknown},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected)
            << "locale \"" << c.locale << "\" gave "
            << LanguageName(SystemLanguageFromLocale(c.locale));
    }
}

TEST(LocaleFromEnvironmentTest, FirstNonEmptyOfLcAllLcMessagesLang) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const Case cases[] = {
        {{{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}, "de_DE"},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}, "fr_FR"},
        {{{"LANG", "ja_JP"}}, "ja_JP"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_TW"}}, "zh_TW"},
        {{{"LC_CTYPE", "ko_KR"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const std::string got = LocaleFromEnvironment([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.expected);
    }
}

TEST(SystemLanguageFromEnvironmentTest, LanguageListWinsUnlessTheLocaleIsC) {
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {{{"LANGUAGE", "de:en"}, {"LANG", "fr_FR.UTF-8"}}, SystemLanguage::German},
        {{{"LANGUAGE", "de_AT:en"}, {"LC_ALL", "ja_JP.UTF-8"}}, SystemLanguage::German},
        // The first entry that the interface has: Russian and Dutch are passed over.
        {{{"LANGUAGE", "ru:nl:es:de"}, {"LANG", "en_US.UTF-8"}}, SystemLanguage::Spanish},
        {{{"LANGUAGE", "::zh_TW"}, {"LANG", "en_US"}}, SystemLanguage::ChineseTraditional},
        {{{"LANGUAGE", "hi_IN"}, {"LANG", "en_IN"}}, SystemLanguage::Hindi},
        // None of the list is an interface language: the locale's own.
        {{{"LANGUAGE", "ru:nl"}, {"LANG", "fr_FR.UTF-8"}}, SystemLanguage::French},
        {{{"LANGUAGE", "ru"}, {"LANG", "pl_PL"}}, SystemLanguage::Polish},
        // The C locale: LANGUAGE is ignored.
        {{{"LANGUAGE", "de"}, {"LANG", "C"}}, SystemLanguage::Unknown},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "POSIX"}, {"LANG", "fr_FR"}}, SystemLanguage::Unknown},
        {{{"LANGUAGE", "de"}, {"LANG", "C.UTF-8"}}, SystemLanguage::Unknown},
        {{{"LANGUAGE", "de"}}, SystemLanguage::Unknown},
        {{{"LANGUAGE", ""}, {"LC_MESSAGES", "es_ES"}}, SystemLanguage::Spanish},
        {{{"LANG", "ja_JP.UTF-8"}}, SystemLanguage::Japanese},
    };
    for (const Case& c : cases) {
        const SystemLanguage got =
            SystemLanguageFromEnvironment([&](const char* name) -> const char* {
                const auto it = c.env.find(name);
                return it == c.env.end() ? nullptr : it->second.c_str();
            });
        std::string env;
        for (const auto& [k, v] : c.env)
            env += k + "=" + v + " ";
        EXPECT_EQ(got, c.expected) << env << "gave " << LanguageName(got);
    }
}

// ---------------------------------------------------------------------------------------------
// Platform kind

TEST_F(PlatformTest, ParsesEveryPlatformOptionName) {
    const std::pair<const char*, RuntimePlatform> cases[] = {
        {"android", RuntimePlatform::Android},       {"ios", RuntimePlatform::IPhonePlayer},
        {"windows", RuntimePlatform::WindowsPlayer}, {"macos", RuntimePlatform::OSXPlayer},
        {"linux", RuntimePlatform::LinuxPlayer},     {"editor", RuntimePlatform::WindowsEditor},
    };
    for (const auto& [name, platform] : cases) {
        EXPECT_EQ(ParsePlatformOption(name), platform) << name;
        EXPECT_EQ(PlatformOptionName(platform), name);
    }
    EXPECT_EQ(Debug::Captured().size(), 0u);
}

TEST_F(PlatformTest, UnknownPlatformNameIsAnErrorAndChangesNothing) {
    for (const char* name : {"Android", "iphone", "", "linux ", "osx", "web"}) {
        Debug::ClearCaptured();
        EXPECT_FALSE(ParsePlatformOption(name).has_value()) << name;
        EXPECT_EQ(Debug::CountContaining("[platform] unknown platform"), 1u) << name;
        EXPECT_EQ(Debug::CountContaining("android|ios|windows|macos|linux|editor"), 1u);
    }
}

TEST(PlatformKindTest, LinuxCountsAsDesktop) {
    const std::pair<RuntimePlatform, bool> cases[] = {
        {RuntimePlatform::Android, false},      {RuntimePlatform::IPhonePlayer, false},
        {RuntimePlatform::WindowsPlayer, true}, {RuntimePlatform::OSXPlayer, true},
        {RuntimePlatform::LinuxPlayer, true},   {RuntimePlatform::WindowsEditor, true},
    };
    for (const auto& [platform, desktop] : cases) {
        EXPECT_EQ(IsDesktopPlatform(platform), desktop) << PlatformName(platform);
        EXPECT_EQ(IsMobilePlatform(platform), !desktop) << PlatformName(platform);
    }
}

// ---------------------------------------------------------------------------------------------
// Outbound addresses

constexpr const char* kPrivacy = "https://kestrel.example/privacy";
constexpr const char* kStore = "https://store.example/details?id=com.kestrel.game&hl=en";

class UrlPolicyTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        fake->setAllowedUrls({kPrivacy, kStore});
        Debug::ClearCaptured();
    }
};

TEST_F(UrlPolicyTest, ListedAddressesOpenAndAreRecorded) {
    EXPECT_TRUE(Application::OpenURL(kStore));
    EXPECT_TRUE(Application::OpenURL(kPrivacy));
    EXPECT_EQ(fake->openedUrls(), (std::vector<std::string>{kStore, kPrivacy}));
    EXPECT_EQ(Debug::CountContaining("refused"), 0u);
}

TEST_F(UrlPolicyTest, AnythingElseIsRefusedAndLogged) {
    const std::string refused[] = {
        "https://evil.example/",
        "http://kestrel.example/privacy",
        "HTTPS://kestrel.example/privacy",
        std::string(kPrivacy) + "?next=https://evil.example",
        std::string(kPrivacy) + " ",
        std::string(kPrivacy) + "\n",
        "https://kestrel.example/priv",
        "https://x y",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "",
    };
    for (const std::string& url : refused) {
        Debug::ClearCaptured();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_EQ(Debug::CountContaining("[platform] refused to open"), 1u) << url;
    }
    EXPECT_TRUE(fake->openedUrls().empty());
}

TEST_F(UrlPolicyTest, ConfiguredEntriesThatAreNotPlainHttpsAreDropped) {
    fake->setAllowedUrls({"http://kestrel.example/", "https://x y", "javascript:alert(1)",
                          "https://", "https:///etc/passwd", "https://ok.example/\r", kPrivacy});
    EXPECT_EQ(fake->allowedUrls(), (std::vector<std::string>{kPrivacy}));
    EXPECT_EQ(Debug::CountContaining("[platform] ignored configured address"), 6u);
    EXPECT_FALSE(Application::OpenURL("https://x y"));
    EXPECT_FALSE(Application::OpenURL("http://kestrel.example/"));
}

TEST(SafeHttpsAddressTest, OnlyPrintableAsciiPasses) {
    struct Case {
        const char* name;
        std::string url;
        bool safe;
    };
    const Case cases[] = {
        {"plain", "https://kestrel.example/privacy?lang=de#top", true},
        {"punycode host", "https://xn--bcher-kva.example/", true},
        {"no-break space", "https://kestrel.example/Â privacy", false},
        {"line separator", "https://kestrel.example/â¨x", false},
        {"right-to-left override", "https://kestrel.example/â®txt.exe", false},
        {"zero-width space", "https://kestrelâ.example/", false},
        {"raw non-ASCII host",
         "https://bÃ¼"
         "cher.example/",
         false},
        {"delete byte", "https://kestrel.example/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeHttpsAddress(c.url), c.safe) << c.name;
        if (!c.safe) {
            // What is logged of it holds no byte outside printable ASCII.
            for (const char ch : EscapeForLog(c.url)) {
                const auto u = static_cast<unsigned char>(ch);
                EXPECT_TRUE(u >= 0x20 && u < 0x7F) << c.name;
            }
        }
    }
}

TEST_F(UrlPolicyTest, RefusedAddressCannotForgeLogLines) {
    const std::string forged = std::string("https://evil.example/\n[platform] opened ") + kStore;
    EXPECT_FALSE(Application::OpenURL(forged));
    EXPECT_EQ(Debug::CountContaining("[platform] refused to open"), 1u);
    for (const LogLine& line : Debug::Captured()) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
        EXPECT_FALSE(line.text.starts_with("[platform] opened"));
    }
}

TEST_F(UrlPolicyTest, FailedLaunchIsReportedAndNotRecorded) {
    fake->setLaunchFails(true);
    EXPECT_FALSE(Application::OpenURL(kPrivacy));
    EXPECT_TRUE(fake->openedUrls().empty());
    EXPECT_EQ(Debug::CountContaining("[platform] could not open"), 1u);
}

// The desktop opener, run with stand-in programs instead of a browser.
class DesktopOpenerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        desktop.setAllowedUrls({kPrivacy, kStore});
        const char* base = std::getenv("KESTREL_TEST_TMP");
        dir =
            std::filesystem::path(base != nullptr ? base : testing::TempDir()) / "platform_opener";
        std::filesystem::create_directories(dir);
    }

    // Polls until every opener has been collected; gives up after a few seconds.
    bool collectAll() {
        for (int i = 0; i < 500 && desktop.runningOpeners() > 0; ++i) {
            desktop.reapFinishedOpeners();
            if (desktop.runningOpeners() > 0) {
                std::this_thread::sleep_for(10ms);
            }
        }
        return desktop.runningOpeners() == 0;
    }

    DesktopPlatform desktop;
    std::filesystem::path dir;
};

TEST_F(DesktopOpenerTest, AddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    const std::filesystem::path out = dir / "argv.txt";
    const std::filesystem::path script = dir / "opener.sh";
    std::filesystem::remove(out);
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string tricky = "https://kestrel.example/a?x=$(touch%20pwned)&y=`id`;z='1'";
    desktop.setAllowedUrls({tricky});
    desktop.setOpenerCommand(script.string());

    EXPECT_TRUE(desktop.openURL(tricky));
    ASSERT_TRUE(collectAll());
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + tricky);
    EXPECT_EQ(desktop.openedUrls(), (std::vector<std::string>{tricky}));
    EXPECT_EQ(Debug::CountContaining("failed"), 0u);
}

TEST_F(DesktopOpenerTest, MissingOpenerIsLoggedAndGivesFalse) {
    desktop.setOpenerCommand("kestrel-no-such-opener");
    EXPECT_FALSE(desktop.openURL(kPrivacy));
    EXPECT_EQ(Debug::CountContaining("[platform] could not start kestrel-no-such-opener"), 1u);
    EXPECT_TRUE(desktop.openedUrls().empty());
    EXPECT_EQ(desktop.runningOpeners(), 0u);
}

TEST_F(DesktopOpenerTest, OpenerThatFailsIsLoggedWhenCollected) {
    desktop.setOpenerCommand("false");
    EXPECT_TRUE(desktop.openURL(kPrivacy));
    ASSERT_TRUE(collectAll());
    EXPECT_EQ(Debug::CountContaining(std::string("[platform] opener for ") + kPrivacy +
                                     " failed (exit status 1)"),
              1u);
}

TEST_F(DesktopOpenerTest, WithoutOpenerAddressesAreOnlyRecorded) {
    desktop.setOpenerCommand("");
    EXPECT_TRUE(desktop.openURL(kPrivacy));
    EXPECT_FALSE(desktop.openURL("https://unlisted.example/"));
    EXPECT_EQ(desktop.openedUrls(), (std::vector<std::string>{kPrivacy}));
    EXPECT_EQ(desktop.runningOpeners(), 0u);
}

TEST(DesktopPlatformTest, ReportsThisMachinesMemory) {
    // Every machine this runs on has well over 1 GB; an overflow or unit slip shows here.
    const int mb = ReadSystemMemoryMb();
    EXPECT_GT(mb, 1024);
    EXPECT_LT(mb, 64 * 1024 * 1024);
}

// ---------------------------------------------------------------------------------------------
// Wall clock

TEST(LocalDateTimeTest, ValidityFollowsTheCalendar) {
    const std::pair<LocalDateTime, bool> cases[] = {
        {{2024, 2, 29, 0, 0, 0}, true},     {{2023, 2, 29, 0, 0, 0}, false},
        {{1900, 2, 29, 0, 0, 0}, false},    {{2000, 2, 29, 0, 0, 0}, true},
        {{2024, 4, 31, 0, 0, 0}, false},    {{2024, 13, 1, 0, 0, 0}, false},
        {{2024, 0, 1, 0, 0, 0}, false},     {{2024, 1, 0, 0, 0, 0}, false},
        {{2024, 1, 1, 24, 0, 0}, false},    {{2024, 1, 1, 23, 60, 0}, false},
        {{2024, 1, 1, 23, 59, 60}, false},  {{0, 1, 1, 0, 0, 0}, false},
        {{9999, 12, 31, 23, 59, 59}, true}, {{10000, 1, 1, 0, 0, 0}, false},
    };
    for (const auto& [t, valid] : cases) {
        EXPECT_EQ(t.isValid(), valid) << t.toString();
    }
}

TEST_F(PlatformTest, FakeClockSetsAndAdvancesAcrossCalendarEdges) {
    struct Case {
        LocalDateTime start;
        std::chrono::seconds advance;
        LocalDateTime expected;
    };
    const Case cases[] = {
        {{2024, 1, 1, 15, 0, 0}, 1h, {2024, 1, 1, 16, 0, 0}},
        {{2024, 2, 28, 23, 30, 0}, 1h, {2024, 2, 29, 0, 30, 0}},
        {{2023, 2, 28, 23, 30, 0}, 1h, {2023, 3, 1, 0, 30, 0}},
        {{2024, 12, 31, 23, 59, 59}, 1s, {2025, 1, 1, 0, 0, 0}},
        {{2024, 3, 1, 0, 0, 0}, -1s, {2024, 2, 29, 23, 59, 59}},
        {{2024, 1, 25, 8, 0, 0}, 24h * 10, {2024, 2, 4, 8, 0, 0}},
        {{1969, 12, 31, 23, 0, 0}, 2h, {1970, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        fake->setNow(c.start);
        fake->advanceClock(c.advance);
        EXPECT_EQ(WallClock::Now(), c.expected) << c.start.toString() << " + " << c.advance.count()
                                                << " s gave " << WallClock::Now().toString();
        EXPECT_EQ(Elapsed(c.start, WallClock::Now()), c.advance);
    }
}

TEST_F(PlatformTest, WholeDayBoundaryOfTheClock) {
    const LocalDateTime stored{2024, 5, 10, 15, 0, 0};
    fake->setNow(stored);
    fake->advanceClock(24h - 1s);
    EXPECT_LT(Elapsed(stored, WallClock::Now()), 24h);
    EXPECT_LT(WallClock::Now(), stored.plus(24h));
    fake->advanceClock(1s);
    EXPECT_EQ(Elapsed(stored, WallClock::Now()), 24h);
    EXPECT_EQ(WallClock::Now(), (LocalDateTime{2024, 5, 11, 15, 0, 0}));
}

TEST(DesktopPlatformTest, ClockReadsAValidLocalTime) {
    DesktopPlatform desktop;
    const LocalDateTime t = desktop.now();
    EXPECT_TRUE(t.isValid()) << t.toString();
    EXPECT_GE(t.year, 2024);
}

// ---------------------------------------------------------------------------------------------
// Quality, activity indicator

TEST_F(PlatformTest, QualityLevelOutOfRangeIsClampedAndLogged) {
    struct Case {
        int requested;
        int expected;
        bool accepted;
    };
    const Case cases[] = {
        {0, 0, true},  {2, 2, true},        {5, 5, true},        {-1, 0, false},
        {6, 5, false}, {INT_MIN, 0, false}, {INT_MAX, 5, false},
    };
    for (const Case& c : cases) {
        Debug::ClearCaptured();
        EXPECT_EQ(QualitySettings::SetQualityLevel(c.requested, true), c.accepted) << c.requested;
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << c.requested;
        EXPECT_EQ(Debug::CountContaining("[platform] quality level"), c.accepted ? 0u : 1u);
    }
    ASSERT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_EQ(QualitySettings::names()[0], "Very Low");
    EXPECT_EQ(QualitySettings::names()[2], "Medium");
}

TEST_F(PlatformTest, ActivityIndicatorIsShownOnlyWhileStartedWithAVisibleStyle) {
    Handheld::SetActivityIndicatorStyle(ActivityIndicatorStyle::DontShow);
    Handheld::StartActivityIndicator();
    EXPECT_FALSE(fake->isActivityIndicatorShown());
    Handheld::SetActivityIndicatorStyle(ActivityIndicatorStyle::Small);
    EXPECT_TRUE(fake->isActivityIndicatorShown());
    Handheld::StopActivityIndicator();
    EXPECT_FALSE(fake->isActivityIndicatorShown());

    using Call = FakePlatform::IndicatorCall;
    const std::vector<Call> expected = {
        {Call::Kind::SetStyle, ActivityIndicatorStyle::DontShow},
        {Call::Kind::Start, ActivityIndicatorStyle::DontShow},
        {Call::Kind::SetStyle, ActivityIndicatorStyle::Small},
        {Call::Kind::Stop, ActivityIndicatorStyle::Small},
    };
    EXPECT_EQ(fake->indicatorCalls(), expected);
}

TEST(PlatformInstallTest, ResettingToNullLeavesAWorkingDefault) {
    Platform::Set(nullptr);
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Platform::Get().quitRequested());
    Application::Quit();
    EXPECT_TRUE(Platform::Get().quitRequested());
    Platform::Set(nullptr);
    EXPECT_FALSE(Platform::Get().quitRequested());
}

}  // namespace
}  // namespace kestrel
