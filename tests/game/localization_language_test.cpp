// Languages: the first-run default, the selector, the label behaviours and the menu's texts.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/localization/ChnageButtonSprite.h"
#include "game/localization/GameLanguage.h"
#include "game/localization/LanguageChanger.h"
#include "game/localization/LanguageLabel.h"
#include "game/localization/LanguageLabelCustom.h"
#include "game/localization/LanguageObjects.h"
#include "game/localization/MenuStrings.h"
#include "game/localization/MsgScript.h"
#include "game/mission/PlayerPrefManager.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// The seven strings of a test label, one per language index.
const char* const kTexts[7] = {"Play", "开始", "Spielen", "Jugar", "Jouer", "खेलें", "プレイ"};

// Each case opens an empty store, so the first load counts as a first run: the menu turns the
// device language into an index, stores it and sets SetDefaultLangDB to 1. That marker keeps the
// second load from doing it again.
TEST_F(MenuTestBase, FirstRunTakesTheDeviceLanguageOnce) {
    struct Case {
        const char* locale;  // as the OS reports it; "" = none set
        int language;
    };
    // The index is the place in kTexts. Hindi has one, 5, but a Hindi device still starts in
    // English, as do languages without an index and a missing locale. For Chinese, region and
    // script make no difference.
    const Case cases[] = {
        {"de_DE.UTF-8", 2}, {"zh-Hant-TW", 1}, {"zh_CN.UTF-8", 1}, {"zh", 1},          {"es_MX", 3},
        {"fr_CA", 4},       {"ja_JP", 6},      {"hi_IN", 0},       {"ko_KR.UTF-8", 0}, {"en_GB", 0},
        {"pt_BR", 0},       {"", 0},           {"C", 0},
    };
    // A label placed before the menu: its first frame already sees the new default, since the
    // menu applies it when it is created.
    Text* label = nullptr;
    // This function runs again on each load, and `label` is captured by reference so that it
    // points to the label of the newest scene.
    SceneManager::Register(1, "Menu", [&](World& w) {
        GameObject* labelObj = w.CreateGameObject("Label");
        label = labelObj->AddComponent<Text>();
        MenuStrings::Fill(*labelObj->AddComponent<LanguageLabel>(),
                          LabelTexts{kTexts[0], kTexts[1], kTexts[2], kTexts[3], kTexts[4],
                                     kTexts[5], kTexts[6]});
        w.CreateGameObject("Menu")->AddComponent<MenuZZ>();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("locale \"") + c.locale + "\"");
        PlayerPrefs::OpenInMemory();
        const SystemLanguage device = SystemLanguageFromLocale(c.locale);
        platform.setSystemLanguage(device);
        SceneManager::LoadScene(1);
        Step();
        EXPECT_EQ(PlayerPrefManager::GetLangauge(), c.language);
        EXPECT_EQ(PlayerPrefs::GetInt("SetDefaultLangDB"), 1);
        EXPECT_EQ(MenuZZ::SL, device);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, kTexts[c.language]);
        // A later change of the device language has no effect.
        platform.setSystemLanguage(SystemLanguage::Japanese);
        // Japanese would store 6, so a second run of the default would show in all cases but the
        // Japanese one.
        SceneManager::LoadScene(1);
        Step();
        EXPECT_EQ(PlayerPrefManager::GetLangauge(), c.language);
    }
}

TEST_F(MenuTestBase, AnyNonZeroMarkerKeepsTheLanguageChosenBefore) {
    SceneManager::Register(1, "Menu",
                           [](World& w) { w.CreateGameObject("Menu")->AddComponent<MenuZZ>(); });
    platform.setSystemLanguage(SystemLanguage::German);
    for (const int marker : {1, 2, -1}) {
        SCOPED_TRACE("SetDefaultLangDB " + std::to_string(marker));
        PlayerPrefs::OpenInMemory();
        // SL is static and may hold a value from an earlier test. With Unknown put in first, the
        // last check shows whether the menu asked the device.
        MenuZZ::SL = SystemLanguage::Unknown;
        PlayerPrefs::SetInt("SetDefaultLangDB", marker);
        PlayerPrefManager::SetLanguage(GameLanguage::Hindi);
        SceneManager::LoadScene(1);
        Step();
        EXPECT_EQ(PlayerPrefManager::GetLangauge(), GameLanguage::Hindi);
        EXPECT_EQ(PlayerPrefs::GetInt("SetDefaultLangDB"), marker);
        EXPECT_EQ(MenuZZ::SL, SystemLanguage::Unknown);  // the device is not asked
    }
}

