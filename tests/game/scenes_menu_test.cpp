// The splash and the menu as built: the menu's meshes made while the splash shows, every
// reference the menu's behaviours expect, the way from the splash through the first-run notices
// to level 1 with the pointer (so nothing the player must press is covered), a level that is not
// built yet, the truck browser and the labels in the seven languages.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "game/cameras/CameraRot.h"
#include "game/cameras/PlayerFollowCamN.h"
#include "game/config/OutboundLinks.h"
#include "game/localization/LanguageChanger.h"
#include "game/localization/LanguageLabel.h"
#include "game/localization/MenuStrings.h"
#include "game/menu/DailyRewardCheck.h"
#include "game/menu/LevelUnlock.h"
#include "game/menu/MenuZZ.h"
#include "game/menu/MyMenu.h"
#include "game/menu/MySettingsController.h"
#include "game/menu/PrivacyPolicy.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/scene_strings.h"
#include "scenes/builders/star_rule_text.h"
#include "scenes/scene_list.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

// Drives the built menu and level 1 through the fixture: a case stores the preferences that choose
// the starting state, loads a scene by build index, advances it frame by frame, taps or presses
// objects found by name, then checks which objects are active, what the texts show, what was
// stored and what was logged. Preferences come before the load, so that the scene starts from
// them. The objects' names are therefore part of the contract, and one case checks them against
// the fields that refer to them. A second suite at the end repeats one check for each language
// number.
class MenuSceneTest : public ScenesFixture {
protected:
    /// The menu of a returning player: notice accepted, no reward due.
    void LoadReturningMenu() {
        // Without these stored values the menu opens with the privacy notice and the reward panel
        // over it, as the first-run case shows, and a pointer tap on a button beneath would not
        // reach it.
        PlayerPrefs::SetInt("PolicyCheckDB", 1);
        PlayerPrefs::SetInt("FTime", 1);
        PlayerPrefs::SetString("PlayDate", "01/01/2024 11:00:00");
        Load(1);
        Step();
    }
    std::string LabelOf(std::string_view button) {
        GameObject* o = Obj(button);
        Transform* label = o ? o->transform()->Find("Label") : nullptr;
        Text* t = label ? label->gameObject()->GetComponent<Text>() : nullptr;
        return t ? t->text : std::string("<no label>");
    }
};

