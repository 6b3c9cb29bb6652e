// The UI fits every screen the game is played on: at 800 x 600, 1280 x 720, 1920 x 1080 and a
// phone's 2400 x 1080, nothing of the mission HUD, its dialogues or the menu's panels lies off
// the screen, the HUD's parts do not cover one another, and a bulldozer's blade panels cover
// none of them.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/mechanics/BladeStonePick.h"
#include "game/menu/MenuZZ.h"
#include "game/mission/GameManagerzz.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

// Loads missions and the menu at several screen sizes and compares the screen rectangles of their
// UI elements, with one test each for the mission HUD, a bulldozer's blade panels, the pause
// dialogue's keys line and the menu's panels. Every size gets a cleared world and a new scene
// load, and object pointers are looked up again after it. Elements that are normally hidden are
// switched on by hand, and the tests step a frame before measuring them. Two questions are asked
// of the rectangles: whether they lie within the screen and whether two of them overlap.
// SCOPED_TRACE adds the size and scene to a failure, since the same checks run many times over.
struct ScreenSize {
    int width, height;
};
// The shapes run from 4:3 at 800 x 600 to 20:9 at 2400 x 1080. The two middle sizes are both 16:9,
// so they differ in scale alone.
constexpr ScreenSize kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2400, 1080}};

class LayoutTest : public ScenesFixture {
protected:
    /// Every drawn element under `root` (active) lies on the screen.
    void ExpectOnScreen(GameObject* root, const ScreenSize& s) {
        // A fatal assertion leaves this helper but not the test that called it, so the caller goes
        // on to its next check.
        ASSERT_NE(root, nullptr);
        const float w = static_cast<float>(s.width);
        const float h = static_cast<float>(s.height);
        // Hidden or disabled graphics are skipped, so a caller must activate what it wants
        // measured; a root with nothing active under it passes without a check.
        for (Graphic* g : root->GetComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled())
                continue;
            const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
            // Half a pixel of slack on each side absorbs rounding: on an 800 wide screen a right
            // edge at 800.5 passes and one at 801 fails.
            const bool inside = r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f &&
                                r.yMax() <= h + 0.5f;
            EXPECT_TRUE(inside) << g->transform()->path() << " at " << r.x << "," << r.y << " "
                                << r.width << "x" << r.height;
        }
    }
    /// A fresh load of the mission at that build index on a screen of that size, past the
    /// first-run controls panel.
    void LoadOnScreen(int buildIndex, const ScreenSize& s) {
        // The old world goes first, and the size and the stored choice are in place before the
        // load, so the scene starts up with them.
        world.Clear();
        platform.setScreenSize(s.width, s.height);
        PlayerPrefs::SetInt("cc", 1);
        Load(buildIndex);
    }
    Rect RectOf(std::string_view name) {
        // An unknown name gives a default Rect, not a null dereference. That Rect says nothing
        // about the layout, so the tests also check the same name with Active.
        GameObject* o = Obj(name);
        return o ? o->GetComponent<RectTransform>()->ScreenRect() : Rect();
    }
};

TEST_F(LayoutTest, TheMissionHudAndItsDialoguesFitEveryScreen) {
    for (const ScreenSize& s : kSizes) {
        for (const int controls : {0, 1}) {  // the steering wheel; the arrow buttons
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + ", scheme " +
                         std::to_string(controls));
            world.Clear();
            platform.setScreenSize(s.width, s.height);
            PlayerPrefs::SetInt("cc", 1);
            PlayerPrefs::SetInt("ControlSelect", controls);
            Load(2);
            StepSeconds(2.5f);
            auto* manager = FindObjectOfType<GameManagerzz>();
            ASSERT_NE(manager, nullptr);
            // Switched on by hand because in play this button waits for a fall; its place must be
            // free all the same.
            manager->RewindClickBtn->SetActive(true);
            Step();
            ExpectOnScreen(Obj("HUD"), s);
            // The HUD's parts side by side, none over another.
            std::vector<const char*> parts = {
                "HUD/PauseBtn",    "HUD/CameraChangeBtn", "HUD/Objective", "HUD/MissionClock",
                "HUD/Speedometer", "HUD/Minimap",         "HUD/Gas",       "HUD/Brake",
                "HUD/Handbrake",   "HUD/RewindClickBtn"};
            // The steering controls depend on the scheme: scheme 0 adds the wheel for 11 parts,
            // scheme 1 adds the two arrows for 12.
            for (const char* p : controls == 0 ? std::vector<const char*>{"HUD/steering"}
                                               : std::vector<const char*>{"HUD/Left", "HUD/Right"})
                parts.push_back(p);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(Active(parts[i])) << parts[i];
                // Starting at i + 1 compares each pair once and no part with itself: 11 parts make
                // 55 pairs, 12 make 66.
                for (std::size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(RectOf(parts[i]).Overlaps(RectOf(parts[j])))
                        << parts[i] << " covers " << parts[j];
            }
            manager->RewindClickBtn->SetActive(false);
            for (const char* dialogue :
                 {"PauseDialogue_English", "LevelCompleteDialogue_English",
                  "LevelFailDialogue_English", "RewardAdDialogue", "Rate_Us_Panel"}) {
                SCOPED_TRACE(dialogue);
                GameObject* d = Obj(dialogue);
                ASSERT_NE(d, nullptr);
                d->SetActive(true);
                Step();
                ExpectOnScreen(d, s);
                // Hidden again so that the next dialogue is shown without this one.
                d->SetActive(false);
            }
        }
    }
}

