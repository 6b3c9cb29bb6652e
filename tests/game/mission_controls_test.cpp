// Driving control schemes: the pause dialogue's chooser (MyGameManager), the first-run panel
// (ControlsInStart), the platform set-up and the truck models.

#include <string>

#include "support/mission_fixture.h"

namespace kestrel::testing {
namespace {

using MissionControls = MissionFixture;

// Both chooser tests read the same row. Where stored is false, type and controller repeat the
// preset values, so the checks after the call show that an unknown code changed neither of them.
struct SchemeRow {
    int code;
    bool stored;  // "ControlSelect" becomes the code
    ControllerType type;
    MobileController controller;
};

// The package is preset to keyboard / touch screen so that "left as it was" shows.
constexpr ControllerType kPresetType = ControllerType::Keyboard;
constexpr MobileController kPresetController = MobileController::TouchScreen;

// Codes 0 to 3 select a mobile controller. Code 4 switches only the type, so its row expects the
// controller to stay at the preset. Code 9 stands for a code outside the scheme range. Row 1
// expects the preset controller as well, so there it is the change of type from Keyboard to Mobile
// that shows the call took effect.
const SchemeRow kSchemeRows[] = {
    {0, true, ControllerType::Mobile, MobileController::SteeringWheel},
    {1, true, ControllerType::Mobile, MobileController::TouchScreen},
    {2, true, ControllerType::Mobile, MobileController::Gyro},
    {3, true, ControllerType::Mobile, MobileController::Joystick},
    {4, true, ControllerType::Keyboard, kPresetController},
    {9, false, kPresetType, kPresetController},
};

// The position in the array is the control code, so callers must pass the images in the order
// wheel, arrows, tilt, joystick, keyboard. With code 3, image 3 must be kChosen and images 0, 1, 2
// and 4 kNotChosen. With a code outside 0 to 4, such as 9, all five must still have the look the
// scene gave them.
void ExpectHighlight(const std::array<Ref<Image>, 5>& images, int code) {
    for (int c = 0; c < 5; ++c) {
        const Sprite& expected = code < 0 || code > 4 ? kSceneLook
                                 : c == code          ? kChosen
                                                      : kNotChosen;
        EXPECT_EQ(images[c]->sprite, expected) << "image " << c;
    }
}

// Running both choosers over one table holds them to the same storing, highlighting and
// configuring. The treatment of the mobile buttons is where their expectations part.
class ChooserCodes : public MissionFixture, public ::testing::WithParamInterface<SchemeRow> {};

TEST_P(ChooserCodes, MyGameManagerStoresHighlightsAndConfigures) {
    const SchemeRow& row = GetParam();
    platform.setPlatform(RuntimePlatform::Android);
    PlayerPrefs::SetInt("ControlSelect", 9);  // nothing highlighted or configured at start
    MissionSceneOptions o;
    o.mobileButtons = true;
    StartMission(5, o);
    // Starting on Android already enables the buttons and sets the type to Mobile. They are
    // therefore put back after StartMission, not before it, so that whatever differs at the end
    // was done by SetControls.
    scene.mobileButtons->SetEnabled(false);
    VehicleSettings::Get().controllerType = kPresetType;
    VehicleSettings::Get().mobileController = kPresetController;

    // The call goes through the method's name, as a button's would. ASSERT ends the test if it
    // does not go through, because the checks below would then only be reading the preset state.
    ASSERT_TRUE(CallMethod(*scene.my, "SetControls", MethodArg{row.code}));

    // A rejected code must leave the 9 that was written before the mission started.
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), row.stored ? row.code : 9);
    ExpectHighlight({scene.my->steering, scene.my->arrow, scene.my->tilt, scene.my->joyStick,
                     scene.my->Keyboard},
                    row.code);
    EXPECT_EQ(VehicleSettings::Get().controllerType, row.type);
    EXPECT_EQ(VehicleSettings::Get().mobileController, row.controller);
    // Codes 0 to 3 need the on-screen buttons and switch them on. Codes 4 and 9 must leave them
    // off, as they were set above.
    EXPECT_EQ(scene.mobileButtons->enabled(), row.code >= 0 && row.code <= 3);
}

