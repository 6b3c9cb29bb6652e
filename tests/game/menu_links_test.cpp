// Consent and outbound links: the privacy notice, the link handlers per platform, the
// cross-promotion button and the configured addresses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "game/config/OutboundLinks.h"
#include "game/menu/CrossPromoAnimScripttt.h"
#include "game/menu/CrossPromoBtnScript.h"
#include "game/menu/PrivacyPolicy.h"
#include "game/menu/RateUsAndScript.h"
#include "game/menu/SocialScripttt.h"
#include "game/menu/iOSReviewRequest.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// Default-constructed links serve as the expected addresses, so the tests below follow a change of
// the defaults without being edited.
const OutboundLinks kDefaults{};

// The stored PolicyCheckDB decides whether the notice appears, and the scene is loaded anew for
// each check because the decision is made as the scene starts.
TEST_F(MenuTestBase, PrivacyNoticeShowsAtEveryStartUntilAccepted) {
    Ref<GameObject> dialogue;
    SceneManager::Register(1, "Menu", [&](World& w) {
        auto* policy = Make(w, "Privacy")->AddComponent<PrivacyPolicy>();
        // The builder runs on each load and captures dialogue by reference, so the variable
        // follows the object of the newest scene and not one from a scene already left.
        policy->privacyPolicyDialogue = dialogue = Make(w, "PrivacyDialogue", nullptr, false);
    });
    // Nothing is stored before these two visits. The second shows that having seen the notice does
    // not count as accepting it.
    for (int visit = 0; visit < 2; ++visit) {
        SceneManager::LoadScene(1);
        Step();
        EXPECT_TRUE(Shown(dialogue)) << "visit " << visit;
    }
    // Only exactly 1 counts as accepted.
    for (const int stored : {0, 2, -1}) {
        PlayerPrefs::SetInt("PolicyCheckDB", stored);
        SceneManager::LoadScene(1);
        Step();
        EXPECT_TRUE(Shown(dialogue)) << "PolicyCheckDB " << stored;
    }
    // The component is looked up here because each load builds a new one. Its handler has to close
    // the notice and store the 1.
    Call(*FindObjectOfType<PrivacyPolicy>(), "AgreeBtnClicked");
    EXPECT_FALSE(Shown(dialogue));
    EXPECT_EQ(PlayerPrefs::GetInt("PolicyCheckDB"), 1);
    // Loading once more proves that the stored value keeps the notice away, not just the closing
    // of the old dialogue.
    SceneManager::LoadScene(1);
    Step();
    EXPECT_FALSE(Shown(dialogue));
}

/// One object carrying every link behaviour, with the rate panel and the menu.
class Links : public MenuTestBase {
protected:
    // The behaviours are built once per test and then pass one frame before any handler is called.
    // The rate panel is both handed to its behaviour and kept, so that tests can reopen it.
    Links() {
        GameObject* obj = Create("Links");
        privacy = obj->AddComponent<PrivacyPolicy>();
        social = obj->AddComponent<SocialScripttt>();
        rate = obj->AddComponent<RateUsAndScript>();
        promo = obj->AddComponent<CrossPromoBtnScript>();
        rate->RateUSPanel = ratePanel = Create("RateUsPanel");
        menu = Create("Menu")->AddComponent<MenuZZ>();
        Step();
    }

    Ref<PrivacyPolicy> privacy;
    Ref<SocialScripttt> social;
    Ref<RateUsAndScript> rate;
    Ref<CrossPromoBtnScript> promo;
    Ref<MenuZZ> menu;
    Ref<GameObject> ratePanel;
};

