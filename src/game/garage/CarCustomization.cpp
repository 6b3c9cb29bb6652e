/*
 * Previews palette colours on the displayed truck, sells them and keeps the results in
 * PlayerPrefs. A palette button goes through ColorChange, which only records the choice;
 * LateUpdate then paints the preview and refreshes the buy button for as long as ClickBool is set.
 * Buying writes ownership and paint, while leaving the page ends the preview and restores the
 * stored paint unless the colour is owned. Start fills the store on the first run and paints the
 * trucks from it on later ones.
 */
#include "game/garage/CarCustomization.h"

#include <string>
#include <vector>

#include "game/garage/GarageStore.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MyMenu.h"
#include "game/mission/PlayerPrefManager.h"

using kestrel::Color;
using kestrel::PlayerPrefs;
using kestrel::Ref;
using kestrel::Renderer;

namespace {

// The colour index in this key counts from 0, unlike the palette buttons: button 5 on truck 2
// gives "Truck2ColorDB4".
std::string OwnedKey(int t, int c) {
    return "Truck" + std::to_string(t) + "ColorDB" + std::to_string(c);
}

}  // namespace

// Gives access by number to the twelve separate fields. k must be 1–12, as it is not checked; the
// result is a reference into this object, which lets Reflect bind the fields through it.
Color& CarCustomization::WantedColor(int k) {
    Color* colors[12] = {&wantedColor1, &wantedColor2,  &wantedColor3,  &wantedColor4,
                         &wantedColor5, &wantedColor6,  &wantedColor7,  &wantedColor8,
                         &wantedColor9, &wantedColor10, &wantedColor11, &wantedColor12};
    return *colors[k - 1];
}

namespace {

// The list holds pointers to the script's own fields, so it must not outlive `s`. The fields may
// be unset, which is why callers test each part before use. An index outside 0–4, such as the -1
// of a missing browser, gives an empty list and the callers' loops do nothing.
std::vector<const Ref<Renderer>*> PartsOf(const CarCustomization& s, int t) {
    switch (t) {
        case 0:
            return {&s.CarBody_1};
        case 1:
            return {&s.CarBody_2, &s.CarBody_2_Wings};
        case 2:
            return {&s.CarBody_3, &s.CarBody_3_Wing1, &s.CarBody_3_Wing2};
        case 3:
            return {&s.CarBody_4};
        case 4:
            return {&s.CarBody_5, &s.CarBody_5_Wing1, &s.CarBody_5_Wing2};
        default:
            return {};
    }
}

}  // namespace

// Only a stored 1 counts as bought; any other value leaves the colour for sale.
bool CarCustomization::Owned(int t, int c) const {
    return PlayerPrefs::GetInt(OwnedKey(t, c)) == 1;
}

void CarCustomization::PaintTruck(int t, const Color& c) {
    for (const Ref<Renderer>* part : PartsOf(*this, t)) {
        if (*part)
            (*part)->material()->color = c;
    }
}

void CarCustomization::PaintFromStore(int t) {
    Color stored;
    if (GarageStore::ParseStoredColor(PlayerPrefs::GetString("DClrCar" + std::to_string(t)),
                                      stored))
        PaintTruck(t, stored);
}

