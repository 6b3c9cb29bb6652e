#pragma once
/// The truck browser of the menu's truck panel: five trucks, truck index 0–4. Shows the
/// truck on display, its lock mark and price while it is not bought, and once it is owned the
/// select button and the garage panel (the garage shops read `truckCounter`). `Play` stores
/// the truck on display as the selected truck.
///
/// The browser never moves past truck 4 and never stores an index outside 0–4. A stored
/// "Truck" outside 0–4 is shown as no truck (the display is left as it is) until the player
/// browses back into range.

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

class MyMenu : public kestrel::Behaviour {
    KESTREL_COMPONENT(MyMenu)
public:
    MyMenu() = default;
    MyMenu(const MyMenu&) = default;

    kestrel::Ref<kestrel::Button> nextBtn;
    kestrel::Ref<kestrel::Button> prevBtn;
    /// The garage panel.
    kestrel::Ref<kestrel::GameObject> customizationPanel;
    // Display models of trucks 0–4.
    kestrel::Ref<kestrel::GameObject> truck1;
    kestrel::Ref<kestrel::GameObject> truck2;
    kestrel::Ref<kestrel::GameObject> truck3;
    kestrel::Ref<kestrel::GameObject> truck4;
    kestrel::Ref<kestrel::GameObject> truck5;
    /// The lock mark.
    kestrel::Ref<kestrel::GameObject> Lock;
    /// The truck index on display.
    int truckCounter = 0;
    /// The select button.
    kestrel::Ref<kestrel::GameObject> TruckSelectBtn;
    /// The price text and the tag behind it.
    kestrel::Ref<kestrel::Text> TruckPrices;
    kestrel::Ref<kestrel::GameObject> PricesTagObjj;

    void Start() override;
    void LateUpdate() override;

    void NextTruck_Select();
    void PreviousTruck_Select();
    /// Stores the truck on display under "Truck".
    void Play();
    /// Back to the stored truck: browsing is undone.
    void BackButtonClick();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// Shows the display model of `truckIndex` and hides the other four.
    void ShowOnlyModel(int truckIndex);
};
