// Options: sound and vibration toggles, the control choice and its highlight, graphics quality.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mission/PlayerPrefManager.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// Drives the menu's options panel through its buttons and handlers and checks the stored
// preferences, the image rows and the audio log. A test opens the panel with EnterOptions, puts
// known values in the preferences, presses a button or calls a handler by name, and reads the
// results. The image rows are turned into lists of sprite names, so one comparison covers the
// chosen image and its neighbours together. Values that a component reads in its first frame, such
// as memory size and platform, have to be set before the panel is opened.
class Options : public MenuFixture {
protected:
    /// The menu with its options panel open.
    void EnterOptions() {
        EnterMenu();
        scene.Option->SetActive(true);
        // The panel has only just been activated, so this frame lets its components run once
        // before a test acts on them.
        Step();
    }
    std::vector<std::string> SchemeSprites() const {
        std::vector<std::string> out;
        for (const Ref<Image>& img : scene.schemeImages)
            out.push_back(img->sprite.name);
        return out;
    }
    std::vector<std::string> QualitySprites() const {
        std::vector<std::string> out;
        for (const Ref<Image>& img : scene.qualityImages)
            out.push_back(img->sprite.name);
        return out;
    }
    /// The names a highlight of `chosen` among `count` images gives.
    static std::vector<std::string> Highlighted(int chosen, int count) {
        // Highlighted(3, 5) gives kChosen at index 3 and kNotChosen at the other four. An index
        // outside the row gives kNotChosen throughout, which is not the untouched state; tests
        // compare with kAsAuthored for that.
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(i == chosen ? kChosen.name : kNotChosen.name);
        return out;
    }
};

TEST_F(Options, SoundAndVibrationButtonsToggleFlushAndClickOnlyWhenSoundEndsOn) {
    struct Case {
        const char* button;  // "sound" or "vibration"
        const char* sound;   // "Sound Status" before the press
        const char* vibration;
        const char* soundAfter;
        const char* vibrationAfter;
        int clicks;
    };
    // The click follows the sound value after the press, not the value that was toggled: with
    // sound "True", a vibration press clicks whether vibration goes on or off. Values other than
    // "True" and "False" are kept, yet the last row still clicks because sound is on.
    const Case cases[] = {
        {"sound", "True", "True", "False", "True", 0},   // switching off is silent
        {"sound", "False", "True", "True", "True", 1},   // switching on clicks
        {"sound", "maybe", "True", "maybe", "True", 0},  // another value stays
        {"vibration", "True", "True", "True", "False", 1},
        {"vibration", "True", "False", "True", "True", 1},
        {"vibration", "False", "True", "False", "False", 0},  // sound off: no click
        {"vibration", "True", "", "True", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with sound \"" + c.sound + "\", vibration \"" +
                     c.vibration + "\"");
        EnterOptions();
        PlayerPrefs::SetString("Sound Status", c.sound);
        PlayerPrefs::SetString("Vibration", c.vibration);
        // Commits the setup writes first, so that the dirty checks below tell about the writes of
        // the press and not about these.
        PlayerPrefs::CommitFrame();
        AudioLog::Clear();
        Press(std::string(c.button) == "sound" ? scene.SoundBtn : scene.VibrationBtn);
        EXPECT_EQ(PlayerPrefs::GetString("Sound Status"), c.soundAfter);
        EXPECT_EQ(PlayerPrefs::GetString("Vibration"), c.vibrationAfter);
        EXPECT_FALSE(PlayerPrefs::Store().IsDirty("Sound Status"));  // flushed at once
        EXPECT_FALSE(PlayerPrefs::Store().IsDirty("Vibration"));
        EXPECT_EQ(Clicks(), c.clicks);
        // Stored values are checked right after the press, but the display is compared after one
        // more frame.
        Step();
        ExpectPreferenceDisplay(c.soundAfter, c.vibrationAfter);
    }
}

TEST_F(Options, SchemeHandlersStoreTheirCodeAndClick) {
    struct Case {
        const char* handler;
        int code;
    };
    const Case cases[] = {
        {"SelSteeringControls", 0}, {"SelTouchControls", 1},    {"SelTiltControls", 2},
        {"SelJoyStickControls", 3}, {"SelKeyboardControls", 4},
    };
    EnterOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // 9 is none of the five codes, so a handler that stored nothing would fail in each row,
        // including the row whose code is 0.
        PlayerPrefs::SetInt("ControlSelect", 9);
        // Cleared for each row, because one click is expected per handler and the log would
        // otherwise add up.
        AudioLog::Clear();
        Call(*scene.menu, c.handler);
        EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), c.code);
        EXPECT_EQ(Clicks(), 1);
    }
}

