// The UI fits every screen the game is played on: at 800 x 600, 1280 x 720, 1920 x 1080 and a
// phone's 2400 x 1080, nothing of the mission HUD, its dialogues or the menu's panels lies off
// the screen, and the HUD's parts do not cover one another.

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/MenuZZ.h"
#include "game/mission/GameManagerzz.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2400, 1080}};

class LayoutTest : public ScenesFixture {
protected:
    /// Every drawn element under `root` (active) lies on the screen.
    void ExpectOnScreen(GameObject* root, const ScreenSize& s) {
        ASSERT_NE(root, nullptr);
        const float w = static_cast<float>(s.width);
        const float h = static_cast<float>(s.height);
        for (Graphic* g : root->GetComponentsInChildren<Graphic>()) {
            if (!g->isActiveAndEnabled())
                continue;
            const Rect r = g->GetComponent<RectTransform>()->ScreenRect();
            const bool inside = r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f &&
                                r.yMax() <= h + 0.5f;
            EXPECT_TRUE(inside) << g->transform()->path() << " at " << r.x << "," << r.y << " "
                                << r.width << "x" << r.height;
        }
    }
    Rect RectOf(std::string_view name) {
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
            manager->RewindClickBtn->SetActive(true);
            Step();
            ExpectOnScreen(Obj("HUD"), s);
            // The HUD's parts side by side, none over another.
            std::vector<const char*> parts = {
                "HUD/PauseBtn",    "HUD/CameraChangeBtn", "HUD/Objective", "HUD/MissionClock",
                "HUD/Speedometer", "HUD/Minimap",         "HUD/Gas",       "HUD/Brake",
                "HUD/Handbrake",   "HUD/RewindClickBtn"};
            for (const char* p : controls == 0 ? std::vector<const char*>{"HUD/steering"}
                                               : std::vector<const char*>{"HUD/Left", "HUD/Right"})
                parts.push_back(p);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(Active(parts[i])) << parts[i];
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
                d->SetActive(false);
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
        const Ref<GameObject>* panels[] = {&menu->MainMenu,
                                           &menu->SelectMode,
                                           &menu->OffRoadRescueSelectLevel,
                                           &menu->CityRescueSelectLevel,
                                           &menu->SelectTruck,
                                           &menu->Option,
                                           &menu->ExitPanel};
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