// Runs each handler on three platforms and compares what was opened with that platform's column.
// The same objects serve all three passes, so a handler must ask for the platform when it is
// called, not remember it from its start.
TEST_F(Links, EachHandlerOpensItsAddressOnItsPlatformsOnly) {
    // The order must match the target array below, which is indexed with these values.
    enum Who { Privacy, Social, Rate, Promo, Menu };
    struct Case {
        Who who;
        const char* handler;
        std::string android, ios, desktop;  // the address opened; "" none; "review" the prompt
    };
    const std::string none;
    const std::string review = "review";
    const Case cases[] = {
        {Privacy, "ShowPrivacyClicked", kDefaults.privacyPolicy, kDefaults.privacyPolicy,
         kDefaults.privacyPolicy},
        {Social, "PrivacyPolicyBtn_Click", kDefaults.privacyPolicy, kDefaults.privacyPolicy,
         kDefaults.privacyPolicy},
        {Social, "FBLikeBtn_Click", kDefaults.socialPage, kDefaults.socialPage,
         kDefaults.socialPage},
        {Social, "WebsiteBtn_Click", kDefaults.website, kDefaults.website, kDefaults.website},
        {Social, "InstagramBtn_Click", none, none, none},
        {Social, "TwitterBtn_Click", none, none, none},
        {Social, "LinkedInBtn_Click", none, none, none},
        {Social, "MoreGamesBtn_Click", kDefaults.developerPage, none, none},
        {Social, "RateUsBtn_Click", kDefaults.gameStorePage, review, none},
        {Rate, "RateUsBtn_Click", kDefaults.gameStorePage, review, none},
        {Rate, "RateUsBtn_Cross_Click", none, none, none},
        {Promo, "Game_1_Btn_Click", kDefaults.promotedGame1, none, none},
        {Promo, "Game_2_Btn_Click", kDefaults.promotedGame2, none, none},
        {Promo, "Game_3_Btn_Click", none, none, none},
        {Menu, "CrossPromoBtn", kDefaults.promotedGame1, none, none},
    };
    struct PlatformCase {
        RuntimePlatform platform;
        // A pointer to member that selects the column of Case to read, so one loop can serve the
        // three platforms.
        std::string Case::*expected;
    };
    const PlatformCase platforms[] = {
        {RuntimePlatform::Android, &Case::android},
        {RuntimePlatform::IPhonePlayer, &Case::ios},
        {RuntimePlatform::LinuxPlayer, &Case::desktop},
    };
    for (const PlatformCase& p : platforms) {
        platform.setPlatform(p.platform);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.handler) + " on " + std::string(PlatformName(p.platform)));
            Component* target[] = {privacy.get(), social.get(), rate.get(), promo.get(),
                                   menu.get()};
            // The platform keeps adding to its list of addresses and its prompt count, so each
            // case is judged by the difference from these two values.
            const std::size_t openedBefore = platform.openedUrls().size();
            const int reviewsBefore = platform.reviewRequests();
            // Shown again before each call; otherwise the panel closed by one rate handler would
            // make the next one pass without doing anything.
            ratePanel->SetActive(true);
            Call(*target[c.who], c.handler);
            const std::string& expected = c.*p.expected;
            // The addresses added by this call alone. Comparing the whole slice also catches a
            // handler that opens its address twice.
            const std::vector<std::string> opened(
                platform.openedUrls().begin() + static_cast<long>(openedBefore),
                platform.openedUrls().end());
            if (expected.empty() || expected == review) {
                EXPECT_TRUE(opened.empty());
            } else {
                EXPECT_EQ(opened, std::vector<std::string>{expected});
            }
            // RateUsBtn_Click on iOS expects no address and one prompt; on Android it expects
            // gameStorePage and no prompt; on the desktop neither.
            EXPECT_EQ(platform.reviewRequests() - reviewsBefore, expected == review ? 1 : 0);
            if (c.who == Rate) {  // both rate-panel buttons close it on every platform
                EXPECT_FALSE(Shown(ratePanel));
            }
        }
    }
}

// Three requests are made, one per platform, and the total has to be 1.
TEST_F(Links, TheReviewHookAsksForThePromptOnIosOnly) {
    for (const RuntimePlatform p :
         {RuntimePlatform::Android, RuntimePlatform::LinuxPlayer, RuntimePlatform::IPhonePlayer}) {
        platform.setPlatform(p);
        iOSReviewRequest::Request();
    }
    EXPECT_EQ(platform.reviewRequests(), 1);
}