class Selector : public MenuTestBase {
protected:
    // Builds the selector anew over the given stored language. The value is stored before Step
    // because the selector takes it up in its first frame. The names begin hidden, so one that is
    // visible afterwards was shown by the selector.
    void StartSelector(int stored) {
        world.Clear();
        PlayerPrefManager::SetLanguage(stored);
        GameObject* obj = Create("LanguageSelector");
        changer = obj->AddComponent<LanguageChanger>();
        next = Create("Next")->AddComponent<Button>();
        prev = Create("Prev")->AddComponent<Button>();
        changer->nextBtn = next;
        changer->prevBtn = prev;
        names.clear();
        for (int l = 0; l < 7; ++l) {
            GameObject* name = Create("Lang" + std::to_string(l));
            name->SetActive(false);
            changer->langs.emplace_back(name);
            // The selector and the test hold the same objects in the same order, so a position in
            // `names` is the language index.
            names.emplace_back(name);
        }
        Step();
    }
    /// The indices of the language names shown.
    std::vector<int> NamesShown() const {
        std::vector<int> out;
        for (std::size_t l = 0; l < names.size(); ++l) {
            if (Shown(names[l]))
                out.push_back(static_cast<int>(l));
        }
        return out;
    }

    Ref<LanguageChanger> changer;
    Ref<Button> next, prev;
    std::vector<Ref<GameObject>> names;
};

TEST_F(Selector, StartsOnTheStoredLanguageWithTheEndButtonsDisabled) {
    struct Case {
        int stored;
        std::vector<int> shown;
        bool prevOn, nextOn;
    };
    // A button is switched off only at an exact end, 0 or 6. A stored 9 is not pulled into range:
    // it stays in `i`, matches no name and leaves both buttons on.
    const Case cases[] = {
        {0, {0}, false, true},
        {3, {3}, true, true},
        {6, {6}, true, false},
        {9, {}, true, true},  // no such language: no name shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // Set to true first so that the check below shows the start itself clearing it.
        LanguageChanger::isCheck = true;
        StartSelector(c.stored);
        EXPECT_FALSE(LanguageChanger::isCheck);
        EXPECT_EQ(LanguageChanger::i, c.stored);
        EXPECT_EQ(NamesShown(), c.shown);
        EXPECT_EQ(prev->interactable(), c.prevOn);
        EXPECT_EQ(next->interactable(), c.nextOn);
    }
}

// A step must store the language, swap the name, update the buttons and set isCheck within the
// call itself, as no frame runs before the checks. isCheck is what makes the labels follow the
// change.
TEST_F(Selector, StepsStoreAtOnceAndStopAtTheEnds) {
    StartSelector(5);
    Call(*changer, "NextLang");
    EXPECT_EQ(PlayerPrefManager::GetLangauge(), 6);
    EXPECT_EQ(NamesShown(), std::vector<int>{6});
    EXPECT_FALSE(next->interactable());
    EXPECT_TRUE(prev->interactable());
    EXPECT_TRUE(LanguageChanger::isCheck);
    Call(*changer, "NextLang");  // at the end: stays
    EXPECT_EQ(LanguageChanger::i, 6);
    EXPECT_EQ(PlayerPrefManager::GetLangauge(), 6);

    StartSelector(1);
    Call(*changer, "PeviousLang");
    EXPECT_EQ(PlayerPrefManager::GetLangauge(), 0);
    EXPECT_EQ(NamesShown(), std::vector<int>{0});
    EXPECT_FALSE(prev->interactable());
    EXPECT_TRUE(next->interactable());
    Call(*changer, "PeviousLang");
    EXPECT_EQ(LanguageChanger::i, 0);
    EXPECT_EQ(PlayerPrefManager::GetLangauge(), 0);
}

class Labels : public MenuTestBase {
protected:
    // The authored text and font match none of the label's own, so a test can tell a label that
    // was left alone from one that was set. Eng_Font keeps its default unless asked for, which
    // tests the fallback.
    Text* MakeLabel(bool withEngFont) {
        GameObject* obj = Create("Label");
        Text* text = obj->AddComponent<Text>();
        text->text = "as authored";
        text->font = Font("Authored.ttf");
        auto* label = obj->AddComponent<LanguageLabel>();
        MenuStrings::Fill(*label, LabelTexts{kTexts[0], kTexts[1], kTexts[2], kTexts[3], kTexts[4],
                                             kTexts[5], kTexts[6]});
        label->ArlFont = Font("Noto.ttf");
        if (withEngFont)
            label->Eng_Font = Font("Latin.ttf");
        return text;
    }
};

