// The garage shops on their own: paint, plates, suspension and the four upgrade pages, each
// with the truck browser of the menu, as a scene builder wires them. Stored values that are
// out of range or malformed give the defaults; no press charges for nothing.

#include <string>
#include <vector>

#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "game/garage/AirIntakeUpgradeCarScript.h"
#include "game/garage/BrakeUpgradeCarScript.h"
#include "game/garage/CarCustomization.h"
#include "game/garage/ExhaustUpgradeCarScript.h"
#include "game/garage/GarageStore.h"
#include "game/garage/NumberPlateCus.h"
#include "game/garage/SuspensionCustomization.h"
#include "game/garage/UpgradeCarScript.h"
#include "game/menu/MyMenu.h"
#include "game/mission/PlayerPrefManager.h"
#include "game/support/game_fixture.h"
#include "scenes/builders/truck.h"
#include "vehicle/car_controller.h"

namespace kestrel::testing {
namespace {

// Base of the shop tests. A shop takes the truck it works on from the browser's truckCounter, so a
// test changes trucks by writing that field, and the stored keys carry the same number. Cash is a
// plain stored integer that tests set after the shop is built.
class GarageTest : public GameWorldFixture {
protected:
    GarageTest() {
        browser = Make(world, "Browser")->AddComponent<MyMenu>();
        browser->truckCounter = 0;
    }
    /// A body part with its own material of colour `c`.
    MeshRenderer* Part(const std::string& name, Color c) {
        GameObject* go = Make(world, name);
        auto* r = go->AddComponent<MeshRenderer>();
        r->material()->color = c;
        return r;
    }
    static void SetCash(int cash) { PlayerPrefs::SetInt("Cash", cash); }
    static int Cash() { return PlayerPrefs::GetInt("Cash"); }