TEST_F(Options, SettingsClickHighlightsTheStoredSchemeAndQuality) {
    struct Case {
        int control, quality;
        int schemeShown, qualityShown;  // -1: the images stay as authored
    };
    // Schemes run from 0 to 4 and qualities from 0 to 2, so 9 and 3 lie past the ends and -1
    // before them. The last two rows follow rows that moved the highlight, so they also need
    // EnterOptions to bring back the authored images.
    const Case cases[] = {
        {0, 0, 0, 0}, {3, 1, 3, 1}, {4, 2, 4, 2}, {9, 3, -1, -1}, {-1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ControlSelect " + std::to_string(c.control) + ", Quality " +
                     std::to_string(c.quality));
        EnterOptions();
        PlayerPrefs::SetInt("ControlSelect", c.control);
        PlayerPrefs::SetInt("Quality", c.quality);
        Call(*scene.settings, "Settings_Click");
        EXPECT_EQ(SchemeSprites(), c.schemeShown < 0 ? std::vector<std::string>(5, kAsAuthored.name)
                                                     : Highlighted(c.schemeShown, 5));
        EXPECT_EQ(QualitySprites(), c.qualityShown < 0
                                        ? std::vector<std::string>(3, kAsAuthored.name)
                                        : Highlighted(c.qualityShown, 3));
    }
}

TEST_F(Options, SettingControlsSelMovesTheHighlightOnly) {
    EnterOptions();
    // The stored scheme differs from the argument on purpose: image 3 must light up from the
    // argument while the preference stays 1. The later call with 7 is past the five images and
    // leaves the highlight on 3.
    PlayerPrefs::SetInt("ControlSelect", 1);
    Call(*scene.settings, "SettingControlsSel", 3);
    EXPECT_EQ(SchemeSprites(), Highlighted(3, 5));
    Call(*scene.settings, "SettingControlsSel", 7);
    EXPECT_EQ(SchemeSprites(), Highlighted(3, 5));
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 1);
}

TEST_F(Options, QualityChoicesStoreAndHighlightZeroToTwoOnly) {
    struct Case {
        int index;
        bool chosen;
    };
    for (const Case c :
         {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false}, Case{-1, false}}) {
        SCOPED_TRACE("quality " + std::to_string(c.index));
        EnterOptions();
        // 7 is not a valid choice, so reading it back for 3 and -1 proves that a refused index
        // stores nothing.
        PlayerPrefs::SetInt("Quality", 7);
        // 4 matches no index in the table, so applying a choice to the engine would show up in the
        // last check.
        QualitySettings::SetQualityLevel(4);
        Call(*scene.settings, "QualitySettingsSelector", c.index);
        EXPECT_EQ(PlayerPrefManager::GetGraphicsQuality(), c.chosen ? c.index : 7);
        EXPECT_EQ(QualitySprites(), c.chosen ? Highlighted(c.index, 3)
                                             : std::vector<std::string>(3, kAsAuthored.name));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);  // the engine's level is not applied
    }
}

TEST_F(Options, StartUpQualityFollowsTheDevicesMemory) {
    struct Case {
        int memoryMb;
        int level;
    };
    // The step lies at 2000 MB: 1999 gives level 0, while 2000 and 3000 both give 2. A reported
    // size of 0 falls on the low side.
    for (const Case c : {Case{1999, 0}, Case{2000, 2}, Case{3000, 2}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.memoryMb) + " MB");
        platform.setSystemMemorySize(c.memoryMb);
        // Neither expected level is 5, so a row passes only if start-up really sets the level.
        QualitySettings::SetQualityLevel(5);
        PlayerPrefs::SetInt("Quality", 1);
        EnterOptions();  // the settings controller's first frame
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(PlayerPrefManager::GetGraphicsQuality(), 1);  // not consulted, not changed
    }
}

TEST_F(Options, KeyboardChoiceIsOfferedOnDesktopsOnly) {
    struct Case {
        RuntimePlatform platform;
        bool offered;
    };
    for (const Case c :
         {Case{RuntimePlatform::LinuxPlayer, true}, Case{RuntimePlatform::WindowsEditor, true},
          Case{RuntimePlatform::Android, false}, Case{RuntimePlatform::IPhonePlayer, false}}) {
        SCOPED_TRACE(std::string(PlatformName(c.platform)));
        // Set before the menu is entered, so that the panel's first frame already sees this
        // platform.
        platform.setPlatform(c.platform);
        EnterOptions();
        EXPECT_EQ(Shown(scene.KeyboardChoice), c.offered);
    }
}

}  // namespace
}  // namespace menu_test
