// Truck selection and purchase: the browser, the buy button and the showroom behaviours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu/TrailerModelSel.h"
#include "game/menu/TruckRotation.h"
#include "game/mission/PlayerPrefManager.h"
#include "menu_fixture.h"

namespace menu_test {
namespace {

// Checks the truck browser, the purchase and the showroom models against one price table. The
// tests set the stored cash, flags and selection, open the truck panel, move the browser's counter
// and run a frame, since the display follows the counter only when the browser updates. The
// browser and the menu each keep a counter of their own, and the next button drives both. Two
// tests at the end use no menu and build their own objects.
struct TruckRow {
    int c;
    const char* flag;  // "" for the free truck
    int price;
    const char* priceText;
};

// The row index equals the truck number, while the flag's number is one higher: truck 1 is kept
// under Car2Unlocked. Each step up costs 5000 more.
const TruckRow kTrucks[] = {
    {0, "", 0, ""},
    {1, "Car2Unlocked", 5000, "5000"},
    {2, "Car3Unlocked", 10000, "10000"},
    {3, "Car4Unlocked", 15000, "15000"},
    {4, "Car5Unlocked", 20000, "20000"},
};

/// The browser lives in the truck panel: it runs while that panel is shown.
class TruckBrowser : public MenuFixture {
protected:
    void EnterTruckPanel() {
        EnterMenu();
        scene.SelectTruck->SetActive(true);
        Step();  // the browser's first frame
    }
    /// Puts the browser on truck c and runs a frame so that its display follows.
    void Browse(int c) {
        scene.browser->truckCounter = c;
        Step();
    }
    // Gives the index of the shown model, or -1 when none is shown. A second shown model fails the
    // calling test, and the higher index is returned.
    int ShownModel() const {
        int shown = -1;
        for (std::size_t i = 0; i < scene.models.size(); ++i) {
            if (Shown(scene.models[i])) {
                EXPECT_EQ(shown, -1) << "two models shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
    // A copy of the visible states, so that a test can compare the whole row before and after a
    // frame.
    std::vector<bool> ModelStates() const {
        std::vector<bool> out;
        for (const Ref<GameObject>& m : scene.models)
            out.push_back(Shown(m));
        return out;
    }
    bool NextInteractable() { return scene.NextTruckBtn->GetComponent<Button>()->interactable(); }
    bool PrevInteractable() { return scene.PrevTruckBtn->GetComponent<Button>()->interactable(); }
};

TEST_F(TruckBrowser, DisplayOfEachTruckOwnedAndNot) {
    EnterTruckPanel();
    for (const TruckRow& t : kTrucks) {
        // The bought flag: only exactly 1 counts as bought.
        for (const int flag : {0, 2, -1, 1}) {
            // Ownership needs no flag for truck 0. For the others 2 and -1 leave the truck locked,
            // as 0 does.
            const bool owned = t.c == 0 || flag == 1;
            // Truck 0 has no flag to vary, so it runs once, in the pass where flag is 1.
            if (t.c == 0 && flag != 1)
                continue;  // always owned
            SCOPED_TRACE("truck " + std::to_string(t.c) + " with bought flag " +
                         std::to_string(flag));
            // The free truck has an empty flag name, and nothing is stored for it.
            if (*t.flag)
                PlayerPrefs::SetInt(t.flag, flag);
            // The marker shows whether the browser writes the price at all: truck 0 leaves it, an
            // owned truck blanks it, and locked truck 2 replaces it with "10000".
            scene.TruckPrices->text = "as before";
            Browse(t.c);
            EXPECT_EQ(Shown(scene.Lock), !owned);
            EXPECT_EQ(Shown(scene.TruckSelectBtn), owned);
            EXPECT_EQ(Shown(scene.customizationPanel), owned);
            EXPECT_EQ(Shown(scene.PricesTagObjj), !owned);
            const std::string price = t.c == 0 ? "as before" : owned ? "" : t.priceText;
            EXPECT_EQ(scene.TruckPrices->text, price);
            EXPECT_EQ(ShownModel(), t.c);
            EXPECT_EQ(PrevInteractable(), t.c != 0);
            EXPECT_EQ(NextInteractable(), t.c != 4);
        }
    }
}

TEST_F(TruckBrowser, AFreshInstallShowsTruckZeroReadyToSelect) {
    // With no selection stored, the browser starts on truck 0, which is owned and has nothing
    // before it, so the previous button is disabled.
    EnterTruckPanel();
    EXPECT_EQ(scene.browser->truckCounter, 0);
    EXPECT_EQ(ShownModel(), 0);
    EXPECT_TRUE(Shown(scene.customizationPanel));
    EXPECT_TRUE(Shown(scene.TruckSelectBtn));
    EXPECT_FALSE(PrevInteractable());
}

TEST_F(TruckBrowser, PurchaseNeedsTheWholePrice) {
    for (const TruckRow& t : kTrucks) {
        if (t.c == 0)
            continue;
        // One below, exactly at and one above the price: for truck 1, 4999 is refused and stays
        // whole, 5000 leaves 0 and 5001 leaves 1.
        for (const int cash : {t.price - 1, t.price, t.price + 1}) {
            SCOPED_TRACE("truck " + std::to_string(t.c) + " with " + std::to_string(cash));
            // A new store for each row. Otherwise the flag bought with the exact price would still
            // be set when the next row tries the same truck. The cash must be set after this.
            PlayerPrefs::OpenInMemory();
            PlayerPrefManager::SetRemCash(cash);
            EnterTruckPanel();
            Browse(t.c);
            // A refused purchase must leave the score text alone, which this marker makes visible.
            scene.ScoreText->text = "as before";
            Press(scene.BuyBtn);
            const bool bought = cash >= t.price;
            EXPECT_EQ(PlayerPrefs::GetInt(t.flag), bought ? 1 : 0);
            EXPECT_EQ(PlayerPrefManager::GetCash(), bought ? cash - t.price : cash);
            // A refusal shows the message and keeps the buy button; a purchase hides the button
            // and shows no message.
            EXPECT_EQ(Shown(scene.NotEnoghCoinsMsg), !bought);
            EXPECT_EQ(Shown(scene.UnLockCarBtn), !bought);
            EXPECT_EQ(scene.ScoreText->text,
                      bought ? std::to_string(cash - t.price) : std::string("as before"));
            // The select button and garage panel at once, and after the browser's next frame.
            EXPECT_EQ(Shown(scene.TruckSelectBtn), bought);
            Step();
            EXPECT_EQ(Shown(scene.TruckSelectBtn), bought);
            EXPECT_EQ(Shown(scene.customizationPanel), bought);
            EXPECT_EQ(Shown(scene.Lock), !bought);
        }
    }
}

TEST_F(TruckBrowser, AfterAPurchaseTheNextLockedTruckShowsItsLockWhileTheBuyButtonStaysHidden) {
    // Exactly the price of truck 1, so the purchase leaves no cash and truck 2 is still locked
    // when the browser moves on.
    PlayerPrefManager::SetRemCash(5000);
    EnterTruckPanel();
    Browse(1);
    Press(scene.BuyBtn);
    EXPECT_EQ(PlayerPrefs::GetInt("Car2Unlocked"), 1);
    Press(scene.NextTruckBtn);
    Step();
    EXPECT_EQ(scene.browser->truckCounter, 2);
    EXPECT_TRUE(Shown(scene.Lock));
    EXPECT_TRUE(Shown(scene.PricesTagObjj));
    EXPECT_EQ(scene.TruckPrices->text, "10000");
    EXPECT_FALSE(Shown(scene.TruckSelectBtn));
    EXPECT_FALSE(Shown(scene.UnLockCarBtn));  // only the purchase touches it
}

TEST_F(TruckBrowser, BuyingTheFreeTruckDoesNothing) {
    // More than any price in the table, so unchanged cash cannot be put down to a lack of money.
    PlayerPrefManager::SetRemCash(50000);
    EnterTruckPanel();
    Press(scene.BuyBtn);
    EXPECT_EQ(PlayerPrefManager::GetCash(), 50000);
    EXPECT_TRUE(Shown(scene.UnLockCarBtn));
}

TEST_F(TruckBrowser, BrowsingStopsAtTheLastTruckAndNeverStoresAnotherIndex) {
    EnterTruckPanel();
    // Four presses lead from truck 0 to truck 4. The limit of eight ends the loop even if the next
    // button never became disabled, and the checks below would then fail.
    for (int i = 0; i < 8; ++i) {
        Press(scene.NextTruckBtn);  // the browser's and the menu's handlers
        Step();
        if (!NextInteractable())
            break;
    }
    EXPECT_EQ(scene.browser->truckCounter, 4);
    EXPECT_FALSE(NextInteractable());
    // Called by name past the end (as a listener with a stale state would): it stays at 4.
    Call(*scene.browser, "NextTruck_Select");
    Call(*scene.menu, "NextTruck_Select");
    EXPECT_EQ(scene.browser->truckCounter, 4);
    EXPECT_EQ(scene.menu->truckCounter, 4);
    Step();
    EXPECT_EQ(ShownModel(), 4);
    // Play is what stores the browser's counter, so this shows that the extra calls above did not
    // push a fifth step into the preferences.
    Call(*scene.browser, "Play");
    EXPECT_EQ(PlayerPrefManager::GetTruckSelection(), 4);
}

TEST_F(TruckBrowser, StoredTruckOutsideTheBrowserIsShownAsNoTruckAndNeverStoredAgain) {
    for (const int stored : {7, -1}) {
        SCOPED_TRACE("stored truck " + std::to_string(stored));
        // Stored before the panel opens, because the browser takes its starting counter from here
        // and keeps it even when no truck has that number.
        PlayerPrefManager::SetTruckSelection(stored);
        EnterTruckPanel();
        // The scene's models, as authored (all shown): the display is not touched.
        const std::vector<bool> before = ModelStates();
        Step();
        EXPECT_EQ(scene.browser->truckCounter, stored);
        EXPECT_EQ(ModelStates(), before);
        // Drops earlier messages, so the count below covers the single one that Play logs when it
        // declines to store the index.
        Debug::ClearCaptured();
        Call(*scene.browser, "Play");
        EXPECT_EQ(PlayerPrefManager::GetTruckSelection(), stored);  // not written again
        EXPECT_EQ(Debug::CountContaining("[menu] truck"), 1u);
        // With plenty of cash, the purchase can fail only because no truck has this index.
        PlayerPrefManager::SetRemCash(50000);
        Press(scene.BuyBtn);
        EXPECT_EQ(PlayerPrefManager::GetCash(), 50000);
    }
}

TEST_F(TruckBrowser, MenuCounterClicksWithinTheSameBounds) {
    EnterTruckPanel();
    AudioLog::Clear();
    // The menu's counter is already at 0 and stays there, yet the call still clicks. Together with
    // the step to 1 that makes two clicks.
    Call(*scene.menu, "PreviousTruck_Select");
    EXPECT_EQ(scene.menu->truckCounter, 0);
    Call(*scene.menu, "NextTruck_Select");
    EXPECT_EQ(scene.menu->truckCounter, 1);
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(TruckBrowser, BackButtonReturnsToTheStoredTruck) {
    PlayerPrefs::SetInt("Car3Unlocked", 1);
    // The browser opens on the stored truck 2. Two presses take it to truck 4 without Play being
    // called, so the stored 2 is still there for the back button to return to.
    PlayerPrefManager::SetTruckSelection(2);
    EnterTruckPanel();
    EXPECT_EQ(scene.browser->truckCounter, 2);
    Press(scene.NextTruckBtn);
    Press(scene.NextTruckBtn);
    Step();
    EXPECT_EQ(ShownModel(), 4);
    Call(*scene.browser, "BackButtonClick");
    Step();
    EXPECT_EQ(scene.browser->truckCounter, 2);
    EXPECT_EQ(ShownModel(), 2);
    EXPECT_EQ(PlayerPrefManager::GetTruckSelection(), 2);
}

TEST_F(TruckBrowser, TruckSelShowsTheModelOneHigherAndIgnoresTruckZero) {
    EnterTruckPanel();
    for (const Ref<GameObject>& m : scene.selModels)
        m->SetActive(true);
    struct Case {
        int c;
        int shownModel;  // 1–5; 0 = all left as they were (all shown)
    };
    // The counter value is the number of the model left visible: 3 leaves only TruckModel3, at
    // index 2 of the list. 5 is past the browser's last truck but still has a model here, while 0
    // and -2 change nothing.
    for (const Case k : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{-2, 0}}) {
        SCOPED_TRACE("browser truck " + std::to_string(k.c));
        // Earlier rows hide models. Without showing them all again, the row with -2 would start
        // with only model 5 visible and could not tell whether the display was left alone.
        if (k.shownModel == 0) {
            for (const Ref<GameObject>& m : scene.selModels)
                m->SetActive(true);
        }
        Browse(k.c);
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(Shown(scene.selModels[static_cast<std::size_t>(n - 1)]),
                      k.shownModel == 0 || n == k.shownModel)
                << "TruckModel" << n;
        }
    }
}

TEST_F(MenuTestBase, TruckRotationTurnsTwentyDegreesPerSecondAboutItsVerticalAxis) {
    GameObject* turntable = Create("Turntable");
    turntable->AddComponent<TruckRotation>();
    StepSeconds(1.0f);
    // The turn goes toward smaller angles: 20 degrees below 0 in one second reads as 340 in the
    // range up to 360.
    EXPECT_NEAR(turntable->transform()->localEulerAngles().y, 340.0f, 0.01f);
    EXPECT_NEAR(turntable->transform()->localEulerAngles().x, 0.0f, 0.01f);
}

TEST_F(MenuTestBase, TrailerModelSelShowsModelNOnlyForAStoredOneToFive) {
    for (const int stored : {0, 1, 3, 5, 6, -1}) {
        SCOPED_TRACE("TruckSelected = " + std::to_string(stored));
        // Each row builds its own holder and models, so those of the previous row have to go
        // first.
        world.Clear();
        PlayerPrefs::SetInt("TruckSelected", stored);
        GameObject* holder = Create("Trailers");
        auto* sel = holder->AddComponent<TrailerModelSel>();
        // The component has five separate fields; the pointers let the loop below fill them by
        // number.
        Ref<GameObject>* fields[5] = {&sel->TrailerModel1, &sel->TrailerModel2, &sel->TrailerModel3,
                                      &sel->TrailerModel4, &sel->TrailerModel5};
        std::vector<GameObject*> models;
        for (int n = 1; n <= 5; ++n) {
            GameObject* m = Create("Trailer" + std::to_string(n));
            // Each model starts hidden, so a visible one is the component's doing. For 0, 6 and -1
            // all five must stay hidden.
            m->SetActive(false);
            *fields[n - 1] = m;
            models.push_back(m);
        }
        // The selection happens in this frame, which is why the fields and the stored number are
        // set before it.
        Step();
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(models[static_cast<std::size_t>(n - 1)]->activeSelf(), n == stored) << n;
    }
}

}  // namespace
}  // namespace menu_test