TEST_F(MenuSceneTest, TheSplashShowsTheNameAndReachesTheMenuAfterOneSecond) {
    Load(0);
    EXPECT_EQ(Obj("GameName")->GetComponent<Text>()->text, "KESTREL");
    // 0.9 s and then 0.3 s more bracket the one second: still the splash at 0.9, the menu by 1.2.
    // The margins keep the result from hanging on how the time divides into frames.
    StepSeconds(0.9f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
    StepSeconds(0.3f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PServicesDB"), 1) << "the store check did not run";
}

/// Every mesh the scene's objects show: the object's path, the mesh's name and size.
std::vector<std::string> MeshesShown(const World& world) {
    // One line for each object with a mesh filter, in the world's own order, so comparing two
    // lists also compares the order of the objects. A filter without a mesh still gives a line,
    // ending in "none", so a lost mesh shows up as a difference instead of a missing entry.
    std::vector<std::string> lines;
    for (const GameObject* o : world.AllObjects()) {
        if (const auto* filter = o->GetComponent<MeshFilter>()) {
            const Mesh* mesh = filter->mesh();
            lines.push_back(o->transform()->path() + " " + filter->meshName + " " +
                            (mesh ? std::to_string(mesh->vertices.size()) + "/" +
                                        std::to_string(mesh->triangles.size())
                                  : "none"));
        }
    }
    return lines;
}

TEST_F(MenuSceneTest, TheSplashMakesTheMenusMeshesAfterItsFirstPictureAndTheMenuStaysTheSame) {
    // The menu built at once, from an empty mesh library.
    MeshLibrary::Clear();
    // The preferences written here stay in place for the second way through the splash, so both
    // ways arrive at the menu of the same returning player and the lists can be compared.
    LoadReturningMenu();
    const std::vector<std::string> atOnce = MeshesShown(world);
    // Two empty lists would compare equal at the end and prove nothing.
    ASSERT_FALSE(atOnce.empty());

    // From the splash: its first frame makes nothing of the menu's, the next one its meshes
    // and the trucks' models.
    MeshLibrary::Clear();
    Load(0);
    // The library was cleared just above, so a mesh found at this point could only have been made
    // by loading the splash itself.
    EXPECT_EQ(MeshLibrary::Find("menu_backdrop_trees"), nullptr);
    EXPECT_EQ(MeshLibrary::Find("menu_ground"), nullptr);
    Step();
    EXPECT_NE(MeshLibrary::Find("menu_backdrop_trees"), nullptr);
    EXPECT_NE(MeshLibrary::Find("menu_ground"), nullptr);
    EXPECT_NE(MeshLibrary::Find("unit_box"), nullptr) << "the trucks' models were not read";
    // Still on the splash: the meshes found above were made ahead of the menu and not by its own
    // build.
    EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
    StepSeconds(1.1f);
    ASSERT_EQ(SceneManager::activeBuildIndex(), 1);
    // The same objects show the same meshes (the models' meshes named as before).
    EXPECT_EQ(MeshesShown(world), atOnce);
}

TEST_F(MenuSceneTest, EveryReferenceTheMenuExpectsIsFilled) {
    LoadReturningMenu();
    auto* menu = FindObjectOfType<MenuZZ>();
    ASSERT_NE(menu, nullptr);
    // Each field is paired with the name its object must carry. The table holds pointers to the
    // menu's own references, so it is these that are tested below.
    const std::pair<const char*, Ref<GameObject>*> panels[] = {
        {"MainMenu", &menu->MainMenu},
        {"SelectMode", &menu->SelectMode},
        {"OffRoadRescueSelectLevel", &menu->OffRoadRescueSelectLevel},
        {"CityRescueSelectLevel", &menu->CityRescueSelectLevel},
        {"SelectTruck", &menu->SelectTruck},
        {"Option", &menu->Option},
        {"ExitPanel", &menu->ExitPanel},
        {"modeinfotext", &menu->modeinfotext},
        {"SondOffBtn", &menu->SondOffBtn},
        {"SondONBtn", &menu->SondONBtn},
        {"BackgroundMusic", &menu->BackgroundMusic},
        {"VibrationOffBtn", &menu->VibrationOffBtn},
        {"VibrationONBtn", &menu->VibrationONBtn},
        {"LoadingPanel", &menu->LoadingPanel},
        {"UnLockCarBtn", &menu->UnLockCarBtn},
        {"NotEnoghCoinsMsg", &menu->NotEnoghCoinsMsg},
    };
    for (const auto& [name, ref] : panels) {
        // This must stop the case when a reference is empty, since the next line dereferences it.
        // A wrong name only fails its own row, and the remaining rows are still checked.
        ASSERT_TRUE(*ref) << name;
        EXPECT_EQ((*ref)->name, name);
    }
    EXPECT_TRUE(menu->btn_click);
    EXPECT_TRUE(menu->ScoreText);
    ASSERT_TRUE(menu->myMenuScript);

    MyMenu& browser = *menu->myMenuScript;
    // The list holds addresses, so the loop looks at the browser's own fields.
    for (const Ref<GameObject>* r :
         {&browser.customizationPanel, &browser.truck1, &browser.truck2, &browser.truck3,
          &browser.truck4, &browser.truck5, &browser.Lock, &browser.TruckSelectBtn,
          &browser.PricesTagObjj})
        EXPECT_TRUE(*r);
    EXPECT_TRUE(browser.nextBtn);
    EXPECT_TRUE(browser.prevBtn);
    EXPECT_TRUE(browser.TruckPrices);

    // All thirty lock marks, in their slots.
    auto* locks = FindObjectOfType<LevelUnlock>();
    ASSERT_NE(locks, nullptr);
    int set = 0;
    // The fields are walked by name instead of being written out thirty times. A find from the
    // back limited to position 0 is a prefix test: "LockLevel2" passes, while a name with "Lock"
    // further in does not.
    for (const auto& [field, ptr] : ListFields(*locks)) {
        if (auto* ref = std::get_if<RefBase*>(&ptr); ref && field.rfind("Lock", 0) == 0) {
            ASSERT_NE((*ref)->object(), nullptr) << field;
            // The cast is unchecked, so it relies on each field whose name starts with "Lock"
            // referring to a game object. A component reference given such a name would be misread
            // here and needs another prefix or a check of its own.
            EXPECT_EQ(static_cast<GameObject*>((*ref)->object())->name, field);
            ++set;
        }
    }
    // The count proves that the loop met the fields at all: with a changed prefix or an empty
    // field list it would otherwise pass without checking anything.
    EXPECT_EQ(set, 30);

    auto* settings = FindObjectOfType<MySettingsController>();
    ASSERT_NE(settings, nullptr);
    for (const Ref<Image>* r :
         {&settings->steeringImage, &settings->touchImage, &settings->tiltImage,
          &settings->joyStickImage, &settings->keyBoardImage, &settings->LowSettings_Image,
          &settings->MediumSettings_Image, &settings->HighSettings_Image})
        EXPECT_TRUE(*r);
    EXPECT_TRUE(settings->Keyboard);
    // The options mark the chosen scheme and quality by swapping these two sprites, so if they
    // were the same the player could not see the choice.
    EXPECT_FALSE(settings->SelcetorSprite == settings->UN_SelcetorSprite);

    auto* daily = FindObjectOfType<DailyRewardCheck>();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->DailyRewradPanel->name, "DailyRewradPanel");
    EXPECT_TRUE(daily->ScoreText);
    EXPECT_TRUE(daily->selector);
    auto* privacy = FindObjectOfType<PrivacyPolicy>();
    ASSERT_NE(privacy, nullptr);
    EXPECT_TRUE(privacy->privacyPolicyDialogue);
    // The argument asks for inactive objects too, so the language changer need not be on show for
    // its references to be checked.
    auto* languages = FindObjectOfType<LanguageChanger>(true);
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->langs.size(), 7u);
    EXPECT_TRUE(languages->nextBtn);
    EXPECT_TRUE(languages->prevBtn);
    // Checked last, so that it covers whatever was logged under this tag from the load onwards.
    EXPECT_EQ(Debug::CountContaining("[menu]"), 0u);
}