    MyMenu* browser = nullptr;
};

// ---- Paint ----------------------------------------------------------------------------------

class PaintTest : public GarageTest {
protected:
    // Wires a paint shop with the two colours the tests tap and the bodies of trucks 0 and 1; the
    // other colours and bodies stay unset. The object is enabled last, when the browser, the parts
    // and the buttons are in place.
    CarCustomization* Shop() {
        GameObject* go = Make(world, "PaintShop", nullptr, false);
        auto* s = go->AddComponent<CarCustomization>();
        s->MenuScScript = browser;
        s->wantedColor1 = Color(1, 0, 0, 1);
        s->wantedColor8 = Color(0, 0.5f, 1, 1);
        s->CarBody_1 = body1 = Part("Body1", kFactory0);
        s->CarBody_2 = Part("Body2", Color(0.2f, 0.2f, 0.2f, 1));
        // The wings get another colour than the body of the same truck, so the captured value
        // shows which of the two was read last.
        s->CarBody_2_Wings = Part("Body2Wings", kFactory1);
        buy = Make(world, "Buy");
        notEnough = Make(world, "NotEnough", nullptr, false);
        s->PurchaseBtn = buy;
        s->NotEnoughCoinsMsg = notEnough;
        go->SetActive(true);
        return s;
    }
    // As stored strings these read FFCC00FF and CC0000FF, since 0.8 * 255 is 204, or CC.
    const Color kFactory0{1.0f, 0.8f, 0.0f, 1.0f};
    const Color kFactory1{0.8f, 0.0f, 0.0f, 1.0f};
    MeshRenderer* body1 = nullptr;
    GameObject* buy = nullptr;
    GameObject* notEnough = nullptr;
};

// The first Step runs the shop's start, which finds no FirstColorDB, stores the colours it reads
// from the materials and the twelve wanted colours, and sets the flag so that later starts keep
// what is stored.
TEST_F(PaintTest, TheFirstStartCapturesTheFactoryColoursAndOwnsNothing) {
    Shop();
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstColorDB"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("DClrCar0"), "FFCC00FF");
    // Truck 1's last part read gives its colour.
    EXPECT_EQ(PlayerPrefs::GetString("DClrCar1"), "CC0000FF");
    // Trucks 5 to 9 are outside the browser and have no body in this shop, so they get eight zeros
    // instead of a captured colour. Trucks 2 to 4 are left unchecked, as no parts are wired for
    // them here.
    for (int t = 5; t < 10; ++t)
        EXPECT_EQ(PlayerPrefs::GetString("DClrCar" + std::to_string(t)), "00000000");
    EXPECT_EQ(PlayerPrefs::GetString("WColorDB1"), "FF0000FF");
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(PlayerPrefs::GetInt("Truck0ColorDB" + std::to_string(c)), 0);
}

// Buttons count from 1 and stored colours from 0, so button 8 owns Truck0ColorDB7. Its green of
// 0.5 is 127.5 of 255 and is stored rounded up as 80, giving 0080FFFF.
TEST_F(PaintTest, ABoughtColourIsStoredOwnedAndPaidOnceEvenWhenPressedTwiceInAFrame) {
    CarCustomization* s = Shop();
    Step();
    SetCash(1000);
    s->ColorChangeBtnClick_8();
    Step();
    EXPECT_TRUE(buy->activeSelf());
    EXPECT_EQ(body1->material()->color, Color(0, 0.5f, 1, 1));  // the preview
    s->CarColorBuyBtn_Click();
    // No Step lies between the presses, so the button is still showing and cannot stop the second
    // one; the ownership flag has to. With 1000 in cash a second charge of 500 would be affordable
    // and would leave 0.
    s->CarColorBuyBtn_Click();  // the same frame: the colour is owned now
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(PlayerPrefs::GetInt("Truck0ColorDB7"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("DClrCar0"), "0080FFFF");
    Step();
    EXPECT_FALSE(buy->activeSelf());
    // Another truck does not own it.
    browser->truckCounter = 1;
    // Whether the button shows is worked out per frame from the selected truck's own flag, so a
    // Step is needed after the browser moves.
    Step();
    EXPECT_TRUE(buy->activeSelf());
}

// Three refusals in a row on one shop: no colour chosen, a truck the browser does not offer, and
// 499 against a price of 500. Just the last one shows the message that is checked here.
TEST_F(PaintTest, NoChargeWithoutATapTooLittleCashOrATruckOutsideTheBrowser) {
    CarCustomization* s = Shop();
    Step();
    SetCash(5000);
    s->CarColorBuyBtn_Click();  // nothing tapped on this visit
    EXPECT_EQ(Cash(), 5000);
    s->ColorChangeBtnClick_1();
    browser->truckCounter = 5;
    s->CarColorBuyBtn_Click();
    EXPECT_EQ(Cash(), 5000);
    EXPECT_EQ(PlayerPrefs::GetInt("Truck5ColorDB0"), 0);
    // The tap on colour 1 still counts after the return to truck 0, so the next press gets as far
    // as the price check.
    browser->truckCounter = 0;
    SetCash(499);
    s->CarColorBuyBtn_Click();
    EXPECT_TRUE(notEnough->activeSelf());
    EXPECT_EQ(Cash(), 499);
    EXPECT_EQ(PlayerPrefs::GetInt("Truck0ColorDB0"), 0);
    // Leaving without buying puts the stored paint back.
    s->ColorBackBtn_Click();
    EXPECT_EQ(body1->material()->color, kFactory0);
}

// Stored paint strings set by hand: only one that parses repaints the model.
TEST_F(PaintTest, AStoredPaintIsAppliedOnlyWhenItParses) {
    struct Case {
        const char* stored;
        bool applies;
    };
    // Five or ten digits and a leading # are refused. Six digits are enough: 00ff00 parses as
    // opaque green, the same colour as 00FF00FF, so the two valid rows share one expected value.
    const Case cases[] = {{"", false},          {"ZZZZZZZZ", false},   {"12345", false},
                          {"#00FF00FF", false}, {"00FF00FF00", false}, {"00FF00FF", true},
                          {"00ff00", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        world.Clear();
        PlayerPrefs::OpenInMemory();
        // Clearing the world destroyed the browser made by the constructor. Without a new one the
        // shop would be wired to a dead object.
        browser = Make(world, "Browser")->AddComponent<MyMenu>();
        // Marks the first start as done. Otherwise the shop would capture the factory colours and
        // overwrite the string under test with FFCC00FF.
        PlayerPrefs::SetInt("FirstColorDB", 1);
        PlayerPrefs::SetString("DClrCar0", c.stored);
        Shop();
        Step();
        EXPECT_EQ(body1->material()->color, c.applies ? Color(0, 1, 0, 1) : kFactory0);
    }
}

// ---- Number plates --------------------------------------------------------------------------

class PlateTest : public GarageTest {
protected:
    // Wires twelve styles and, for each of ten trucks, a plate image and a text, both found by
    // truck number. All of it must be there before the object is enabled.
    NumberPlateCus* Shop() {
        GameObject* go = Make(world, "PlateShop", nullptr, false);
        auto* s = go->AddComponent<NumberPlateCus>();
        s->MenuScScript = browser;
        for (int i = 0; i < 12; ++i)
            s->NumberPlate.push_back(Sprite::Solid("Plate" + std::to_string(i)));
        for (int t = 0; t < 10; ++t) {
            GameObject* plate = Make(world, "CarPlate" + std::to_string(t));
            s->CarNumberP.emplace_back(plate->AddComponent<Image>());
            GameObject* text = Make(world, "CarPlateText" + std::to_string(t));
            s->CarNumberPTxt.emplace_back(text->AddComponent<Text>());
        }
        GameObject* field = Make(world, "Field");
        input = field->AddComponent<InputField>();
        input->SetCharacterLimit(GarageStore::kPlateTextLimit);
        // The handler is bound by its name as a string, so renaming NumberP_TextChanged would
        // break this link without a compile error.
        input->onValueChanged.AddPersistentListener(PersistentCall(s, "NumberP_TextChanged"));
        s->EnterNPText = input;
        buy = Make(world, "Buy");
        s->PurchaseBtn = buy;
        s->NotEnoughCoinsMsg = Make(world, "NotEnough", nullptr, false);
        go->SetActive(true);
        return s;
    }
    Text* CarText(NumberPlateCus* s, int t) {
        return s->CarNumberPTxt[static_cast<std::size_t>(t)].get();
    }
    Image* CarPlate(NumberPlateCus* s, int t) {
        return s->CarNumberP[static_cast<std::size_t>(t)].get();
    }
    InputField* input = nullptr;
    GameObject* buy = nullptr;
};

TEST_F(PlateTest, TheFirstStartStoresStylesFontColoursAndTheDefaultText) {
    NumberPlateCus* s = Shop();
    // Long enough for the default text to reach the plates, which happens 0.1 s after it is set.
    StepSeconds(0.2f);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstNmPDB"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("NpFontC4"), "00269F");
    EXPECT_EQ(PlayerPrefs::GetString("NpFontC8"), "520000");
    EXPECT_EQ(PlayerPrefs::GetString("NPTextDB"), "KESTREL");
    // Truck 3 is not the selected one: the text is shared, so it shows on the other trucks' plates
    // too.
    EXPECT_EQ(CarText(s, 3)->text, "KESTREL");
    EXPECT_EQ(input->text(), "KESTREL");
    EXPECT_EQ(CarPlate(s, 3)->sprite.name, "Plate0");
}

// Button 5 stands for style 4, whose font colour 00269F gives (0, 0x26/255, 0x9F/255). The
// purchase sets the ownership flag Truck0NumberP4 and makes the style the truck's current one in
// NmPCar0.
TEST_F(PlateTest, AStyleBoughtForATruckShowsItsFontColourAndChargesOnce) {
    NumberPlateCus* s = Shop();
    Step();
    SetCash(500);
    s->NumberP_ChangeBtnClick_5();
    Step();
    EXPECT_EQ(CarPlate(s, 0)->sprite.name, "Plate4");
    EXPECT_EQ(CarText(s, 0)->color, Color(0, 0x26 / 255.0f, 0x9F / 255.0f, 1));
    s->NumberPlateBuyBtn_Click();
    s->NumberPlateBuyBtn_Click();
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Truck0NumberP4"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("NmPCar0"), 4);
    Step();
    EXPECT_FALSE(buy->activeSelf());
}

TEST_F(PlateTest, BackAfterAnUnownedStyleRestoresTheStoredOneAndLeavesThePlateView) {
    NumberPlateCus* s = Shop();
    Step();
    s->NumberP_View();
    s->NumberP_ChangeBtnClick_6();
    Step();
    EXPECT_EQ(CarPlate(s, 0)->sprite.name, "Plate5");
    // Restores sprite and font colour within the call, as the checks follow without a Step. The
    // colour expected is that of style 0, the one still stored, because the preview of style 5 was
    // never bought.
    s->NumberPlateBackBtn_Click();
    EXPECT_EQ(CarPlate(s, 0)->sprite.name, "Plate0");
    EXPECT_EQ(CarText(s, 0)->color, Color(0x0D / 255.0f, 0x25 / 255.0f, 0x5B / 255.0f, 1));
    EXPECT_FALSE(s->NumberPlateViewBool);
}

// What a player types in any of the seven languages' scripts is stored as typed (12
// characters at most, control characters dropped) and spread to the plates 0.1 s later.
TEST_F(PlateTest, TypedTextIsStoredInEveryScriptCappedAndWithoutControlCharacters) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The \x7F literal is split because a hex escape takes in as many hex digits as follow:
    // written in one piece, the D and E would become part of the number. The tab and \x7F vanish
    // and the letters close up to ABCDE.
    const Case cases[] = {
        {"KESTREL 2026", "KESTREL 2026"},
        {"重型卡车", "重型卡车"},
        {"Großer LKW", "Großer LKW"},
        {"CAMIÓN", "CAMIÓN"},
        {"ÉLÉPHANT", "ÉLÉPHANT"},
        {"ट्रक", "ट्रक"},
        {"トラック", "トラック"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
        {"AB\tC\x7F"
         "DE",
         "ABCDE"},
    };
    NumberPlateCus* s = Shop();
    StepSeconds(0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        input->ActivateInputField();
        // Emptied before each case, as typing adds to what the field already holds.
        input->SetText("");
        input->TypeText(c.typed);
        // Stored in the same call as the typing, with no Step between; just the copy to the plates
        // is delayed, which is why 0.15 s pass before the next check.
        EXPECT_EQ(PlayerPrefs::GetString("NPTextDB"), c.stored);
        StepSeconds(0.15f);
        EXPECT_EQ(CarText(s, 2)->text, c.stored);
        EXPECT_EQ(input->text(), c.stored);
    }
}

// Needs no fixture: the cleaning works on the string alone, without a world or a store.
TEST(PlateText, CleaningCountsCharactersDropsControlsAndBrokenBytes) {
    struct Case {
        std::string in;
        std::string out;
    };
    // The limit counts code points, not bytes: the Hindi word has 4, so four of them make 16 and
    // three remain, and the Japanese text keeps 12 characters, or 36 bytes. A broken sequence
    // loses its own bytes but not the letter after it. Literals are split before B because B is a
    // hex digit; Z is not, so the last row needs no split.
    const Case cases[] = {
        {"", ""},
        {"ट्रकट्रकट्रकट्रक", "ट्रकट्रकट्रक"},  // 12 code points, never a split character
        {"日本語のテキストを十三文字です", "日本語のテキストを十三文"},
        {"A\xC3"
         "B",
         "AB"},  // a cut sequence
        {"A\xED\xA0\x80"
         "B",
         "AB"},  // a surrogate
        {"A\xC0\xAF"
         "B",
         "AB"},  // an overlong form
        {"A\xE2\x80\xA8"
         "B\r",
         "AB"},  // line separator and CR
        {"A\xC2\x85"
         "B",
         "AB"},                                // C1 control
        {"K\xEE\x80\x81Z", "K\xEE\x80\x81Z"},  // no font has it: kept (drawn as the fallback glyph)
    };
    for (const Case& c : cases)
        EXPECT_EQ(GarageStore::CleanPlateText(c.in), c.out) << c.in;
}

// ---- Suspension -----------------------------------------------------------------------------

class SuspensionTest : public GarageTest {
protected:
    // A floor with its top at y = 0, the height at which the garage trucks are placed, so that
    // their wheels have something to rest on.
    SuspensionTest() {
        GameObject* ground = Make(world, "Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    }
    // Builds a full rig for each truck, 12 m apart so that they do not touch, and stores the
    // controllers by truck number. The sliders get no listener here: moving one does not reach the
    // truck unless the test calls the setter itself.
    SuspensionCustomization* Shop() {
        GameObject* go = Make(world, "SuspensionShop", nullptr, false);
        auto* s = go->AddComponent<SuspensionCustomization>();
        s->MenuScScript = browser;
        for (int t = 0; t < scenes::kTruckCount; ++t) {
            scenes::TruckRig rig = scenes::BuildTruckRig(world, t, "Garage" + std::to_string(t),
                                                         {12.0f * static_cast<float>(t), 0, 0}, 0);
            s->CarControllerScript.emplace_back(rig.car);
        }
        // The maximum is set before the shop is enabled, so that a camber of 3 fits on the slider
        // when the shop writes its defaults.
        auto slider = [&](const char* name, float max) {
            auto* sl = Make(world, name)->AddComponent<Slider>();
            sl->SetMaxValue(max);
            return sl;
        };
        s->Frontslider = front = slider("Front", 0.3f);
        s->Rearslider = rear = slider("Rear", 0.3f);
        s->Camberslider = camber = slider("Camber", 10.0f);
        s->Fronttext = frontText = Make(world, "FrontText")->AddComponent<Text>();
        s->Cambertext = camberText = Make(world, "CamberText")->AddComponent<Text>();
        s->SuspensionPanel = panel = Make(world, "SuspensionPanel");
        s->CamberPanel = camberPanel = Make(world, "CamberPanel");
        s->NoticeMsg = notice = Make(world, "Notice", nullptr, false);
        s->NotEnoughCoinsMsg = notEnough = Make(world, "NotEnough", nullptr, false);
        s->Camber_NotEnoughCoinsMsg = camberNotEnough =
            Make(world, "CamberNotEnough", nullptr, false);
        s->CustomBtnsPanel = Make(world, "Buttons", nullptr, false);
        go->SetActive(true);
        return s;
    }
    CarController* Car(SuspensionCustomization* s, int t) {
        return s->CarControllerScript[static_cast<std::size_t>(t)].get();
    }
    Slider *front = nullptr, *rear = nullptr, *camber = nullptr;
    Text *frontText = nullptr, *camberText = nullptr;
    GameObject *panel = nullptr, *camberPanel = nullptr, *notice = nullptr, *notEnough = nullptr,
               *camberNotEnough = nullptr;
};

TEST_F(SuspensionTest, TheFirstStartStoresTheDefaultsAndPutsThemOnSlidersAndTruck) {
    SuspensionCustomization* s = Shop();
    // Start values are checked after 0.6 s of game time; the other suspension tests also wait this
    // long before they touch a slider.
    StepSeconds(0.6f);
    // Truck 9 is not selected, so its key shows that the defaults are stored for more than the
    // truck on display.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FSCar9"), 0.1f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SCCar0"), 3.0f);
    EXPECT_FLOAT_EQ(front->value(), 0.1f);
    EXPECT_FLOAT_EQ(camber->value(), 3.0f);
    // Each value went back through its own slider's setter: camber on both axles.
    EXPECT_FLOAT_EQ(Car(s, 0)->frontCamber(), 3.0f);
    EXPECT_FLOAT_EQ(Car(s, 0)->rearCamber(), 3.0f);
    EXPECT_FLOAT_EQ(Car(s, 0)->frontLeftWheel->suspensionDistance, 0.1f);
    s->Sus_Btn_Click();
    Step();
    // This readout is the value times 100, not its share of the slider's range, which would be
    // 33.3% for 0.1 of 0.3. Camber uses another scale: 3 reads as 30.0%.
    EXPECT_EQ(frontText->text, "10.0%");
    s->CamberChange_Btn_Click();
    Step();
    EXPECT_EQ(camberText->text, "30.0%");
}

TEST_F(SuspensionTest, AMovedSliderAsksBeforeLeavingAndDiscardingRestoresForFree) {
    SuspensionCustomization* s = Shop();
    StepSeconds(0.6f);
    SetCash(700);
    s->Sus_Btn_Click();
    front->SetValue(0.25f);
    // Called by hand with the slider's new value, in place of the listener a scene would have.
    // This moves the wheel at once but stores nothing.
    s->SetFrontSuspensionDistancesBySlider(0.25f);
    EXPECT_FLOAT_EQ(Car(s, 0)->frontLeftWheel->suspensionDistance, 0.25f);
    // Back compares the sliders with the stored values. As 0.25 differs from 0.1, the notice
    // appears and the page stays open until the player answers; NO then closes it and puts 0.1
    // back on both slider and wheel.
    s->SusBack_Btn_Click();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    s->NO_Btn_Click();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FLOAT_EQ(front->value(), 0.1f);
    EXPECT_FLOAT_EQ(Car(s, 0)->frontLeftWheel->suspensionDistance, 0.1f);
    EXPECT_EQ(Cash(), 700);
}

TEST_F(SuspensionTest, PayingStoresBothValuesOnceAndNeedsAnOpenPage) {
    SuspensionCustomization* s = Shop();
    StepSeconds(0.6f);
    SetCash(1000);
    s->Buy_SuspensionBtn_Click();  // no page open
    EXPECT_EQ(Cash(), 1000);
    s->Sus_Btn_Click();
    // No setter is called for these two, so the purchase must read the sliders themselves. One
    // payment of 500 covers front and rear together.
    front->SetValue(0.2f);
    rear->SetValue(0.15f);
    s->Buy_SuspensionBtn_Click();
    s->Buy_SuspensionBtn_Click();  // the same frame: the page has closed
    EXPECT_EQ(Cash(), 500);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FSCar0"), 0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("RSCar0"), 0.15f);
    // The camber page: 499 is not enough and the page stays open.
    SetCash(499);
    s->CamberChange_Btn_Click();
    camber->SetValue(6.0f);
    s->Buy_SuspensionBtn_Click();
    EXPECT_TRUE(camberNotEnough->activeSelf());
    EXPECT_EQ(Cash(), 499);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SCCar0"), 3.0f);
    SetCash(500);
    // The refused purchase left the page open and the slider at 6, so the same press goes through
    // once the cash is there. It also puts the camber on the truck, as no setter was called
    // before.
    s->Buy_SuspensionBtn_Click();
    EXPECT_EQ(Cash(), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SCCar0"), 6.0f);
    EXPECT_FLOAT_EQ(Car(s, 0)->rearCamber(), 6.0f);
    EXPECT_FALSE(camberPanel->activeSelf());
}

// ---- Upgrades -------------------------------------------------------------------------------

template <class Page>
struct PageParts {
    Page* page = nullptr;
    Image *bar = nullptr, *up = nullptr, *down = nullptr;
    Text *label = nullptr, *readout = nullptr;
    GameObject *buy = nullptr, *install = nullptr, *installed = nullptr, *notEnough = nullptr;
    std::vector<GameObject*> markers;
};

class UpgradeTest : public GarageTest {
protected:
    template <class Page>
    PageParts<Page> Build(Ref<Text> Page::*price) {
        PageParts<Page> p;
        GameObject* go = Make(world, "Page", nullptr, false);
        p.page = go->AddComponent<Page>();
        p.page->MenuScScript = browser;
        auto image = [&](const char* n) { return Make(world, n)->AddComponent<Image>(); };
        p.page->AccelerationBar = p.bar = image("Bar");
        p.page->AccelerationUpgradeBar = p.up = image("Up");
        p.page->AccelerationDowngradeBar = p.down = image("Down");
        p.page->AccelerationUpgradeText = p.label = Make(world, "Label")->AddComponent<Text>();
        p.page->AccelerationText = p.readout = Make(world, "Readout")->AddComponent<Text>();
        p.page->*price = priceText = Make(world, "Price")->AddComponent<Text>();
        p.page->PurchaseBtn = p.buy = Make(world, "Buy");
        p.page->InstalledBtn = p.install = Make(world, "Install");
        p.page->AlReady_InstalledBtn = p.installed = Make(world, "Installed");
        p.page->NotEnoughCoinsMsg = p.notEnough = Make(world, "NotEnough", nullptr, false);
        // One marker per level, 0 to 11, added in order because a level is used as the index into
        // the list.
        for (int i = 0; i < 12; ++i) {
            p.markers.push_back(Make(world, "Marker" + std::to_string(i)));
            p.page->Installed.emplace_back(p.markers.back());
        }
        go->SetActive(true);
        // The Step lets the page open on the installed level, so the caller gets it ready to
        // press. Stored levels must therefore be written before Build().
        Step();
        return p;
    }
    // Belongs to the page built last; each Build() replaces it.
    Text* priceText = nullptr;
};

TEST_F(UpgradeTest, AStockTruckOpensOnLevelZeroWithEachPagesReadout) {
    PageParts<UpgradeCarScript> engine = Build(&UpgradeCarScript::Engine_PurchaseText);
    EXPECT_TRUE(engine.installed->activeSelf());
    EXPECT_FALSE(engine.buy->activeSelf());
    EXPECT_FLOAT_EQ(engine.bar->fillAmount(), 0.10f);
    EXPECT_EQ(engine.readout->text, "1.00");
    EXPECT_TRUE(engine.markers[0]->activeSelf());
    EXPECT_FALSE(engine.markers[1]->activeSelf());
    // The pages share the bar but not the format of the readout: level 0 reads 1.00 for engine and
    // brake, 100.00mph for exhaust and 1mph for air intake.
    EXPECT_EQ(Build(&ExhaustUpgradeCarScript::Exhaust_PurchaseText).readout->text, "100.00mph");
    EXPECT_EQ(Build(&BrakeUpgradeCarScript::Brake_PurchaseText).readout->text, "1.00");
    EXPECT_EQ(Build(&AirIntakeUpgradeCarScript::AirIntake_PurchaseText).readout->text, "1mph");
}

TEST_F(UpgradeTest, BuyingALevelInstallsItPaysOnceAndEachTruckHasItsOwn) {
    PageParts<UpgradeCarScript> p = Build(&UpgradeCarScript::Engine_PurchaseText);
    // Button 4 is level 3. The label is not the difference between the bars: 0.40 against the
    // stock 0.10 would be 0.30, while the engine page shows 0.20.
    p.page->EngineUpgradeBtnClick_4();
    EXPECT_FLOAT_EQ(p.up->fillAmount(), 0.40f);
    EXPECT_EQ(p.label->text, "(+ 0.20)");
    EXPECT_EQ(priceText->text, "1500");
    EXPECT_TRUE(p.buy->activeSelf());
    SetCash(1499);
    p.page->BuyBtn_Click();
    EXPECT_TRUE(p.notEnough->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("EngineDbCar0EngineNo3"), 0);
    // Twice the price of 1500, so a second charge in the same frame would be affordable and would
    // show up as 0 left instead of 1500.
    SetCash(3000);
    p.page->BuyBtn_Click();
    p.page->BuyBtn_Click();  // the same frame: owned now
    EXPECT_EQ(Cash(), 1500);
    // A purchase writes four keys: the installed level, which the look applies in a mission, the
    // ownership flag of that level, the bar fill of the installed part, and the fill kept for that
    // level.
    EXPECT_EQ(PlayerPrefs::GetInt("CrntEngineCar0"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("EngineDbCar0EngineNo3"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EngineDbCar0"), 0.40f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EngineDbCar0EngineNom3"), 0.40f);
    EXPECT_TRUE(p.markers[3]->activeSelf());
    EXPECT_FALSE(p.markers[0]->activeSelf());
    browser->truckCounter = 1;
    // Opens the page again for the truck now selected. The flag bought above carries truck 0 in
    // its key, so level 3 is for sale again here.
    p.page->EngineBtn_Click();
    p.page->EngineUpgradeBtnClick_4();
    EXPECT_TRUE(p.buy->activeSelf());
}

TEST_F(UpgradeTest, AnOwnedLowerLevelComparesRedAndReinstallsForFree) {
    // Sets up a truck that owns levels 2 and 5 with 5 installed. Flags, fills and the current
    // level have to agree, as a purchase would have left them, and must be there before the page
    // opens.
    PlayerPrefs::SetInt("ExhaustDbCar0ExhaustNo2", 1);
    PlayerPrefs::SetFloat("ExhaustDbCar0ExhaustNom2", 0.30f);
    PlayerPrefs::SetInt("ExhaustDbCar0ExhaustNo5", 1);
    PlayerPrefs::SetFloat("ExhaustDbCar0ExhaustNom5", 0.60f);
    PlayerPrefs::SetFloat("ExhaustDbCar0", 0.60f);
    PlayerPrefs::SetInt("CrntExhaustCar0", 5);
    PageParts<ExhaustUpgradeCarScript> p = Build(&ExhaustUpgradeCarScript::Exhaust_PurchaseText);
    p.page->ExhaustUpgradeBtnClick_3();
    EXPECT_EQ(p.label->text, "(- 0.15)");
    // When the tapped level is lower, the main bar drops to its 0.30 and the downgrade bar holds
    // the installed 0.60, so the stretch between them is what would be lost.
    EXPECT_FLOAT_EQ(p.bar->fillAmount(), 0.30f);
    EXPECT_FLOAT_EQ(p.down->fillAmount(), 0.60f);
    EXPECT_TRUE(p.install->activeSelf());
    SetCash(0);
    // Cash is 0, so this passes just because an owned level is installed without a price check.
    p.page->ExhaustInstallBtn_Click();
    EXPECT_EQ(PlayerPrefs::GetInt("CrntExhaustCar0"), 2);
    EXPECT_EQ(Cash(), 0);
}

// Installed levels set by hand outside 0–11, and a stored truck index outside the browser:
// the page opens on the stock part and nothing is charged.
TEST_F(UpgradeTest, AStoredLevelOutsideTheTableOpensOnTheStockPart) {
    for (const int stored : {-1, 12, 99, -2147483647}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetInt("CrntBrakeCar0", stored);
        // A new page per value, with its own markers, so nothing shown by the page before can
        // satisfy the checks. The stored level is read anew each time.
        PageParts<BrakeUpgradeCarScript> p = Build(&BrakeUpgradeCarScript::Brake_PurchaseText);
        EXPECT_TRUE(p.markers[0]->activeSelf());
        EXPECT_FLOAT_EQ(p.bar->fillAmount(), 0.10f);
        EXPECT_FALSE(p.buy->activeSelf());
    }
    // Truck 7 is outside the browser, so a tap and a press on buy must leave the cash alone
    // although 10000 is on hand.
    browser->truckCounter = 7;
    SetCash(10000);
    PageParts<BrakeUpgradeCarScript> p = Build(&BrakeUpgradeCarScript::Brake_PurchaseText);
    p.page->BrakeUpgradeBtnClick_2();
    p.page->BuyBtn_Click();
    EXPECT_EQ(Cash(), 10000);
}

}  // namespace
}  // namespace kestrel::testing