TEST_P(ChooserCodes, ControlsInStartStoresHighlightsAndConfiguresWithoutTheMobileButtons) {
    const SchemeRow& row = GetParam();
    platform.setPlatform(RuntimePlatform::Android);
    PlayerPrefs::SetInt("ControlSelect", 9);
    MissionSceneOptions o;
    // The buttons are put in the scene although this chooser must not touch them. Without them the
    // last check would have no component to look at.
    o.mobileButtons = true;
    o.controlsPanel = true;
    StartMission(5, o);
    scene.mobileButtons->SetEnabled(false);
    VehicleSettings::Get().controllerType = kPresetType;
    VehicleSettings::Get().mobileController = kPresetController;

    ASSERT_TRUE(CallMethod(*scene.controlsInStart, "SetControls", MethodArg{row.code}));

    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), row.stored ? row.code : 9);
    const ControlsInStart& c = *scene.controlsInStart;
    ExpectHighlight({c.steering, c.arrow, c.tilt, c.joyStick, c.Keyboard}, row.code);
    EXPECT_EQ(VehicleSettings::Get().controllerType, row.type);
    EXPECT_EQ(VehicleSettings::Get().mobileController, row.controller);
    // This holds for codes 0 to 3 too, where the chooser of MyGameManager does enable the buttons.
    EXPECT_FALSE(scene.mobileButtons->enabled());
}

INSTANTIATE_TEST_SUITE_P(Codes, ChooserCodes, ::testing::ValuesIn(kSchemeRows));

// The code is written to the preferences before the mission starts, so unlike SchemeRow this needs
// no flag for whether it gets stored.
struct FirstFrameRow {
    int code;
    ControllerType type;
    MobileController controller;
};

class StoredSchemeAtStart : public MissionFixture,
                            public ::testing::WithParamInterface<FirstFrameRow> {};

TEST_P(StoredSchemeAtStart, TheManagersFirstFrameAppliesTheStoredCode) {
    const FirstFrameRow& row = GetParam();
    platform.setPlatform(RuntimePlatform::Android);
    PlayerPrefs::SetInt("ControlSelect", row.code);
    // Only the controller is preset, since creation sets the type itself and would overwrite a
    // preset one. The preset must show through for codes 4 and 9, which pick no mobile controller.
    VehicleSettings::Get().mobileController = kPresetController;
    StartMission(5);
    EXPECT_EQ(VehicleSettings::Get().controllerType, row.type);
    EXPECT_EQ(VehicleSettings::Get().mobileController, row.controller);
    ExpectHighlight({scene.my->steering, scene.my->arrow, scene.my->tilt, scene.my->joyStick,
                     scene.my->Keyboard},
                    row.code);
    // The field takes the stored number as it is, so it holds 9 even though 9 selects no scheme
    // and highlights nothing.
    EXPECT_EQ(scene.my->control, row.code);
}

// Row 4 also fixes the order of the two steps: creation on Android sets Mobile, and the first
// frame must come later to turn that into Keyboard.
INSTANTIATE_TEST_SUITE_P(
    Codes, StoredSchemeAtStart,
    ::testing::Values(FirstFrameRow{0, ControllerType::Mobile, MobileController::SteeringWheel},
                      FirstFrameRow{1, ControllerType::Mobile, MobileController::TouchScreen},
                      FirstFrameRow{2, ControllerType::Mobile, MobileController::Gyro},
                      FirstFrameRow{3, ControllerType::Mobile, MobileController::Joystick},
                      FirstFrameRow{4, ControllerType::Keyboard, kPresetController},
                      // Set by the creation step on a phone; the stored 9 changes nothing.
                      FirstFrameRow{9, ControllerType::Mobile, kPresetController}));

// The one flag decides four expectations: both keyboard images, the controller type and, inverted,
// the mobile buttons.
struct PlatformRow {
    RuntimePlatform platform;
    bool desktop;
};

class SchemePlatforms : public MissionFixture, public ::testing::WithParamInterface<PlatformRow> {};

TEST_P(SchemePlatforms, CreationOffersTheKeyboardOnDesktopsOnly) {
    const PlatformRow& row = GetParam();
    platform.setPlatform(row.platform);
    PlayerPrefs::SetInt("ControlSelect", 9);  // the first frame then leaves the type alone
    MissionSceneOptions o;
    o.mobileButtons = true;
    o.controlsPanel = true;
    StartMission(5, o);
    EXPECT_EQ(scene.my->Keyboard->gameObject()->activeSelf(), row.desktop);
    EXPECT_EQ(scene.controlsInStart->Keyboard->gameObject()->activeSelf(), row.desktop);
    // Type and buttons can be credited to the creation step because the stored 9 keeps the first
    // frame from configuring anything. A stored 0 would give Mobile even on a desktop.
    EXPECT_EQ(VehicleSettings::Get().controllerType,
              row.desktop ? ControllerType::Keyboard : ControllerType::Mobile);
    EXPECT_EQ(scene.mobileButtons->enabled(), !row.desktop);
    // Comparing the raw pointers requires the manager to refer to this very component, not merely
    // to some component of the same type.
    EXPECT_EQ(scene.my->MobileButtonsScript.get(), scene.mobileButtons.get());
}