TEST_F(MenuSceneTest, AFirstRunGoesThroughTheNoticesToLevelOneWithThePointer) {
    // No returning player's preferences are stored first, which is what brings both notices up.
    Load(1);
    Step();
    // Both first-run notices are up; the privacy notice is on top.
    EXPECT_TRUE(Active("privacyPolicyDialogue"));
    EXPECT_TRUE(Active("DailyRewradPanel"));
    // The order matters: the privacy notice lies over the reward panel, so it has to be agreed to
    // before the pointer can reach the claim button.
    Tap("AgreeBtn");
    EXPECT_EQ(PlayerPrefs::GetInt("PolicyCheckDB"), 1);
    Tap("ClaimBtn");
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 200);
    // The parent in the path picks the badge's text out of other objects that may be called
    // ScoreText. The figure on screen has to follow the stored cash without a reload.
    EXPECT_EQ(Obj("CashBadge/ScoreText")->GetComponent<Text>()->text, "200");
    EXPECT_FALSE(Active("DailyRewradPanel"));

    Tap("PlayBtn");
    EXPECT_TRUE(Active("SelectMode"));
    Tap("OffRoadRescueBtn");
    EXPECT_TRUE(Active("OffRoadRescueSelectLevel"));
    // For a new player level 2 is locked while level 1, tapped next, is open.
    EXPECT_TRUE(Active("LockLevel2"));
    Tap("LevelBtn1");
    EXPECT_TRUE(Active("SelectFinalControls"));
    Tap("FinalSteeringBtn");
    EXPECT_TRUE(Active("LoadingPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 0);
    // The wait outlasts the loading panel. Level 1 is build index 2, because the splash and the
    // menu take 0 and 1; level n is at n + 1.
    StepSeconds(3.6f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), 2);
}

TEST_F(MenuSceneTest, ALockedLevelCannotBePressedThroughItsLockMark) {
    LoadReturningMenu();
    Press("PlayBtn");
    Press("OffRoadRescueBtn");
    Step();
    // The lock mark takes the pointer: nothing opens.
    GameObject* lock = Obj("LockLevel2");
    ASSERT_TRUE(lock->activeInHierarchy());
    // The tap goes to a point on the screen and not to a named button, so whatever lies on top at
    // that point receives it. That is how the mark is shown to shield the level button under it.
    UiInput::Tap(lock->GetComponent<RectTransform>()->ScreenRect().center());
    Step();
    // An open level answers a press with either the start panel or the notice that it is not
    // built, so both must stay closed.
    EXPECT_FALSE(Active("SelectFinalControls"));
    EXPECT_FALSE(Active("LevelNotBuiltNotice"));
}