TEST_F(LayoutTest, TheBladePanelsCoverNothingOfTheHudInEveryBulldozerMission) {
    // What a blade panel must leave in view: the HUD's buttons and readouts, the driving
    // controls, the missions' messages at the top and the stone run's messages at the bottom.
    const std::vector<std::string> hudParts = {
        "PauseBtn",    "CameraChangeBtn", "Objective",      "MissionClock",
        "Speedometer", "Minimap",         "RewindClickBtn", "ToHouseMsg",
        "SlideMsg",    "loadImage",       "unloadImage",    "LoadGaugePanel",
        "DropText",    "NotDropText",     "BladeFullMsg",   "BladeGroundMsg"};
    const std::vector<std::string> drivingControls = {"Gas",   "Brake",    "Handbrake", "Left",
                                                      "Right", "steering", "joyStick"};
    // Collects every object with a RectTransform whose name is an exact match. Names absent from
    // the mission are silently passed over, duplicates are all kept, and whether an object is
    // active is not asked, so a hidden message still reserves its place.
    const auto named = [&](const std::vector<std::string>& names) {
        std::vector<GameObject*> found;
        for (GameObject* o : world.AllObjects()) {
            if (o->GetComponent<RectTransform>() &&
                std::find(names.begin(), names.end(), o->name) != names.end())
                found.push_back(o);
        }
        return found;
    };
    // The panels' places as the stone load sets them: their own, and at the drop point (where
    // a stone gathering hides the driving controls).
    const struct {
        const char* name;
        // The anchored y given to both panels; their x stays as the scene has it.
        float y;
        // False leaves the driving controls out of the comparison and limits the place to missions
        // that have a BladeStonePick.
        bool drivingShown;
    } places[] = {{"in their own place", 158.0f, true}, {"at the drop point", -170.0f, false}};
    for (const int buildIndex : {4, 6, 9, 15, 16, 20, 32}) {
        for (const ScreenSize& s : kSizes) {
            SCOPED_TRACE("build index " + std::to_string(buildIndex) + " at " +
                         std::to_string(s.width) + "x" + std::to_string(s.height));
            LoadOnScreen(buildIndex, s);
            Step();
            const bool hasDropPoint = FindObjectOfType<BladeStonePick>() != nullptr;
            std::vector<GameObject*> keepClear = named(hudParts);
            // Guards against an empty pass: if names in the list stopped matching, the overlap
            // loop would have little or nothing to compare. Missions hold different messages, so
            // the floor is well below the 16 names listed.
            ASSERT_GE(keepClear.size(), 6u);
            const std::vector<GameObject*> driving = named(drivingControls);
            ASSERT_GE(driving.size(), 7u);
            for (const auto& place : places) {
                if (!place.drivingShown && !hasDropPoint)
                    continue;
                SCOPED_TRACE(place.name);
                // A copy for each place, so driving controls added for the first place do not
                // carry over to the drop point.
                std::vector<GameObject*> parts = keepClear;
                if (place.drivingShown)
                    parts.insert(parts.end(), driving.begin(), driving.end());
                for (const char* panelName : {"LiftButtons", "TiltButtons"}) {
                    GameObject* panel = Obj(panelName);
                    ASSERT_NE(panel, nullptr);
                    auto* rect = panel->GetComponent<RectTransform>();
                    // The panel is moved directly, without playing up to the drop point, and its
                    // rectangle is read in the same frame.
                    rect->anchoredPosition = {rect->anchoredPosition.x, place.y};
                    const Rect r = rect->ScreenRect();
                    // Stricter than ExpectOnScreen: no half pixel of slack, and the panel's own
                    // rectangle is measured, not the graphics inside it.
                    EXPECT_TRUE(r.xMin() >= 0.0f && r.yMin() >= 0.0f &&
                                r.xMax() <= static_cast<float>(s.width) &&
                                r.yMax() <= static_cast<float>(s.height))
                        << panelName << " leaves the screen";
                    for (GameObject* part : parts) {
                        EXPECT_FALSE(r.Overlaps(part->GetComponent<RectTransform>()->ScreenRect()))
                            << panelName << " covers " << part->transform()->path();
                    }
                }
            }
        }
    }
}