TEST_F(Labels, LanguageLabelShowsTheStoredLanguageInItsFont) {
    struct Case {
        int language;
        bool withEngFont;
        std::string text, font;
    };
    // Eng_Font counts for language 0 alone, and ArlFont takes its place when it is not set.
    // Languages 1 to 6 use ArlFont even if Eng_Font is there. An index outside 0 to 6 changes
    // neither text nor font.
    const Case cases[] = {
        {0, true, kTexts[0], "Latin.ttf"},        {0, false, kTexts[0], "Noto.ttf"},
        {1, true, kTexts[1], "Noto.ttf"},         {2, true, kTexts[2], "Noto.ttf"},
        {3, false, kTexts[3], "Noto.ttf"},        {4, true, kTexts[4], "Noto.ttf"},
        {5, true, kTexts[5], "Noto.ttf"},         {6, false, kTexts[6], "Noto.ttf"},
        {7, true, "as authored", "Authored.ttf"}, {-1, true, "as authored", "Authored.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language) +
                     (c.withEngFont ? " with Eng_Font" : " without Eng_Font"));
        world.Clear();
        PlayerPrefManager::SetLanguage(c.language);
        Text* text = MakeLabel(c.withEngFont);
        Step();  // the label's first frame
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->font.name, c.font);
    }
}

TEST_F(Labels, LanguageLabelFollowsTheSelectorOnlyWhileTheLanguageIsBeingChanged) {
    Text* text = MakeLabel(true);
    Step();
    EXPECT_EQ(text->text, kTexts[0]);
    // Storing a language is not enough for a label that has had its first frame: with isCheck
    // false it keeps the text it has.
    PlayerPrefManager::SetLanguage(2);
    Step();
    EXPECT_EQ(text->text, kTexts[0]);  // no change under way
    // Does by hand what a press on the selector does. While the flag is true the label takes up
    // the stored language each frame, so the change to 6 below needs no further signal.
    LanguageChanger::isCheck = true;
    Step();
    EXPECT_EQ(text->text, kTexts[2]);
    PlayerPrefManager::SetLanguage(6);
    Step();
    EXPECT_EQ(text->text, kTexts[6]);
    // A selector starting (the next visit to the options) ends the following.
    Create("LanguageSelector")->AddComponent<LanguageChanger>();
    Step();
    EXPECT_FALSE(LanguageChanger::isCheck);
    // With the flag cleared by the new selector, the stored 3 must not reach the label, which
    // keeps the text of 6.
    PlayerPrefManager::SetLanguage(3);
    Step();
    EXPECT_EQ(text->text, kTexts[6]);
}

TEST_F(Labels, LanguageLabelCustomUsesTheBuiltInFontForOtherLanguagesWheneverEnabled) {
    struct Case {
        int language;
        std::string text, font;
    };
    // Unlike with LanguageLabel, an index outside the range falls back to English here, and only
    // languages 1 to 6 touch the font.
    const Case cases[] = {
        {2, kTexts[2], std::string(Font::kBuiltinName)},
        {5, kTexts[5], std::string(Font::kBuiltinName)},
        {0, kTexts[0], "Authored.ttf"},
        {8, kTexts[0], "Authored.ttf"},  // outside 1–6: English, font unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        world.Clear();
        PlayerPrefManager::SetLanguage(c.language);
        GameObject* obj = Create("CustomLabel");
        // The object stays inactive until its fields are filled, because the label reads them when
        // it is enabled. Added to an active object, it would be enabled before it had its texts.
        obj->SetActive(false);
        Text* text = obj->AddComponent<Text>();
        text->font = Font("Authored.ttf");
        auto* label = obj->AddComponent<LanguageLabelCustom>();
        MenuStrings::Fill(*label, LabelTexts{kTexts[0], kTexts[1], kTexts[2], kTexts[3], kTexts[4],
                                             kTexts[5], kTexts[6]});
        obj->SetActive(true);  // first enabling
        // No Step comes before these checks: the text must be in place as soon as SetActive
        // returns.
        EXPECT_EQ(text->text, c.text);
        EXPECT_EQ(text->font.name, c.font);
        // A later enabling applies the language again; between enablings nothing changes.
        text->text = "changed";
        Step();
        EXPECT_EQ(text->text, "changed");
        obj->SetActive(false);
        obj->SetActive(true);
        EXPECT_EQ(text->text, c.text);
    }
}