void CarCustomization::Start() {
    const Ref<kestrel::Image>* buttons[12] = {&ButtonImage_1,  &ButtonImage_2,  &ButtonImage_3,
                                              &ButtonImage_4,  &ButtonImage_5,  &ButtonImage_6,
                                              &ButtonImage_7,  &ButtonImage_8,  &ButtonImage_9,
                                              &ButtonImage_10, &ButtonImage_11, &ButtonImage_12};
    // The buttons take their tint from the palette fields, so a swatch shows the same colour that
    // a tap on it will preview.
    for (int k = 1; k <= 12; ++k) {
        if (*buttons[k - 1])
            (*buttons[k - 1])->color = WantedColor(k);
    }
    // These keys count from 1 ("WColorDB1" to "WColorDB12"), while the ownership keys count from
    // 0. They are rewritten on every start, so they follow changes to the palette fields.
    for (int k = 1; k <= 12; ++k)
        PlayerPrefs::SetString("WColorDB" + std::to_string(k),
                               GarageStore::PaintString(WantedColor(k)));

    // Once the flag is set, the factory colours must not be captured again, or they would
    // overwrite paint the player has bought.
    if (PlayerPrefs::GetInt("FirstColorDB") != 0) {
        for (int t = 0; t < GarageStore::kShopTrucks; ++t)
            PaintFromStore(t);
        return;
    }
    // The very first start: the factory colours become the stored paint; where a truck has
    // several parts, the one read last gives its colour.
    for (int t = 0; t < GarageStore::kShopTrucks; ++t) {
        for (const Ref<Renderer>* part : PartsOf(*this, t)) {
            if (*part)
                DeafultColorCar[t] = (*part)->material()->color;
        }
    }
    for (int t = 0; t < GarageStore::kShopTrucks; ++t)
        PlayerPrefs::SetString("DClrCar" + std::to_string(t),
                               GarageStore::PaintString(DeafultColorCar[t]));
    // Trucks 5–9 have no body parts here to read a colour from, so their keys get a fixed string.
    for (int t = GarageStore::kShopTrucks; t < GarageStore::kKeyedTrucks; ++t)
        PlayerPrefs::SetString("DClrCar" + std::to_string(t), "00000000");
    // Set after the paint strings are written, because later starts take the flag to mean that the
    // store is filled.
    PlayerPrefs::SetInt("FirstColorDB", 1);
}

// Repaints on every frame of a preview, so if the browser moves to another truck, that truck takes
// the tapped colour and the buy button follows its own ownership. After a purchase Owned turns
// true and the next pass hides the button.
void CarCustomization::LateUpdate() {
    if (!ClickBool)
        return;
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    PaintTruck(t, wantedColorSelected);
    MenuObjects::SetShown(PurchaseBtn, !Owned(t, ColorCounter));
}

// Keeps the choice in two forms: the index from 0 for the ownership key and the colour itself for
// painting and storing. Button 12 gives index 11. Nothing is painted or paid here.
void CarCustomization::ColorChange(int k) {
    ColorCounter = k - 1;
    wantedColorSelected = WantedColor(k);
    ClickBool = true;
}

void CarCustomization::CarColorBuyBtn_Click() {
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    // Only a colour tapped on this visit, not yet owned, for a truck the browser shows.
    if (!ClickBool || !GarageStore::IsShopTruck(t) || Owned(t, ColorCounter))
        return;
    // A balance of exactly the price is enough. With less, only the message is shown and neither
    // the store nor the cash changes.
    if (PlayerPrefManager::GetCash() < GarageStore::kItemPrice) {
        MenuObjects::SetShown(NotEnoughCoinsMsg, true);
        return;
    }
    // Ownership is what makes a repeated press return early above, so it is recorded in the same
    // call that charges. The tapped colour also becomes the truck's stored paint, which
    // PaintFromStore will apply from now on.
    PlayerPrefs::SetInt(OwnedKey(t, ColorCounter), 1);
    PlayerPrefs::SetString("DClrCar" + std::to_string(t),
                           GarageStore::PaintString(wantedColorSelected));
    GarageStore::Pay(GarageStore::kItemPrice);
    // Shown after the payment so that the label has the new balance: 1200 before the purchase
    // reads 700 here.
    GarageStore::ShowCash(ScoreText);
}

void CarCustomization::ColorBackBtn_Click() {
    // Cleared first, otherwise the next LateUpdate would paint the preview over the restored
    // colour.
    ClickBool = false;
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    // An owned colour stays on the truck and its index is stored; an unowned one was only a
    // preview and is replaced by the stored paint.
    if (Owned(t, ColorCounter)) {
        PlayerPrefs::SetInt("SColorDB", ColorCounter);
        return;
    }
    DefaultSetColor();
}

void CarCustomization::DefaultSetColor() {
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    if (GarageStore::IsShopTruck(t))
        PaintFromStore(t);
}

