#pragma once
// Test support for the menu's behaviours: a World with a fake platform, an in-memory progress
// store, the outbound addresses installed, the Android exit recorded instead of ending the
// test, and a menu scene (build index 1) wired as a scene builder would wire it: panels,
// buttons calling the menu by method name, the truck browser, the lock marks and the
// settings panel.
//
//     TEST_F(MenuFixture, Example) {
//         EnterMenu();                      // loads build index 1 and runs its first frame
//         Press(scene.PlayBtn);
//         EXPECT_TRUE(Shown(scene.SelectMode));
//     }

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/platform/fake_platform.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/config/OutboundLinks.h"
#include "game/localization/LanguageChanger.h"
#include "game/menu/AndroidSystem.h"
#include "game/menu/LevelUnlock.h"
#include "game/menu/MenuZZ.h"
#include "game/menu/MyMenu.h"
#include "game/menu/MySettingsController.h"
#include "game/menu/TruckSel.h"
#include "game/support/game_fixture.h"

namespace menu_test {

using namespace kestrel;
using kestrel::testing::Recorder;

inline const Sprite kChosen = Sprite::Solid("Chosen");
inline const Sprite kNotChosen = Sprite::Solid("NotChosen");
inline const Sprite kAsAuthored = Sprite::Solid("AsAuthored");

/// Everything the menu's behaviours need from the engine, reset around each test.
class MenuTestBase : public kestrel::testing::GameTestBase {
protected:
    MenuTestBase() : platform(InstallFakePlatform()) {
        PlayerPrefs::OpenInMemory();
        Time::SetTimeScale(1.0f);
        AudioListener::ResetGlobals();
        AudioLog::Clear();
        OutboundLinks::ResetToDefaults();
        OutboundLinks::Install();
        LanguageChanger::i = 0;
        LanguageChanger::isCheck = false;
        MenuZZ::SL = SystemLanguage::Unknown;
        AndroidSystem::SetExitHandler([this](int status) { exits.push_back(status); });
    }
    ~MenuTestBase() override {
        world.Clear();
        AndroidSystem::SetExitHandler({});
        OutboundLinks::ResetToDefaults();
        Platform::Set(nullptr);
        PlayerPrefs::OpenInMemory();
        Time::SetTimeScale(1.0f);
        AudioListener::ResetGlobals();
        LanguageChanger::i = 0;
        LanguageChanger::isCheck = false;
    }

    /// Calls a handler by its reflected name, as a UI listener does.
    static void Call(Component& c, std::string_view method, const MethodArg& arg = {}) {
        EXPECT_TRUE(CallMethod(c, method, arg)) << c.TypeName() << " lists no " << method;
    }

    static int Clicks() { return AudioLog::Count("btn_click"); }

    FakePlatform& platform;
    /// Statuses passed to the Android system exit.
    std::vector<int> exits;
};

/// The objects of the menu scene, refilled on every (re)load.
struct MenuScene {
    Ref<MenuZZ> menu;
    Ref<MyMenu> browser;
    Ref<TruckSel> truckSel;
    Ref<LevelUnlock> locks;
    Ref<MySettingsController> settings;

    Ref<GameObject> MainMenu, SelectMode, OffRoadRescueSelectLevel, CityRescueSelectLevel,
        SelectTruck, Option, ExitPanel, modeinfotext, SondOffBtn, SondONBtn, BackgroundMusic,
        VibrationOffBtn, VibrationONBtn, LoadingPanel, UnLockCarBtn, NotEnoghCoinsMsg;
    Ref<Text> ScoreText;

    // Buttons calling the menu by name.
    Ref<GameObject> PlayBtn, CityRescueBtn, SoundBtn, VibrationBtn, ColorNextBtn, BuyBtn;

    // The truck browser.
    Ref<GameObject> NextTruckBtn, PrevTruckBtn, customizationPanel, Lock, TruckSelectBtn,
        PricesTagObjj;
    Ref<Text> TruckPrices;
    std::vector<Ref<GameObject>> models;     // truck1 … truck5
    std::vector<Ref<GameObject>> selModels;  // TruckModel1 … TruckModel5

    /// The lock objects by level: locks[N] for N = 2 … 31 (locks[18] is the City Rescue lock).
    std::vector<Ref<GameObject>> lockOf;

    // The settings panel's images: schemes 0–4, qualities 0–2.
    std::vector<Ref<Image>> schemeImages;
    std::vector<Ref<Image>> qualityImages;
    Ref<GameObject> KeyboardChoice;

    /// Per frame, whether "Sound Status" and "Vibration" were still waiting for a flush when
    /// the frame's Update ran (the menu's first frame writes them in Start).
    std::vector<bool> soundDirty, vibrationDirty;
};

class MenuFixture : public MenuTestBase {
protected:
    static constexpr int kMenuIndex = 1;

