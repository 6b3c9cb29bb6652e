/*
 * Redraws the truck display from `truckCounter` in every late update, so the browsing handlers
 * only move the counter and touch no widget themselves. The counter is loaded from the stored
 * selection at the start and again on going back, and only `Play` writes it to the store. Browsing
 * therefore changes nothing lasting until `Play` is called.
 */
#include "game/menu/MyMenu.h"

#include <string>

#include "game/menu/MenuObjects.h"
#include "game/menu/TruckCatalogue.h"
#include "game/mission/PlayerPrefManager.h"

using MenuObjects::SetInteractable;
using MenuObjects::SetShown;

namespace {

// The highest valid index, not the number of trucks: five trucks give 4.
constexpr int kLastTruck = TruckCatalogue::Count - 1;

}  // namespace

void MyMenu::Start() {
    truckCounter = PlayerPrefManager::GetTruckSelection();
}

void MyMenu::ShowOnlyModel(int truckIndex) {
    // The position in this list is the truck index, 0 for `truck1` up to 4 for `truck5`, so the
    // order must not change.
    MenuObjects::ShowOnly({&truck1, &truck2, &truck3, &truck4, &truck5}, truckIndex);
}

void MyMenu::LateUpdate() {
    const int c = truckCounter;
    const TruckOffer* truck = TruckCatalogue::Find(c);
    if (!truck)
        return;  // no truck of that index: nothing changes
    // Truck 0 is shown as owned without asking the catalogue. It is also the lower end of the
    // range, so the previous button is closed here.
    if (c == 0) {
        SetShown(customizationPanel, true);
        SetShown(TruckSelectBtn, true);
        SetShown(Lock, false);
        ShowOnlyModel(0);
        SetInteractable(prevBtn, false);
        SetInteractable(nextBtn, true);
        SetShown(PricesTagObjj, false);
        return;
    }
    if (TruckCatalogue::IsOwned(c)) {
        // Owned: no lock or price; it can be customised and selected.
        SetShown(Lock, false);
        SetShown(TruckSelectBtn, true);
        SetShown(customizationPanel, true);
        if (TruckPrices)
            TruckPrices->text.clear();
        SetShown(PricesTagObjj, false);
    } else {
        // Not owned: its price and the lock; it can be neither selected nor customised.
        SetShown(PricesTagObjj, true);
        if (TruckPrices)
            TruckPrices->text = std::string(truck->priceText);
        SetShown(Lock, true);
        SetShown(TruckSelectBtn, false);
        SetShown(customizationPanel, false);
    }
    ShowOnlyModel(c);
    // Back is always open; next up to the last truck.
    SetInteractable(prevBtn, true);
    // With truck 3 on display next is open; with truck 4 it is closed.
    SetInteractable(nextBtn, c != kLastTruck);
}

void MyMenu::NextTruck_Select() {
    // Never past the last truck.
    if (truckCounter < kLastTruck)
        truckCounter += 1;
}

void MyMenu::PreviousTruck_Select() {
    // A counter above the range comes down one click at a time: 7, 6, 5, then 4, where the display
    // follows again.
    if (truckCounter > 0)
        truckCounter -= 1;
}

void MyMenu::Play() {
    // Returning before the write keeps the stored selection as it was, and the message reads it
    // back to report it.
    if (!TruckCatalogue::Find(truckCounter)) {
        kestrel::Debug::LogError("[menu] truck " + std::to_string(truckCounter) +
                                 " is not one of trucks 0-4; the selection stays " +
                                 std::to_string(PlayerPrefManager::GetTruckSelection()));
        return;
    }
    PlayerPrefManager::SetTruckSelection(truckCounter);
}

void MyMenu::BackButtonClick() {
    truckCounter = PlayerPrefManager::GetTruckSelection();
}

void MyMenu::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(nextBtn);
    KESTREL_FIELD(prevBtn);
    KESTREL_FIELD(customizationPanel);
    KESTREL_FIELD(truck1);
    KESTREL_FIELD(truck2);
    KESTREL_FIELD(truck3);
    KESTREL_FIELD(truck4);
    KESTREL_FIELD(truck5);
    KESTREL_FIELD(Lock);
    KESTREL_FIELD(truckCounter);
    KESTREL_FIELD(TruckSelectBtn);
    KESTREL_FIELD(TruckPrices);
    KESTREL_FIELD(PricesTagObjj);
    KESTREL_METHOD(NextTruck_Select);
    KESTREL_METHOD(PreviousTruck_Select);
    KESTREL_METHOD(Play);
    KESTREL_METHOD(BackButtonClick);
}