void CarCustomization::ColorChangeBtnClick_1() {
    ColorChange(1);
}
void CarCustomization::ColorChangeBtnClick_2() {
    ColorChange(2);
}
void CarCustomization::ColorChangeBtnClick_3() {
    ColorChange(3);
}
void CarCustomization::ColorChangeBtnClick_4() {
    ColorChange(4);
}
void CarCustomization::ColorChangeBtnClick_5() {
    ColorChange(5);
}
void CarCustomization::ColorChangeBtnClick_6() {
    ColorChange(6);
}
void CarCustomization::ColorChangeBtnClick_7() {
    ColorChange(7);
}
void CarCustomization::ColorChangeBtnClick_8() {
    ColorChange(8);
}
void CarCustomization::ColorChangeBtnClick_9() {
    ColorChange(9);
}
void CarCustomization::ColorChangeBtnClick_10() {
    ColorChange(10);
}
void CarCustomization::ColorChangeBtnClick_11() {
    ColorChange(11);
}
void CarCustomization::ColorChangeBtnClick_12() {
    ColorChange(12);
}

void CarCustomization::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(MenuScScript);
    // Registers the fields as "wantedColor1" to "wantedColor12", the same numbering WantedColor
    // expects.
    for (int k = 1; k <= 12; ++k)
        r.field("wantedColor" + std::to_string(k), WantedColor(k));
    KESTREL_FIELD(ButtonImage_1);
    KESTREL_FIELD(ButtonImage_2);
    KESTREL_FIELD(ButtonImage_3);
    KESTREL_FIELD(ButtonImage_4);
    KESTREL_FIELD(ButtonImage_5);
    KESTREL_FIELD(ButtonImage_6);
    KESTREL_FIELD(ButtonImage_7);
    KESTREL_FIELD(ButtonImage_8);
    KESTREL_FIELD(ButtonImage_9);
    KESTREL_FIELD(ButtonImage_10);
    KESTREL_FIELD(ButtonImage_11);
    KESTREL_FIELD(ButtonImage_12);
    KESTREL_FIELD(CarBody_1);
    KESTREL_FIELD(CarBody_2);
    KESTREL_FIELD(CarBody_2_Wings);
    KESTREL_FIELD(CarBody_3);
    KESTREL_FIELD(CarBody_3_Wing1);
    KESTREL_FIELD(CarBody_3_Wing2);
    KESTREL_FIELD(CarBody_4);
    KESTREL_FIELD(CarBody_5);
    KESTREL_FIELD(CarBody_5_Wing1);
    KESTREL_FIELD(CarBody_5_Wing2);
    KESTREL_FIELD(NotEnoughCoinsMsg);
    KESTREL_FIELD(PurchaseBtn);
    KESTREL_FIELD(ScoreText);
    KESTREL_FIELD(ColorCounter);
    KESTREL_FIELD(wantedColorSelected);
    KESTREL_FIELD(ClickBool);
    // The registered names count from 1 and the array from 0, so truck 0 is "DeafultColorCar1".
    // The whole array is registered, although Start captures only entries 0–4.
    for (int i = 0; i < 10; ++i)
        r.field("DeafultColorCar" + std::to_string(i + 1), DeafultColorCar[i]);
    KESTREL_METHOD(ColorChangeBtnClick_1);
    KESTREL_METHOD(ColorChangeBtnClick_2);
    KESTREL_METHOD(ColorChangeBtnClick_3);
    KESTREL_METHOD(ColorChangeBtnClick_4);
    KESTREL_METHOD(ColorChangeBtnClick_5);
    KESTREL_METHOD(ColorChangeBtnClick_6);
    KESTREL_METHOD(ColorChangeBtnClick_7);
    KESTREL_METHOD(ColorChangeBtnClick_8);
    KESTREL_METHOD(ColorChangeBtnClick_9);
    KESTREL_METHOD(ColorChangeBtnClick_10);
    KESTREL_METHOD(ColorChangeBtnClick_11);
    KESTREL_METHOD(ColorChangeBtnClick_12);
    KESTREL_METHOD(CarColorBuyBtn_Click);
    KESTREL_METHOD(ColorBackBtn_Click);
}