// A level button shows the best stars won on it (our own key), and a lock mark leaves its
// number readable: the padlock sits clear of the number.
TEST_F(MenuSceneTest, LevelButtonsShowTheirBestStarsAndLockMarksLeaveTheNumberClear) {
    // Stored before the menu is loaded, so that the buttons are built with two stars already won
    // on level 1.
    PlayerPrefs::SetInt(scenes::StarRuleText::BestStarsKey(1), 2);
    LoadReturningMenu();
    Press("PlayBtn");
    Press("OffRoadRescueBtn");
    Step();
    const Color lit = Obj("LevelBtn1/BestStar2")->GetComponent<Image>()->color;
    const Color dim = Obj("LevelBtn1/BestStar3")->GetComponent<Image>()->color;
    // Red and green are summed as a measure of brightness, each sum running from 0 to 2 for
    // ordinary colours. With a dim star at 0.6 the lit one must exceed 1.1, so a slight change of
    // tint passes but two stars that look alike do not.
    EXPECT_GT(lit.r + lit.g, dim.r + dim.g + 0.5f) << "two stars lit, the third dim";
    // The star's object is still there and only its image is switched off, so the test asks the
    // component and not whether the object is active.
    EXPECT_FALSE(Obj("LevelBtn2/BestStar1")->GetComponent<Image>()->enabled())
        << "a locked level shows its padlock, not stars";

    const Rect number = Obj("LevelBtn2/Label")->GetComponent<RectTransform>()->ScreenRect();
    for (const char* part : {"LockLevel2/Icon"}) {
        const Rect padlock = Obj(part)->GetComponent<RectTransform>()->ScreenRect();
        // Two boxes overlap when their spans cross on both axes. The comparisons are strict, so
        // boxes that merely share an edge do not count.
        const bool overlaps =
            padlock.x < number.x + number.width && number.x < padlock.x + padlock.width &&
            padlock.y < number.y + number.height && number.y < padlock.y + padlock.height;
        // The number's text is centred in its box: the padlock may touch the box's corner only.
        const float numberMiddle = number.x + 0.5f * number.width;
        // An overlap is accepted only when the padlock starts more than 20 units right of the
        // number's middle. For a box at x 100 and 60 wide the middle is 130, so a padlock starting
        // at 151 passes and one at 150 fails.
        EXPECT_TRUE(!overlaps || padlock.x > numberMiddle + 20.0f) << part;
    }
}

// The maker's link buttons whose handlers act only on a phone are not shown elsewhere, the
// others taking their places; an address the platform cannot open says so in one line.
TEST_F(MenuSceneTest, LinkButtonsWithoutEffectAreNotShownAndAFailedAddressIsReported) {
    struct Case {
        RuntimePlatform platform;
        bool rateUs, moreGames;
    };
    // The three rows differ in what is hidden: nothing on Android, the more-games button on iOS,
    // and that one and the rating button on Linux.
    const Case cases[] = {{RuntimePlatform::Android, true, true},
                          {RuntimePlatform::IPhonePlayer, true, false},
                          {RuntimePlatform::LinuxPlayer, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(PlatformName(c.platform)));
        // The previous row's menu is removed and the platform set before the next load, because
        // the buttons on show depend on the platform the menu is loaded under.
        world.Clear();
        platform.setPlatform(c.platform);
        LoadReturningMenu();
        EXPECT_EQ(Active("RateUsBtn"), c.rateUs);
        EXPECT_EQ(Active("MoreGamesBtn"), c.moreGames);
        EXPECT_TRUE(Active("LikeUsBtn"));
        EXPECT_TRUE(Active("WebsiteBtn"));
        if (!c.rateUs) {
            // The two left take the first row.
            EXPECT_FLOAT_EQ(Obj("LikeUsBtn")->GetComponent<RectTransform>()->anchoredPosition.y,
                            -188.0f);
        }
    }
    // The menu of the last row, Linux, is still loaded here, and the website button is on show in
    // it as in the other rows.
    EXPECT_FALSE(Active("LinkFailureNotice"));
    platform.setLaunchFails(true);
    Tap("WebsiteBtn");
    Step();
    ASSERT_TRUE(Active("LinkFailureNotice"));
    const std::string line = Obj("LinkFailureText")->GetComponent<Text>()->text;
    EXPECT_NE(line.find("cannot be opened"), std::string::npos) << line;
    // The line must contain the address itself, compared with the configured one so that a change
    // of configuration needs no change here.
    EXPECT_NE(line.find(OutboundLinks::Current().website), std::string::npos) << line;
    StepSeconds(5.0f);
    EXPECT_FALSE(Active("LinkFailureNotice")) << "the line stays";
    platform.setLaunchFails(false);
}