// The editor is expected to behave like a desktop player, so the keyboard image is visible there
// and the mobile buttons are off.
INSTANTIATE_TEST_SUITE_P(Platforms, SchemePlatforms,
                         ::testing::Values(PlatformRow{RuntimePlatform::Android, false},
                                           PlatformRow{RuntimePlatform::IPhonePlayer, false},
                                           PlatformRow{RuntimePlatform::LinuxPlayer, true},
                                           PlatformRow{RuntimePlatform::WindowsPlayer, true},
                                           PlatformRow{RuntimePlatform::OSXPlayer, true},
                                           PlatformRow{RuntimePlatform::WindowsEditor, true}));

// No "ControlSelect" is written here, and the result must equal that of code 0: the wheel
// highlighted and Mobile with SteeringWheel configured.
TEST_F(MissionControls, AFreshInstallDrivesWithTheSteeringWheel) {
    platform.setPlatform(RuntimePlatform::Android);
    StartMission(5);
    Press(scene.PauseBtn);
    EXPECT_EQ(scene.my->steering->sprite, kChosen);
    EXPECT_EQ(scene.my->tilt->sprite, kNotChosen);
    EXPECT_EQ(VehicleSettings::Get().controllerType, ControllerType::Mobile);
    EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::SteeringWheel);
}

TEST_F(MissionControls, JoystickChosenInThePauseShowsPedalsAndJoystickAfterResuming) {
    platform.setPlatform(RuntimePlatform::Android);
    StartMission(5);
    // The wheel has to be visible first, or finding it hidden at the end would prove nothing.
    ASSERT_TRUE(Shown(scene.steering));
    Press(scene.PauseBtn);
    // The pause does not settle on the frame of the press, so time is given before the scheme
    // button is used.
    StepSeconds(1.0f);
    AudioLog::Clear();
    Press(scene.SchemeBtn[3]);
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 3);
    Press(scene.ResumeBtn);
    Step(3);
    EXPECT_TRUE(Shown(scene.Gas));
    EXPECT_TRUE(Shown(scene.Brake));
    EXPECT_TRUE(Shown(scene.Handbrake));
    EXPECT_TRUE(Shown(scene.joyStick));
    // A changed code alone does not take the old scheme's controls away, as
    // SchemeSetsAreOnlyEverShownNeverHiddenByAnotherScheme shows. That the wheel is gone depends
    // on the way through the pause dialogue.
    EXPECT_FALSE(Shown(scene.steering));
    EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::Joystick);
}

TEST_F(MissionControls, TheWheelTiltAndArrowButtonsAlsoClick) {
    StartMission(5);
    Press(scene.PauseBtn);
    Step();
    for (int c : {0, 1, 2}) {
        // The log is emptied before each press so that 1 means one click from this button.
        // Otherwise the counts would add up, and the third button would see at least 3.
        AudioLog::Clear();
        Press(scene.SchemeBtn[c]);
        EXPECT_EQ(AudioLog::Count("btn_click"), 1) << c;
    }
}

TEST_F(MissionControls, KeyboardOnAPhoneHidesTheSevenControls) {
    platform.setPlatform(RuntimePlatform::Android);
    PlayerPrefs::SetInt("ControlSelect", 1);
    StartMission(5);
    ASSERT_TRUE(Shown(scene.Left));
    // The call is made directly because the keyboard image is inactive on a phone, so there is no
    // choice to press.
    scene.my->SetControls(4);
    Step();
    // The arrows were visible a moment ago, so code 4 must actively hide controls and not just
    // refrain from showing them. One frame has to be enough.
    for (const Ref<GameObject>& c : scene.Controls())
        EXPECT_FALSE(Shown(c)) << c->name;
    EXPECT_EQ(VehicleSettings::Get().controllerType, ControllerType::Keyboard);
}

// The value stored in "Truck" is an index into the scene's five models, so a valid row has the
// same number in stored and activated.
struct TruckRow {
    int buildIndex;
    int stored;
    int activated;  // -1: none
};

class TruckModels : public MissionFixture, public ::testing::WithParamInterface<TruckRow> {};

TEST_P(TruckModels, TheChosenTruckIsActivatedInTheTruckScenesOnly) {
    const TruckRow& row = GetParam();
    PlayerPrefs::SetInt("Truck", row.stored);
    StartMission(row.buildIndex);
    // For {5, 4, 4} only model 4 may be visible. With activated at -1 no t matches, so all five
    // must stay off.
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(Shown(scene.trucks[t]), t == row.activated) << "model " << t;
}

