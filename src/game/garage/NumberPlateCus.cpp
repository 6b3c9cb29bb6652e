/*
 * Previews, sells and restores plate styles, and spreads one plate text over the garage. A tap on
 * a style button only records the wanted style, picture and colour and raises ClickBool; while
 * that flag is up, LateUpdate paints the recorded values every frame. Buying writes the choice to
 * PlayerPrefs, and leaving lowers the flag and, for a style not owned, repaints the truck from
 * what is stored. The text takes a separate path: it is cleaned, stored, and shown a moment later
 * by DelaySetText.
 */
#include "game/garage/NumberPlateCus.h"

#include <string>

#include "game/garage/GarageStore.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MyMenu.h"
#include "game/mission/PlayerPrefManager.h"

using kestrel::PlayerPrefs;

// Indexed by style, so it needs an entry for each of the GarageStore::kChoices styles that Start
// copies. The game reads the stored copies afterwards, so a colour edited here does not reach a
// player whose first start is already done.
const char* const NumberPlateCus::kFontColors[12] = {"0D255B", "000000", "000000", "000000",
                                                     "00269F", "FFFFFF", "000000", "FFFFFF",
                                                     "520000", "FFFFFF", "FFFFFF", "FFFFFF"};

namespace {

constexpr float kTextDelay = 0.1f;

// Ownership is kept per truck and style: truck 2 with style 7 gives "Truck2NumberP7".
std::string OwnedKey(int t, int s) {
    return "Truck" + std::to_string(t) + "NumberP" + std::to_string(s);
}

// Callers loop to kKeyedTrucks or pass the displayed truck's index, which may lie beyond a shorter
// list, so an index outside it yields nullptr and each caller tests the result.
template <class T>
T* At(const std::vector<kestrel::Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

}  // namespace

// With no styles set up the result is a default sprite; otherwise an index such as -1 falls back
// to style 0, so callers can pass a stored number unchecked.
kestrel::Sprite NumberPlateCus::PlateStyle(int s) const {
    if (NumberPlate.empty())
        return {};
    if (s < 0 || s >= static_cast<int>(NumberPlate.size()))
        s = 0;
    return NumberPlate[static_cast<std::size_t>(s)];
}

bool NumberPlateCus::Owned(int t, int s) const {
    return PlayerPrefs::GetInt(OwnedKey(t, s)) == 1;
}

void NumberPlateCus::Start() {
    // The flag separates later starts, which paint each truck's stored style, from the first one,
    // which writes style 0 and the font colours before setting the flag.
    if (PlayerPrefs::GetInt("FirstNmPDB") != 0) {
        for (int k = 0; k < GarageStore::kKeyedTrucks; ++k) {
            if (kestrel::Image* plate = At(CarNumberP, k))
                plate->sprite = PlateStyle(PlayerPrefs::GetInt("NmPCar" + std::to_string(k)));
        }
    } else {
        for (int k = 0; k < GarageStore::kKeyedTrucks; ++k) {
            if (kestrel::Image* plate = At(CarNumberP, k))
                plate->sprite = PlateStyle(0);
            PlayerPrefs::SetInt("NmPCar" + std::to_string(k), 0);
        }
        for (int s = 0; s < GarageStore::kChoices; ++s)
            PlayerPrefs::SetString("NpFontC" + std::to_string(s), kFontColors[s]);
        PlayerPrefs::SetInt("FirstNmPDB", 1);
    }
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    if (NumberUIImage)
        NumberUIImage->sprite = PlateStyle(PlayerPrefs::GetInt("NmPCar" + std::to_string(t)));
    if (PlayerPrefs::GetString("NPTextDB").empty())
        PlayerPrefs::SetString("NPTextDB", GarageStore::kDefaultPlateText);
    // The method is found by this string, so renaming DelaySetText means changing it here, in
    // NumberP_TextChanged and in Reflect.
    Invoke("DelaySetText", kTextDelay);
}

// The preview follows the truck on display because the index is read again on each frame. The
// handlers therefore paint nothing themselves.
void NumberPlateCus::LateUpdate() {
    if (!ClickBool)
        return;
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    // Only the plate on the truck needs a keyed index; the large preview below is painted for
    // whichever truck is shown.
    if (GarageStore::IsKeyedTruck(t)) {
        if (kestrel::Image* plate = At(CarNumberP, t))
            plate->sprite = WantedNumberPlate;
        if (kestrel::Text* text = At(CarNumberPTxt, t))
            text->color = GetFontColorrr;
    }
    // Ownership is read again each frame, so the button disappears after a purchase without the
    // buy handler touching it.
    MenuObjects::SetShown(PurchaseBtn, !Owned(t, NumberPCounter));
    if (NumberUIImage)
        NumberUIImage->sprite = WantedNumberPlate;
    if (NPText)
        NPText->color = GetFontColorrr;
}

// Takes the button's number, counted from 1, while styles count from 0: button 5 selects style 4
// and reads "NpFontC4". If that colour does not parse, the colour of the previous selection stays
// in GetFontColorrr.
void NumberPlateCus::NumberPChange(int k) {
    NumberPCounter = k - 1;
    WantedNumberPlate = PlateStyle(k - 1);
    GarageStore::ParseStoredColor(PlayerPrefs::GetString("NpFontC" + std::to_string(k - 1)),
                                  GetFontColorrr);
    ClickBool = true;
}

void NumberPlateCus::NumberPlateBuyBtn_Click() {
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    // Only a style tapped on this visit, not yet owned, for a truck the browser shows.
    if (!ClickBool || !GarageStore::IsShopTruck(t) || Owned(t, NumberPCounter))
        return;
    // Cash equal to the price is enough. The check comes before any write, so a refused purchase
    // leaves the stored values as they were.
    if (PlayerPrefManager::GetCash() < GarageStore::kItemPrice) {
        MenuObjects::SetShown(NotEnoughCoinsMsg, true);
        return;
    }
    // Buying also fits the style to this truck. Once the ownership key is 1, another press returns
    // at the check above and is not charged.
    PlayerPrefs::SetInt(OwnedKey(t, NumberPCounter), 1);
    PlayerPrefs::SetInt("NmPCar" + std::to_string(t), NumberPCounter);
    GarageStore::Pay(GarageStore::kItemPrice);
    GarageStore::ShowCash(ScoreText);
}

void NumberPlateCus::NumberPlateBackBtn_Click() {
    // Lowered before the plate is restored, since LateUpdate would otherwise paint the preview
    // over it again.
    ClickBool = false;
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    if (Owned(t, NumberPCounter))
        PlayerPrefs::SetInt("NumberP", NumberPCounter);
    else
        DefaultSetNumberPlate();
    NumberPlateViewBool = false;
}

void NumberPlateCus::DefaultSetNumberPlate() {
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    if (!GarageStore::IsKeyedTruck(t))
        return;
    // The index is corrected before it is used for both picture and colour. PlateStyle alone would
    // turn a stored 15 into picture 0, but the colour would still be looked up under "NpFontC15".
    int s = PlayerPrefs::GetInt("NmPCar" + std::to_string(t));
    if (!GarageStore::IsChoice(s))
        s = 0;
    if (kestrel::Image* plate = At(CarNumberP, t))
        plate->sprite = PlateStyle(s);
    GarageStore::ParseStoredColor(PlayerPrefs::GetString("NpFontC" + std::to_string(s)),
                                  GetFontColorrr);
    if (kestrel::Text* text = At(CarNumberPTxt, t))
        text->color = GetFontColorrr;
}

void NumberPlateCus::NumberP_View() {
    NumberPlateViewBool = true;
}

// The text is stored at once and shown after the delay. DelaySetText reads the stored value when
// it runs, not when it is scheduled, so it shows the latest edit.
void NumberPlateCus::NumberP_TextChanged() {
    const std::string typed = EnterNPText ? EnterNPText->text() : std::string();
    PlayerPrefs::SetString("NPTextDB", GarageStore::CleanPlateText(typed));
    Invoke("DelaySetText", kTextDelay);
    kestrel::Debug::Log("Function calling...");
}

void NumberPlateCus::DelaySetText() {
    // The cleaned text also goes back into the input field, so 15 typed characters shrink there to
    // the first 12 once the delay is over, provided none is a control character.
    const std::string text = GarageStore::CleanPlateText(PlayerPrefs::GetString("NPTextDB"));
    // Set without notifying: the field's change handler must not run again for it.
    if (EnterNPText && EnterNPText->text() != text)
        EnterNPText->SetTextWithoutNotify(text);
    for (const auto& t : CarNumberPTxt) {
        if (t)
            t->text = text;
    }
    for (const auto& t : BtnsNumberPTxt) {
        if (t)
            t->text = text;
    }
}

// The button handlers take no argument, so each passes its own number, counted from 1, to
// NumberPChange.
void NumberPlateCus::NumberP_ChangeBtnClick_1() {
    NumberPChange(1);
}
void NumberPlateCus::NumberP_ChangeBtnClick_2() {
    NumberPChange(2);
}
void NumberPlateCus::NumberP_ChangeBtnClick_3() {
    NumberPChange(3);
}
void NumberPlateCus::NumberP_ChangeBtnClick_4() {
    NumberPChange(4);
}
void NumberPlateCus::NumberP_ChangeBtnClick_5() {
    NumberPChange(5);
}
void NumberPlateCus::NumberP_ChangeBtnClick_6() {
    NumberPChange(6);
}
void NumberPlateCus::NumberP_ChangeBtnClick_7() {
    NumberPChange(7);
}
void NumberPlateCus::NumberP_ChangeBtnClick_8() {
    NumberPChange(8);
}
void NumberPlateCus::NumberP_ChangeBtnClick_9() {
    NumberPChange(9);
}
void NumberPlateCus::NumberP_ChangeBtnClick_10() {
    NumberPChange(10);
}
void NumberPlateCus::NumberP_ChangeBtnClick_11() {
    NumberPChange(11);
}
void NumberPlateCus::NumberP_ChangeBtnClick_12() {
    NumberPChange(12);
}

// Lists the private selection state along with the scene references, so a change to those members
// has to be carried through here too.
void NumberPlateCus::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(MenuScScript);
    KESTREL_FIELD(NotEnoughCoinsMsg);
    KESTREL_FIELD(PurchaseBtn);
    KESTREL_FIELD(ScoreText);
    // Sprites are reflected by their names.
    for (std::size_t i = 0; i < NumberPlate.size(); ++i)
        r.field("NumberPlate." + std::to_string(i), NumberPlate[i].name);
    KESTREL_FIELD(NumberUIImage);
    KESTREL_FIELD(NPText);
    KESTREL_FIELD(BtnsNumberPTxt);
    KESTREL_FIELD(CarNumberP);
    KESTREL_FIELD(CarNumberPTxt);
    KESTREL_FIELD(EnterNPText);
    KESTREL_FIELD(NumberPlateViewBool);
    KESTREL_FIELD(NumberPCounter);
    r.field("WantedNumberPlate", WantedNumberPlate.name);
    KESTREL_FIELD(GetFontColorrr);
    KESTREL_FIELD(ClickBool);
    KESTREL_METHOD(NumberP_ChangeBtnClick_1);
    KESTREL_METHOD(NumberP_ChangeBtnClick_2);
    KESTREL_METHOD(NumberP_ChangeBtnClick_3);
    KESTREL_METHOD(NumberP_ChangeBtnClick_4);
    KESTREL_METHOD(NumberP_ChangeBtnClick_5);
    KESTREL_METHOD(NumberP_ChangeBtnClick_6);
    KESTREL_METHOD(NumberP_ChangeBtnClick_7);
    KESTREL_METHOD(NumberP_ChangeBtnClick_8);
    KESTREL_METHOD(NumberP_ChangeBtnClick_9);
    KESTREL_METHOD(NumberP_ChangeBtnClick_10);
    KESTREL_METHOD(NumberP_ChangeBtnClick_11);
    KESTREL_METHOD(NumberP_ChangeBtnClick_12);
    KESTREL_METHOD(NumberPlateBuyBtn_Click);
    KESTREL_METHOD(NumberPlateBackBtn_Click);
    KESTREL_METHOD(NumberP_View);
    KESTREL_METHOD(NumberP_TextChanged);
    KESTREL_METHOD(DelaySetText);
}