TEST_F(MenuSceneTest, AnUnlockedLevelWhoseSceneIsNotBuiltShowsANoticeAndLoadsNothing) {
    // Every level is built in the game: a registry of the splash, the menu and level 1 only
    // stands for a build in which level 5 (build index 6) is not.
    SceneManager::UnregisterAll();
    SceneManager::Register(scenes::kSplashBuildIndex, "Splash", scenes::BuildScene00);
    SceneManager::Register(scenes::kMenuSceneBuildIndex, "Menu", scenes::BuildScene01);
    SceneManager::Register(scenes::kLevel1BuildIndex, "Level1", scenes::BuildScene02);
    const int level = 5;
    // The case means something only if level 5 really is absent from the registry, so it stops
    // here otherwise.
    ASSERT_FALSE(SceneManager::IsRegistered(scenes::kLevel5BuildIndex));
    const std::string n = std::to_string(level);
    // Unlocked before the load; otherwise the lock mark would take the tap and the notice would
    // never be reached.
    PlayerPrefs::SetInt("UnlockedLevel" + n, 1);
    LoadReturningMenu();
    Press("PlayBtn");
    Press("OffRoadRescueBtn");
    Step();
    EXPECT_FALSE(Active("LockLevel" + n));
    Tap("LevelBtn" + n);
    EXPECT_TRUE(Active("LevelNotBuiltNotice"));
    EXPECT_FALSE(Active("SelectFinalControls"));
    // For level 5 the expected text is "level 5 (build index 6) is not built yet". Exactly one
    // such line is wanted, so a report repeated every frame would fail.
    EXPECT_EQ(Debug::CountContaining("level " + n + " (build index " + std::to_string(level + 1) +
                                     ") is not built yet"),
              1u);
    Tap("NoticeOkBtn");
    EXPECT_FALSE(Active("LevelNotBuiltNotice"));
    // Longer than the 3.6 s in which the first-run case gets from the loading panel into level 1,
    // so a load started by mistake would have shown by now.
    StepSeconds(4.0f);
    EXPECT_EQ(SceneManager::activeBuildIndex(), scenes::kMenuSceneBuildIndex);

    // A built level beside it opens the level's start panel and no notice.
    Tap("LevelBtn1");
    EXPECT_TRUE(Active("SelectFinalControls"));
    EXPECT_FALSE(Active("LevelNotBuiltNotice"));
}