// The rows that activate a model cover the same twelve build indices as the list in
// TheMembersOfTheTruckSceneListAreExactlyThese. A new truck scene belongs in both places.
INSTANTIATE_TEST_SUITE_P(
    Scenes, TruckModels,
    ::testing::Values(TruckRow{2, 0, 0}, TruckRow{3, 2, 2}, TruckRow{5, 4, 4}, TruckRow{7, 1, 1},
                      TruckRow{10, 3, 3}, TruckRow{13, 0, 0}, TruckRow{16, 2, 2},
                      TruckRow{19, 1, 1}, TruckRow{23, 4, 4}, TruckRow{25, 3, 3},
                      TruckRow{28, 2, 2}, TruckRow{32, 1, 1},
                      // Scenes without the player's truck.
                      TruckRow{4, 2, -1}, TruckRow{6, 0, -1}, TruckRow{8, 1, -1},
                      TruckRow{31, 3, -1},
                      // A stored index outside the scene's list activates nothing.
                      TruckRow{5, 5, -1}, TruckRow{5, 7, -1}, TruckRow{5, -1, -1}));

TEST_F(MissionControls, TheMembersOfTheTruckSceneListAreExactlyThese) {
    std::vector<int> listed;
    // The range goes one past the last listed scene, 32, and starts at 0, so an extra entry at
    // either edge is noticed as well as a missing one.
    for (int b = 0; b <= 33; ++b) {
        if (MyGameManager::HasTruckModels(b))
            listed.push_back(b);
    }
    EXPECT_EQ(listed, (std::vector<int>{2, 3, 5, 7, 10, 13, 16, 19, 23, 25, 28, 32}));
}

TEST_F(MissionControls, NoModelIsDeactivated) {
    PlayerPrefs::SetInt("Truck", 1);
    RegisterMission(2);
    SceneManager::LoadScene(2);
    // Built, but not started yet: switch another model on as the scene might.
    Step();
    scene.trucks[3]->SetActive(true);
    // Start is called by hand once model 3 is on. It activates the stored model 1 and must not
    // clear the others, so two models end up visible.
    scene.my->Start();
    EXPECT_TRUE(Shown(scene.trucks[1]));
    EXPECT_TRUE(Shown(scene.trucks[3]));
}

TEST_F(MissionControls, TheFirstRunPanelShowsOnceEvenWithoutOk) {
    PlayerPrefs::SetInt("ControlSelect", 3);
    MissionSceneOptions o;
    o.controlsPanel = true;
    StartMission(5, o);
    EXPECT_TRUE(Shown(scene.controlsPanelObj));
    // The marker is written when the panel appears and not when OK is pressed, which is why the
    // restart below no longer shows it.
    EXPECT_EQ(PlayerPrefs::GetInt("cc"), 1);
    EXPECT_EQ(scene.controlsInStart->control, 3);
    // First-frame highlight: only the stored code's image changes.
    const ControlsInStart& c = *scene.controlsInStart;
    EXPECT_EQ(c.joyStick->sprite, kChosen);
    // SetControls differs here: it gives every image that was not chosen the kNotChosen look.
    for (const Ref<Image>& other : {c.steering, c.arrow, c.tilt, c.Keyboard})
        EXPECT_EQ(other->sprite, kSceneLook);

    // The restart goes through the pause dialogue with OK never pressed, so only the stored marker
    // can keep the panel hidden in the reloaded scene.
    Press(scene.PauseBtn);
    StepSeconds(1.0f);
    Press(scene.PauseRestartBtn);
    Step();
    EXPECT_FALSE(Shown(scene.controlsPanelObj));
}

TEST_F(MissionControls, ThePanelShowsOnlyWhileTheFirstRunMarkerIsExactlyZero) {
    const struct {
        int cc;
        bool shown;
    } cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    // Each pass starts a new mission, because the marker is read during the start and a later
    // change to it would not be seen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cc);
        PlayerPrefs::SetInt("cc", c.cc);
        MissionSceneOptions o;
        o.controlsPanel = true;
        StartMission(5, o);
        EXPECT_EQ(Shown(scene.controlsPanelObj), c.shown);
        // Whatever was stored, the start leaves 1 behind: 0 becomes 1, but so do 2 and -1, for
        // which the panel stayed hidden.
        EXPECT_EQ(PlayerPrefs::GetInt("cc"), 1);
    }
}

TEST_F(MissionControls, OkRunsTheWorldAndHidesThePanel) {
    MissionSceneOptions o;
    o.controlsPanel = true;
    StartMission(5, o);
    // The clock is stopped by hand, so the scale of 1 checked below must come from the OK button.
    Time::SetTimeScale(0.0f);
    Press(scene.PanelOkBtn);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(scene.controlsPanelObj));
}

}  // namespace
}  // namespace kestrel::testing