    /// Registers the menu scene (once) and loads it: its first frame runs.
    void EnterMenu() {
        if (!SceneManager::IsRegistered(kMenuIndex)) {
            SceneManager::Register(kMenuIndex, "Menu", [this](World& w) { BuildMenu(w); });
        }
        SceneManager::LoadScene(kMenuIndex);
        Step();
    }

    int LevelCounter() { return FieldOf<int>(*scene.menu, "LevelCounter"); }

    /// The sound and vibration display for the stored preferences: off only for "False".
    void ExpectPreferenceDisplay(std::string_view sound, std::string_view vibration) {
        const bool soundOff = sound == "False";
        const bool vibrationOff = vibration == "False";
        EXPECT_EQ(Shown(scene.SondOffBtn), soundOff);
        EXPECT_EQ(Shown(scene.SondONBtn), !soundOff);
        EXPECT_EQ(Shown(scene.BackgroundMusic), !soundOff);
        EXPECT_EQ(Shown(scene.VibrationOffBtn), vibrationOff);
        EXPECT_EQ(Shown(scene.VibrationONBtn), !vibrationOff);
    }

    /// The six panels of the panel table, in its column order.
    std::vector<Ref<GameObject>> Panels() const {
        return {scene.MainMenu,
                scene.SelectMode,
                scene.OffRoadRescueSelectLevel,
                scene.CityRescueSelectLevel,
                scene.SelectTruck,
                scene.Option};
    }