TEST_F(MenuSceneTest, ATruckIsBoughtSelectedAndDrivenInLevelOne) {
    // Enough for the second truck and little more: 6000 less its price of 5000 leaves the 1000
    // checked below, which is then too little for the later purchase.
    PlayerPrefs::SetInt("Cash", 6000);
    LoadReturningMenu();
    Tap("PlayBtn");
    Tap("TrucksBtn");
    ASSERT_TRUE(Active("SelectTruck"));
    EXPECT_TRUE(Active("truck1"));
    EXPECT_EQ(Obj("TruckName")->GetComponent<Text>()->text, "Kestrel T1");
    Tap("SelectTruck/nextBtn");
    Step();
    EXPECT_TRUE(Active("truck2"));
    EXPECT_FALSE(Active("truck1"));
    EXPECT_TRUE(Active("PricesTagObjj"));
    EXPECT_EQ(Obj("TruckPrices")->GetComponent<Text>()->text, "5000");
    // A truck that is not owned shows its price, and the select button stays hidden until it is
    // bought.
    EXPECT_FALSE(Active("TruckSelectBtn"));
    Tap("UnLockCarBtn");
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("Car2Unlocked"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 1000);
    EXPECT_FALSE(Active("PricesTagObjj"));
    Tap("TruckSelectBtn");
    // The stored number counts from 0 while the browser's objects count from 1, so truck2 is
    // stored as 1. Level 1 names its trucks by the stored number, which is why Truck1 is the one
    // active there at the end.
    EXPECT_EQ(PlayerPrefs::GetInt("Truck"), 1);
    EXPECT_TRUE(Active("SelectMode"));

    // Truck 2 costs more than is left: the message, and nothing is charged.
    Tap("TrucksBtn");
    Tap("SelectTruck/nextBtn");
    Tap("SelectTruck/nextBtn");
    Step();
    Tap("UnLockCarBtn");
    EXPECT_TRUE(Active("NotEnoghCoinsMsg"));
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 1000);
    EXPECT_EQ(GameObject::Find("NotEnoghCoinsMsg/Box/OkBtn"), nullptr) << "it goes by itself";
    // 0.4 s and then 0.15 s more bracket the half second: the message is still up at 0.4 and gone
    // by 0.55.
    StepSeconds(0.4f);
    EXPECT_TRUE(Active("NotEnoghCoinsMsg"));
    StepSeconds(0.15f);
    EXPECT_FALSE(Active("NotEnoghCoinsMsg")) << "half a second after it showed";

    SceneManager::LoadScene(2);
    Step();
    Step();
    EXPECT_TRUE(Active("Truck1"));
    EXPECT_FALSE(Active("Truck0"));
}

TEST_F(MenuSceneTest, TheShowcaseCirclesTheTruckAndADragOnTheShowroomTurnsIt) {
    LoadReturningMenu();
    auto* rot = Obj("Main Camera")->GetComponent<CameraRot>();
    Transform* pivot = rot->CarCamObj.get();
    Transform* cam = rot->transform();
    const auto yaw = [](const Transform* t) { return t->eulerAngles().y; };
    // Where the camera stands seen from the stage: it circles with the pivot.
    const auto bearing = [&] {
        const Vector3 p = cam->position();
        // With x before z the angle is measured from the z axis towards x, as a yaw is: a camera
        // at x 1, z 0 has a bearing of 90. Taking the position as it stands puts the centre of the
        // circle at the world's origin.
        return std::atan2(p.x, p.z) * Mathf::Rad2Deg;
    };
    const float pivotAt = yaw(pivot), cameraAt = bearing();
    StepSeconds(4.0f);
    // 7.5 degrees a second for 4 seconds is 30. The difference is taken as an angle, so a turn
    // from 350 to 20 also counts as 30 and the starting direction does not matter.
    EXPECT_NEAR(Mathf::DeltaAngle(pivotAt, yaw(pivot)), 30.0f, 1.0f) << "7.5 degrees a second";
    // A looser bound than the pivot's: it asks that the camera itself moves round and not that it
    // keeps exactly to the pivot's angle.
    EXPECT_GT(Mathf::DeltaAngle(cameraAt, bearing()), 20.0f) << "the camera goes round too";
    EXPECT_TRUE(Active("truck1"));

    const auto dragging = [&] { return FieldOf<bool>(*rot, "clicked") ? 1 : 0; };
    // A press on the 3D view drags; a press on a button does not.
    InputState::Get().MouseMove({1000.0f, 300.0f});
    InputState::Get().MouseButtonDown(0);
    // A frame has to run between the press and the release, or the camera script would not get to
    // see the button held down.
    Step();
    EXPECT_EQ(dragging(), 1);
    InputState::Get().MouseButtonUp(0);
    Step();
    EXPECT_EQ(dragging(), 0);
    const Vector2 play = ScreenCentre("PlayBtn");
    InputState::Get().MouseMove(play);
    InputState::Get().MouseButtonDown(0);
    Step();
    EXPECT_EQ(dragging(), 0) << "the Play button's press";
    InputState::Get().MouseButtonUp(0);
    Step();
}