TEST_F(LayoutTest, ThePauseDialoguesKeysLineCoversNoneOfItsControlsNorLiesUnderTheBanner) {
    // An excavator mission, a rock breaker mission and a rock run, each with its keys line.
    const struct {
        int buildIndex;
        const char* line;
    } missions[] = {{8, "ArmKeysHelp"}, {14, "BreakerKeysHelp"}, {18, "ArmKeysHelp"}};
    for (const auto& [buildIndex, line] : missions) {
        for (const ScreenSize& s : kSizes) {
            SCOPED_TRACE("build index " + std::to_string(buildIndex) + " at " +
                         std::to_string(s.width) + "x" + std::to_string(s.height));
            LoadOnScreen(buildIndex, s);
            GameObject* pause = Obj("PauseDialogue_English");
            pause->SetActive(true);
            Step();
            ExpectOnScreen(pause, s);
            // Confirms that the dialogue's controls are really showing before their rectangles are
            // compared.
            ASSERT_TRUE(Active("QuitGameBtn"));
            const Rect help = RectOf(line);
            ASSERT_TRUE(Active(line));
            // Every control and heading of the dialogue stays clear of it.
            std::vector<GameObject*> parts = {Obj("PauseDialogue_English/Box/Title"),
                                              Obj("PauseDialogue_English/Box/ControlsTitle"),
                                              Obj("CameraKeysHelp")};
            // Controls are gathered by type, so a button added to the dialogue later is checked
            // without being listed here.
            for (Selectable* control : pause->GetComponentsInChildren<Selectable>())
                parts.push_back(control->gameObject());
            // The three named parts plus at least six controls; fewer would mean the search missed
            // part of the dialogue.
            ASSERT_GE(parts.size(), 9u);
            for (GameObject* part : parts) {
                EXPECT_FALSE(help.Overlaps(part->GetComponent<RectTransform>()->ScreenRect()))
                    << line << " covers " << part->transform()->path();
            }
            // The pause shows a banner along the foot of screens of 1280 x 720 and more.
            if (s.width >= 1280 && s.height >= 720) {
                // The rectangle's y counts up from the foot of the screen, so the line's lower
                // edge must be at least 90 pixels above it. Of the four sizes, 800 x 600 alone
                // skips this check.
                EXPECT_GE(help.yMin(), 90.0f) << line << " lies under the banner";
            }
        }
    }
}

TEST_F(LayoutTest, TheMenuPanelsFitEveryScreen) {
    for (const ScreenSize& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        world.Clear();
        platform.setScreenSize(s.width, s.height);
        PlayerPrefs::SetInt("PolicyCheckDB", 1);
        PlayerPrefs::SetInt("FTime", 1);
        PlayerPrefs::SetString("PlayDate", "01/01/2024 11:00:00");
        Load(1);
        Step();
        auto* menu = FindObjectOfType<MenuZZ>();
        ASSERT_NE(menu, nullptr);
        // Pointers to the menu's own references, so the test follows whatever objects the scene
        // wired in, not their names.
        const Ref<GameObject>* panels[] = {&menu->MainMenu,
                                           &menu->SelectMode,
                                           &menu->OffRoadRescueSelectLevel,
                                           &menu->CityRescueSelectLevel,
                                           &menu->SelectTruck,
                                           &menu->Option,
                                           &menu->ExitPanel};
        // The main panel is turned off first, so that it does not stay on behind the others; the
        // loop then shows it again for its own turn.
        menu->MainMenu->SetActive(false);
        for (const Ref<GameObject>* p : panels) {
            GameObject* panel = p->get();
            ASSERT_NE(panel, nullptr);
            SCOPED_TRACE(panel->name);
            panel->SetActive(true);
            Step();
            ExpectOnScreen(panel, s);
            panel->SetActive(false);
        }
        // These are found by name and left on after their check. That does not disturb the next
        // one, as ExpectOnScreen looks only beneath the root it is given, and the next size starts
        // from a cleared world.
        for (const char* name : {"SelectFinalControls", "DailyRewradPanel", "CashBadge"}) {
            SCOPED_TRACE(name);
            GameObject* o = Obj(name);
            ASSERT_NE(o, nullptr);
            o->SetActive(true);
            Step();
            ExpectOnScreen(o, s);
        }
    }
}

}  // namespace
}  // namespace kestrel::testing