    MenuScene scene;

private:
    void BuildMenu(World& w) {
        scene = MenuScene{};
        GameObject* canvas = Make(w, "Canvas");

        GameObject* menuObj = Make(w, "Menu");
        auto* menu = menuObj->AddComponent<MenuZZ>();
        menuObj->AddComponent<AudioSource>()->playOnAwake = false;
        menu->btn_click = AudioClip("btn_click", 0.1f);
        scene.menu = menu;

        const auto panel = [&](const char* name, Ref<GameObject>& field, Ref<GameObject>& seen,
                               bool active) {
            GameObject* p = Make(w, name, canvas, active);
            field = p;
            seen = p;
            return p;
        };
        panel("MainMenu", menu->MainMenu, scene.MainMenu, true);
        panel("SelectMode", menu->SelectMode, scene.SelectMode, true);
        panel("OffRoadRescueSelectLevel", menu->OffRoadRescueSelectLevel,
              scene.OffRoadRescueSelectLevel, true);
        panel("CityRescueSelectLevel", menu->CityRescueSelectLevel, scene.CityRescueSelectLevel,
              true);
        GameObject* selectTruck = panel("SelectTruck", menu->SelectTruck, scene.SelectTruck, true);
        GameObject* option = panel("Option", menu->Option, scene.Option, false);
        panel("ExitPanel", menu->ExitPanel, scene.ExitPanel, false);
        panel("ModeInfoText", menu->modeinfotext, scene.modeinfotext, false);
        panel("SondOffBtn", menu->SondOffBtn, scene.SondOffBtn, true);
        panel("SondONBtn", menu->SondONBtn, scene.SondONBtn, true);
        panel("BackgroundMusic", menu->BackgroundMusic, scene.BackgroundMusic, true);
        panel("VibrationOffBtn", menu->VibrationOffBtn, scene.VibrationOffBtn, true);
        panel("VibrationONBtn", menu->VibrationONBtn, scene.VibrationONBtn, true);
        panel("LoadingPanel", menu->LoadingPanel, scene.LoadingPanel, false);
        panel("NotEnoghCoinsMsg", menu->NotEnoghCoinsMsg, scene.NotEnoghCoinsMsg, false);
        scene.ScoreText = menu->ScoreText = Make(w, "ScoreText", selectTruck)->AddComponent<Text>();

        scene.PlayBtn = MakeButton(w, "PlayBtn", canvas, menu, "PlayBtn_Click");
        scene.CityRescueBtn = MakeButton(w, "CityRescueBtn", canvas, menu, "CityRescueBtn_Click");
        scene.SoundBtn = MakeButton(w, "SoundBtn", option, menu, "SoundBtn_Click");
        scene.VibrationBtn = MakeButton(w, "VibrationBtn", option, menu, "VibrationBtn_Click");
        scene.ColorNextBtn = MakeButton(w, "ColorNextBtn", canvas, menu, "ColorNext_Click");
        scene.BuyBtn = scene.UnLockCarBtn = menu->UnLockCarBtn =
            MakeButton(w, "UnLockCarBtn", selectTruck, menu, "UnLockCar2_Click");

        // The truck browser.
        GameObject* browserObj = Make(w, "TruckBrowser", selectTruck);
        auto* browser = browserObj->AddComponent<MyMenu>();
        scene.browser = browser;
        menu->myMenuScript = browser;
        GameObject* next = MakeButton(w, "NextTruckBtn", selectTruck, browser, "NextTruck_Select");
        next->GetComponent<Button>()->onClick.AddPersistentListener(
            PersistentCall(menu, "NextTruck_Select"));
        GameObject* prev =
            MakeButton(w, "PrevTruckBtn", selectTruck, browser, "PreviousTruck_Select");
        prev->GetComponent<Button>()->onClick.AddPersistentListener(
            PersistentCall(menu, "PreviousTruck_Select"));
        scene.NextTruckBtn = next;
        scene.PrevTruckBtn = prev;
        browser->nextBtn = next->GetComponent<Button>();
        browser->prevBtn = prev->GetComponent<Button>();
        scene.customizationPanel = browser->customizationPanel =
            Make(w, "CustomizationPanel", selectTruck);
        scene.Lock = browser->Lock = Make(w, "Lock", selectTruck);
        scene.TruckSelectBtn = browser->TruckSelectBtn =
            MakeButton(w, "TruckSelectBtn", selectTruck, browser, "Play");
        scene.PricesTagObjj = browser->PricesTagObjj = Make(w, "PriceTag", selectTruck);
        scene.TruckPrices = browser->TruckPrices = scene.PricesTagObjj->AddComponent<Text>();
        Ref<GameObject>* models[5] = {&browser->truck1, &browser->truck2, &browser->truck3,
                                      &browser->truck4, &browser->truck5};
        for (int t = 0; t < 5; ++t) {
            GameObject* m = Make(w, "ShowroomTruck" + std::to_string(t));
            *models[t] = m;
            scene.models.emplace_back(m);
        }

        GameObject* selObj = Make(w, "TruckSel");
        auto* sel = selObj->AddComponent<TruckSel>();
        sel->MainMenuScript = browser;
        scene.truckSel = sel;
        Ref<GameObject>* selModels[5] = {&sel->TruckModel1, &sel->TruckModel2, &sel->TruckModel3,
                                         &sel->TruckModel4, &sel->TruckModel5};
        for (int t = 0; t < 5; ++t) {
            GameObject* m = Make(w, "TruckModel" + std::to_string(t + 1));
            *selModels[t] = m;
            scene.selModels.emplace_back(m);
        }

        // Lock marks of levels 2–31, level 18's slot being the City Rescue mode lock.
        auto* locks = Make(w, "LevelUnlock")->AddComponent<LevelUnlock>();
        scene.locks = locks;
        scene.lockOf.resize(32);
        for (int n = 2; n <= 31; ++n) {
            const std::string field =
                n == 18 ? "LockCityRescueMode" : "LockLevel" + std::to_string(n);
            GameObject* lock = Make(w, field, canvas, n % 2 == 0);  // mixed start states
            std::optional<FieldPtr> f = FindField(*locks, field);
            if (f) {
                if (RefBase** ref = std::get_if<RefBase*>(&*f))
                    (*ref)->reset(lock);
            }
            scene.lockOf[static_cast<std::size_t>(n)] = lock;
        }

        // The settings panel.
        auto* settings = Make(w, "Settings", option)->AddComponent<MySettingsController>();
        scene.settings = settings;
        settings->SelcetorSprite = kChosen;
        settings->UN_SelcetorSprite = kNotChosen;
        Ref<Image>* schemes[5] = {&settings->steeringImage, &settings->touchImage,
                                  &settings->tiltImage, &settings->joyStickImage,
                                  &settings->keyBoardImage};
        for (int c = 0; c < 5; ++c) {
            auto* img = Make(w, "Scheme" + std::to_string(c), option)->AddComponent<Image>();
            img->sprite = kAsAuthored;
            *schemes[c] = img;
            scene.schemeImages.emplace_back(img);
        }
        scene.KeyboardChoice = settings->Keyboard = Make(w, "KeyboardChoice", option);
        Ref<Image>* qualities[3] = {&settings->LowSettings_Image, &settings->MediumSettings_Image,
                                    &settings->HighSettings_Image};
        for (int q = 0; q < 3; ++q) {
            auto* img = Make(w, "Quality" + std::to_string(q), option)->AddComponent<Image>();
            img->sprite = kAsAuthored;
            *qualities[q] = img;
            scene.qualityImages.emplace_back(img);
        }

        // Watches the store's pending writes from Update, after the menu's Start.
        auto* probe = Make(w, "FlushProbe")->AddComponent<Recorder>();
        probe->action = [this](Recorder&, std::string_view hook) {
            if (hook != "Update")
                return;
            scene.soundDirty.push_back(PlayerPrefs::Store().IsDirty("Sound Status"));
            scene.vibrationDirty.push_back(PlayerPrefs::Store().IsDirty("Vibration"));
        };
    }
};

}  // namespace menu_test