TEST_F(MenuSceneTest, TheTruckPanelsViewsButtonStepsToTheRainyDriversSeatAndBack) {
    LoadReturningMenu();
    Tap("PlayBtn");
    Tap("TrucksBtn");
    auto* follow = Obj("Main Camera")->GetComponent<PlayerFollowCamN>();
    const Camera* camera = follow->GetComponent<Camera>();
    // What one tap on the views button must lead to. Index -1 stands for no view, the circling
    // showcase, so the four rows are one full round: 0, 1, 2 and back to -1.
    struct View {
        int index;
        bool rain;
        float nearPlane;
    };
    for (const View& v : {View{0, false, 0.3f}, View{1, false, 0.3f}, View{2, true, 0.01f},
                          View{-1, false, 0.3f}}) {
        SCOPED_TRACE(v.index);
        Tap("TruckViewsBtn");
        StepSeconds(0.5f);
        EXPECT_EQ(follow->viewIndex(), v.index);
        EXPECT_EQ(Active("RainCam"), v.rain);
        EXPECT_EQ(Active("PlayerHelmet"), v.rain);
        // The driver's seat needs the much closer near plane, since at 0.3 anything nearer to the
        // eye than that would be cut away. The last row checks that the wider value comes back.
        EXPECT_FLOAT_EQ(camera->nearClipPlane, v.nearPlane);
        if (v.index >= 0) {
            EXPECT_EQ(follow->target.get(), Obj("truck1/Truck")->transform());
        }
    }
    // Browsing to the next truck or leaving the panel ends a view.
    Tap("TruckViewsBtn");
    // Three taps from the showcase lead to view 2, the only one with rain, so ending it must also
    // switch the rain camera off.
    Tap("TruckViewsBtn");
    Tap("TruckViewsBtn");
    ASSERT_EQ(follow->viewIndex(), 2);
    Tap("SelectTruck/nextBtn");
    Step(2);
    EXPECT_EQ(follow->viewIndex(), -1);
    EXPECT_FALSE(Active("RainCam"));
    Tap("TruckViewsBtn");
    // The view started after browsing has to follow the truck now on show and not the one followed
    // before.
    ASSERT_EQ(follow->target.get(), Obj("truck2/Truck")->transform());
    Tap("SelectTruck/BackBtn");
    Step(2);
    EXPECT_EQ(follow->viewIndex(), -1);
    EXPECT_EQ(follow->target.get(), nullptr) << "back to the circling showcase";
}

TEST_F(MenuSceneTest, TheOptionsStoreTheSchemeAndQualityAndSwitchSound) {
    LoadReturningMenu();
    Tap("OptionsBtn");
    ASSERT_TRUE(Active("Option"));
    Tap("joyStickImage");
    // The scheme is stored as a number: 3 for the joystick here, 0 for steering in the first-run
    // case.
    EXPECT_EQ(PlayerPrefs::GetInt("ControlSelect"), 3);
    EXPECT_EQ(Obj("joyStickImage")->GetComponent<Image>()->sprite.name, "ui_chosen");
    // Choosing one scheme must also unmark the others, so one that was not tapped is checked along
    // with it.
    EXPECT_EQ(Obj("steeringImage")->GetComponent<Image>()->sprite.name, "ui_not_chosen");
    Tap("HighSettings_Image");
    EXPECT_EQ(PlayerPrefs::GetInt("Quality"), 2);
    EXPECT_TRUE(Active("SondONBtn"));
    // The button on show tells the present state, so tapping the one for sound on turns the sound
    // off. The state is stored as the text "False" and not as a number.
    Tap("SondONBtn");
    Step();
    EXPECT_EQ(PlayerPrefs::GetString("Sound Status"), "False");
    EXPECT_TRUE(Active("SondOffBtn"));
    EXPECT_FALSE(Active("BackgroundMusic"));
    Tap("Option/BackBtn");
    EXPECT_TRUE(Active("MainMenu"));
}