// Each case spoils privacyPolicy in a different way and then presses a real handler. The refusal
// has to open nothing and log one line, and it must not block the other links.
TEST_F(Links, AnAddressThatIsNotListedOrNotHttpsIsRefused) {
    struct Case {
        const char* name;
        // Runs after the defaults were installed, so a case only states how it departs from them.
        std::function<void()> configure;
    };
    const Case cases[] = {
        {"changed after the allow-list was installed",
         [] {
             // Set without Install: the handler now finds an address that the installed list, made
             // from the defaults, does not hold.
             OutboundLinks links;
             links.privacyPolicy = "https://elsewhere.example/privacy";
             OutboundLinks::Set(links);
         }},
        {"plain http, installed",
         [] {
             // This case and the next do call Install after Set, which shows that being configured
             // and installed is not enough: the form of the address is checked as well.
             OutboundLinks links;
             links.privacyPolicy = "http://kestrel.example/privacy";
             OutboundLinks::Set(links);
             OutboundLinks::Install();
         }},
        {"a command in the address, installed",
         [] {
             OutboundLinks links;
             links.privacyPolicy = "https://kestrel.example/privacy; rm -rf ~";
             OutboundLinks::Set(links);
             OutboundLinks::Install();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the defaults and a matching list, so that no case inherits the address spoiled
        // by the one before.
        OutboundLinks::ResetToDefaults();
        OutboundLinks::Install();
        c.configure();
        Debug::ClearCaptured();
        const std::size_t before = platform.openedUrls().size();
        Call(*privacy, "ShowPrivacyClicked");
        EXPECT_EQ(platform.openedUrls().size(), before);
        EXPECT_EQ(Debug::CountContaining("refused to open"), 1u);
        // The listed addresses still open.
        Call(*social, "WebsiteBtn_Click");
        // An assertion that stops the test, since back() on an empty list would be undefined.
        ASSERT_EQ(platform.openedUrls().size(), before + 1);
        EXPECT_EQ(platform.openedUrls().back(), kDefaults.website);
    }
}

// Two results are kept apart: whether the text could be used at all, and which entries were taken
// from it. A refused entry leaves its default in place and does not make the load fail.
TEST(OutboundLinksTest, ConfigurationReplacesOnlyValidHttpsAddresses) {
    struct Case {
        const char* name;
        const char* json;
        // The expected return of LoadText. It is false only for the rows that are not a JSON
        // object; the plain http row returns true although its one entry is refused.
        bool usable;
        std::string privacy;  // privacyPolicy afterwards
        const char* logged;   // a line containing this, or ""
    };
    const Case cases[] = {
        {"a listed https address", R"({"privacyPolicy": "https://kestrel.example/p2"})", true,
         "https://kestrel.example/p2", ""},
        {"plain http", R"({"privacyPolicy": "http://kestrel.example/p2"})", true,
         kDefaults.privacyPolicy, "refused"},
        {"not a string", R"({"privacyPolicy": 42})", true, kDefaults.privacyPolicy, "refused"},
        {"an unknown key", R"({"privacy": "https://kestrel.example/p2"})", true,
         kDefaults.privacyPolicy, "unknown key"},
        {"not JSON", "privacyPolicy = https://kestrel.example/p2", false, kDefaults.privacyPolicy,
         "not a JSON object"},
        {"a JSON list", R"(["https://kestrel.example/p2"])", false, kDefaults.privacyPolicy,
         "not a JSON object"},
    };
    kestrel::Debug::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row really replaces privacyPolicy. Without this reset the later rows, which
        // expect the default, would still find the p2 address.
        OutboundLinks::ResetToDefaults();
        kestrel::Debug::ClearCaptured();
        EXPECT_EQ(OutboundLinks::LoadText(c.json), c.usable);
        EXPECT_EQ(OutboundLinks::Current().privacyPolicy, c.privacy);
        // None of the rows names website, so loading must leave it alone.
        EXPECT_EQ(OutboundLinks::Current().website, kDefaults.website);
        if (*c.logged) {
            EXPECT_EQ(kestrel::Debug::CountContaining(c.logged), 1u);
        } else {
            EXPECT_EQ(kestrel::Debug::CountContaining("[links]"), 0u);
        }
    }
    // The configuration is shared by the whole process, so it is put back for whichever test runs
    // next.
    OutboundLinks::ResetToDefaults();
}

TEST(OutboundLinksTest, TheShippedFileListsEveryAddressAsHttpsOfTheMaker) {
    // Built from the source directory given at compile time, so the test does not depend on where
    // it is started.
    const std::filesystem::path file =
        std::filesystem::path(KESTREL_SOURCE_DIR) / "data/links.json";
    kestrel::Debug::SetEcho(false);
    kestrel::Debug::ClearCaptured();
    OutboundLinks::ResetToDefaults();
    // Has to stop here on failure: the loop below would otherwise examine the built-in defaults
    // and say nothing about the file.
    ASSERT_TRUE(OutboundLinks::LoadFile(file));
    // Refused entries and unknown keys leave a log line, so silence means that each entry was
    // accepted.
    EXPECT_EQ(kestrel::Debug::CountContaining("[links]"), 0u);
    for (const std::string& url : OutboundLinks::Current().All()) {
        EXPECT_TRUE(kestrel::IsSafeHttpsAddress(url)) << url;
        EXPECT_NE(url.find("kestrel.example/"), std::string::npos) << url;
    }
    OutboundLinks::ResetToDefaults();
    EXPECT_FALSE(OutboundLinks::LoadFile(file.parent_path() / "no-such-links.json"));
}

/// The animated cross-promotion button on its own object: animator, button, image.
class CrossPromo : public MenuTestBase {
protected:
    CrossPromo() { MakeButton(); }
    // Also called after a simulated restart, when it points the four references at new objects.
    // The object is inactive while it is put together, so its first enabling is left to Visit(),
    // with both sprites already in place.
    void MakeButton() {
        GameObject* obj = Create("CrossPromoButton");
        obj->SetActive(false);
        animator = obj->AddComponent<Animator>();
        // Off at first, so that a test can see the appear animation switch it on.
        animator->SetEnabled(false);
        button = obj->AddComponent<Button>();
        image = obj->AddComponent<Image>();
        auto* promo = obj->AddComponent<CrossPromoAnimScripttt>();
        promo->GameA_Sprite = Sprite::Solid("GameA");
        promo->GameB_Sprite = Sprite::Solid("GameB");
        // Starts small, so that reaching full size at the end of the animation is a visible
        // change.
        obj->transform()->SetLocalScale(Vector3(0.2f, 0.2f, 0.2f));
        object = obj;
    }
    /// Enables the button (a menu visit) and returns the picture shown.
    std::string Visit() {
        // Switched off first, so that the next line is a real enabling even when the button was
        // already active.
        object->SetActive(false);
        object->SetActive(true);
        return image->sprite.name;
    }

    Ref<GameObject> object;
    Ref<Animator> animator;
    Ref<Button> button;
    Ref<Image> image;
};

// Each round stands for one run of the app. The picture has to alternate through the stored file,
// since the objects are thrown away between rounds.
TEST_F(CrossPromo, ShowsAThenBThenAAcrossRestarts) {
    const char* base = std::getenv("KESTREL_TEST_TMP");
    // KESTREL_TEST_TMP is used when it is set and not empty, otherwise the system's temporary
    // directory. The process id keeps test processes running at the same time apart.
    const std::filesystem::path dir =
        std::filesystem::path(base != nullptr && *base != '\0'
                                  ? base
                                  : std::filesystem::temp_directory_path().string()) /
        ("cross-promo-" + std::to_string(::getpid()));
    // Process ids are reused; a file left under the same name could make the first run start with
    // GameB.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> shown;
    for (int run = 0; run < 3; ++run) {
        // The store must be open before the visit, which reads which picture is due and records
        // the next.
        ASSERT_TRUE(PlayerPrefs::Open(dir / "progress.db"));  // the app starts
        shown.push_back(Visit());
        Step();                // the frame's writes reach the file
        PlayerPrefs::Close();  // quit
        // Nothing in memory survives the restart: the world is emptied and a new button is built,
        // so GameB in the second run can only come from the file.
        world.Clear();
        MakeButton();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"GameA", "GameB", "GameA"}));
    // The last round left the store closed. An in-memory one takes its place before the directory
    // is removed.
    PlayerPrefs::OpenInMemory();
    std::filesystem::remove_all(dir);
}