TEST_F(MenuTestBase, TwoVariantBehavioursShowEnglishUnlessLanguageSetIsNonZero) {
    GameObject* english = Create("EnglishObject");
    GameObject* chinese = Create("ChineseObject");
    auto* objects = Create("Objects")->AddComponent<LanguageObjects>();
    objects->English_Object = english;
    objects->Chinese_Object = chinese;
    english->SetActive(false);
    auto* msg = Create("Msg")->AddComponent<MsgScript>();
    msg->English_Msg = "Well done!";
    msg->Chinese_Msg = "干得好！";
    msg->UILabel = Create("MsgLabel")->AddComponent<Text>();
    GameObject* buttonObj = Create("Button");
    Image* image = buttonObj->AddComponent<Image>();
    auto* sprite = buttonObj->AddComponent<ChnageButtonSprite>();
    sprite->English_Image = Sprite::Solid("EnglishPicture");
    sprite->Chinese_Image = Sprite::Solid("ChinesePicture");

    // Language 1 is Chinese for the labels, yet the first case below expects English, because
    // these three behaviours go by LanguageSet.
    PlayerPrefManager::SetLanguage(1);  // the two variants do not follow "Language"
    struct Case {
        int languageSet;  // -1: absent
        bool chinese;
    };
    // The absent case has to come first, since a key once written stays for the later cases. The 7
    // shows that not just 1 selects Chinese.
    for (const Case c : {Case{-1, false}, Case{1, true}, Case{0, false}, Case{7, true}}) {
        SCOPED_TRACE("LanguageSet " + std::to_string(c.languageSet));
        if (c.languageSet >= 0)
            PlayerPrefs::SetInt("LanguageSet", c.languageSet);
        // Each of the two frames begins with the English object in the wrong state and the message
        // empty, so a behaviour that acted in its first frame only would fail in the second.
        for (int frame = 0; frame < 2; ++frame) {
            // Whatever else changed them, each frame puts the variant back.
            english->SetActive(c.chinese);
            msg->UILabel->text.clear();
            Step();
            EXPECT_EQ(english->activeSelf(), !c.chinese);
            EXPECT_EQ(chinese->activeSelf(), c.chinese);
            EXPECT_EQ(msg->UILabel->text, c.chinese ? "干得好！" : "Well done!");
            EXPECT_EQ(image->sprite.name, c.chinese ? "ChinesePicture" : "EnglishPicture");
        }
    }
}

TEST(MenuStringsTest, EveryMenuLabelHasSevenTextsAndAUniqueKey) {
    std::set<std::string_view> keys;
    for (const MenuLabel& label : MenuStrings::All()) {
        SCOPED_TRACE(std::string(label.key));
        EXPECT_TRUE(keys.insert(label.key).second) << "duplicate key";
        for (int l = 0; l < GameLanguage::Count; ++l)
            EXPECT_FALSE(label.texts.In(l).empty()) << "language " << l;
        // A number placeholder appears in every language or in none.
        const bool placeholder = label.texts.english.find("{n}") != std::string_view::npos;
        // English is the measure: if it has {n}, a translation without it would lose the number,
        // and if it has none, a {n} elsewhere has no counterpart.
        for (int l = 0; l < GameLanguage::Count; ++l)
            EXPECT_EQ(label.texts.In(l).find("{n}") != std::string_view::npos, placeholder) << l;
    }
    EXPECT_NE(MenuStrings::Find("daily_reward"), nullptr);
    EXPECT_EQ(MenuStrings::Find("no such label"), nullptr);
    EXPECT_EQ(MenuStrings::LanguageNames().In(GameLanguage::German), "Deutsch");
    // An index outside the range gives the English entry, not an empty text.
    EXPECT_EQ(MenuStrings::LanguageNames().In(42), "English");
}

TEST(MenuStringsTest, FillPutsEachLanguageInItsOwnField) {
    const LabelTexts texts{kTexts[0], kTexts[1], kTexts[2], kTexts[3],
                           kTexts[4], kTexts[5], kTexts[6]};
    // This label belongs to no game object, which is enough here because only its text fields are
    // read back.
    LanguageLabel label;
    MenuStrings::Fill(label, texts);
    // The two label classes name some fields differently, such as HindiText and IndianText. Both
    // lists are put in index order, and since the seven strings all differ, two swapped fields
    // would show.
    const std::vector<std::string> got = {label.EnglishText,   label.ChineseText, label.GermanText,
                                          label.SpaininshText, label.FrenchText,  label.HindiText,
                                          label.JapeneseText};
    LanguageLabelCustom custom;
    MenuStrings::Fill(custom, texts);
    const std::vector<std::string> gotCustom = {
        custom.EnglishText, custom.ChineseText, custom.GermanText,  custom.SpainishText,
        custom.FrenchText,  custom.IndianText,  custom.JapaneseText};
    const std::vector<std::string> expected(std::begin(kTexts), std::end(kTexts));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(gotCustom, expected);
}

}  // namespace
}  // namespace menu_test