// The runner and the scenarios address objects by name: every scene reference a behaviour of
// the menu or of level 1 holds points at an object named after its field.
TEST_F(MenuSceneTest, SceneReferencesAreNamedAfterTheirFields) {
    // References that are looked up rather than authored, or that share an object.
    const std::set<std::string> exempt = {"myMenuScript",
                                          "MobileButtonsScript",
                                          "AdCallerScriptComboObj",
                                          "rectangleBannerAd_aa_Script",
                                          "myGameManagerScript",
                                          "MainMenuScript",
                                          "Keyboard@MySettingsController",
                                          "RateUSPanel@RateUsAndScript"};
    // Only components of these types are checked. A new behaviour whose references should follow
    // the rule has to be added here by its type name.
    const char* classes[] = {"MenuZZ",           "MyMenu",        "MySettingsController",
                             "DailyRewardCheck", "PrivacyPolicy", "LevelUnlock",
                             "LanguageChanger",  "GameManagerzz", "MyGameManager",
                             "ControlsInStart",  "Level3Clear",   "RateUsAndScript"};
    PlayerPrefs::SetInt("PolicyCheckDB", 1);
    int checked = 0;
    for (int scene : {1, 2}) {
        Load(scene);
        for (GameObject* o : world.AllObjects()) {
            for (const auto& c : o->components()) {
                const std::string type = c->TypeName();
                if (std::find(std::begin(classes), std::end(classes), type) == std::end(classes))
                    continue;
                for (const auto& [field, ptr] : ListFields(*c)) {
                    auto* const* ref = std::get_if<RefBase*>(&ptr);
                    // A plain name in the exempt list excuses that field in every class, while
                    // "Keyboard@MySettingsController" excuses it in that class alone. Fields that
                    // are not references are passed over as well.
                    if (!ref || exempt.count(field) || exempt.count(field + "@" + type))
                        continue;
                    Object* target = (*ref)->object();
                    // An empty reference is not a failure here; the case on filled references
                    // covers those the menu needs.
                    if (!target)
                        continue;
                    // A reference may hold a game object or a component. For a component the name
                    // compared is that of the object it sits on, and the plain cast below relies
                    // on there being no third kind.
                    const GameObject* go = dynamic_cast<GameObject*>(target);
                    if (!go)
                        go = static_cast<Component*>(target)->gameObject();
                    EXPECT_EQ(go->name, field) << type << "." << field;
                    ++checked;
                }
            }
        }
    }
    // So many filters could leave nothing to compare, and the loop would then pass unnoticed; this
    // lower bound rules that out.
    EXPECT_GT(checked, 80);
}

// Every translatable label of the menu and of level 1 shows the stored language.
class SceneLanguageTest : public ScenesFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SceneLanguageTest, EveryLabelShowsTheStoredLanguage) {
    const int language = GetParam();
    PlayerPrefs::SetInt("SetDefaultLangDB", 1);
    // The language is stored before each scene is loaded, and the labels are then compared with
    // the text for this number.
    PlayerPrefs::SetInt("Language", language);
    PlayerPrefs::SetInt("PolicyCheckDB", 1);
    for (int scene : {1, 2}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Load(scene);
        // Labels apply on their first active frame: show every object once.
        for (GameObject* o : world.AllObjects())
            o->SetActive(true);
        Step();
        int labels = 0;
        for (LanguageLabel* label : FindObjectsOfType<LanguageLabel>(true)) {
            const std::string& shown = label->GetComponent<Text>()->text;
            // The order of this array is the meaning of the stored number, from 0 for English and
            // 2 for German to 6 for Japanese. With 2 stored, a label must show its German text.
            // Reordering it would compare labels with the wrong language.
            const std::string texts[7] = {
                label->EnglishText, label->ChineseText, label->GermanText,  label->SpaininshText,
                label->FrenchText,  label->HindiText,   label->JapeneseText};
            // All seven texts are checked in every run, so a label with a missing translation
            // fails whichever language is stored.
            for (const std::string& t : texts)
                EXPECT_FALSE(t.empty()) << label->gameObject()->transform()->path();
            EXPECT_EQ(shown, texts[language]) << label->gameObject()->transform()->path();
            ++labels;
        }
        // Counted for each scene separately, so a scene whose labels were lost cannot hide behind
        // the other one.
        EXPECT_GT(labels, 20);
    }
    // After the loop, so that the messages of both scenes are counted.
    EXPECT_EQ(Debug::CountContaining("no scene label"), 0u);
    EXPECT_EQ(Debug::CountContaining("[lang]"), 0u);
}

// The end of the range is not included: the runs use 0 to 6, exactly the indices of the seven
// texts. A further language needs a longer array as well as a longer range, or the lookup would
// read past its end.
INSTANTIATE_TEST_SUITE_P(SevenLanguages, SceneLanguageTest, ::testing::Range(0, 7));

}  // namespace
}  // namespace kestrel::testing