// The second enabling changes the picture from GameA to GameB and must also replace the action. If
// listeners piled up, one press would open both games.
TEST_F(CrossPromo, OnePressOpensOnlyThePicturedGame) {
    EXPECT_EQ(Visit(), "GameA");
    EXPECT_EQ(Visit(), "GameB");  // enabled twice in one visit
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{kDefaults.promotedGameB});
    EXPECT_EQ(button->onClick.listenerCount(), 1);
}

// 5 selects neither game, so the button keeps its authored sprite, gets no listener and leaves the
// stored value as it was.
TEST_F(CrossPromo, AnOtherStoredValueKeepsPictureAndAction) {
    PlayerPrefs::SetInt("CrossPromoDB", 5);
    image->sprite = Sprite::Solid("AsAuthored");
    EXPECT_EQ(Visit(), "AsAuthored");
    EXPECT_EQ(button->onClick.listenerCount(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CrossPromoDB"), 5);
}

TEST_F(CrossPromo, TheAppearAnimationPlaysForAThirdOfASecondAndLeavesFullSize) {
    Debug::ClearCaptured();
    Visit();
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(Debug::CountExact("anim calll"), 1u);
    // The end is bracketed: the animator still runs after 0.28 s and is off after 0.28 + 0.04 =
    // 0.32 s, with the scale grown from 0.2 to 1.
    StepSeconds(0.28f);
    EXPECT_TRUE(animator->enabled());
    StepSeconds(0.04f);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(Debug::CountExact("anim calll222"), 1u);
    EXPECT_EQ(object->transform()->localScale(), Vector3(1.0f, 1.0f, 1.0f));
}

}  // namespace
}  // namespace menu_test
