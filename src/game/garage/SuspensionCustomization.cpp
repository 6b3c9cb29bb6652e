/*
 * Runs two shop pages, suspension and camber, that share one buy handler; ClickBool and
 * CamberChangeBool tell which page is open. Moving a slider changes the truck at once but stores
 * nothing. A purchase writes the slider values to PlayerPrefs, and closing a page, bought or
 * declined, runs SetDefaultSus, which loads the stored values again. That one restore step keeps a
 * bought setting and undoes a declined one, so storing must come before closing.
 */
#include "game/garage/SuspensionCustomization.h"

#include <cstdio>
#include <string>

#include "game/garage/GarageStore.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MyMenu.h"
#include "game/mission/PlayerPrefManager.h"
#include "vehicle/car_controller.h"

using kestrel::PlayerPrefs;
using MenuObjects::SetShown;

namespace {

// Serves both as the first-start value of every keyed truck and as the value stored by a purchase
// when a slider is not set.
constexpr float kDefaultSuspension = 0.1f;
constexpr float kDefaultCamber = 3.0f;
constexpr float kRestoreDelay = 0.5f;

// One decimal and a percent sign: 12.5 becomes "12.5%".
std::string Percent(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<double>(v));
    return buffer;
}

// Set without notifying, because the slider handlers raise the changed flags. A restore would
// otherwise count as an edit by the player, and the back button would ask about it.
void SetSlider(const kestrel::Ref<kestrel::Slider>& s, float v) {
    if (s)
        s->SetValueWithoutNotify(v);
}

}  // namespace

// Gives nullptr for an index outside the list, so the slider handlers can pass the displayed
// truck's index directly and test only the pointer.
kestrel::CarController* SuspensionCustomization::Controller(int t) const {
    if (t < 0 || t >= static_cast<int>(CarControllerScript.size()))
        return nullptr;
    return CarControllerScript[static_cast<std::size_t>(t)].get();
}

void SuspensionCustomization::Start() {
    // Defaults are written once for all keyed trucks, not just the one on display, so that the
    // restore finds values whichever truck is shown.
    if (PlayerPrefs::GetInt("FirstSusDB") == 0) {
        for (int t = 0; t < GarageStore::kKeyedTrucks; ++t) {
            const std::string n = std::to_string(t);
            PlayerPrefs::SetFloat("FSCar" + n, kDefaultSuspension);
            PlayerPrefs::SetFloat("RSCar" + n, kDefaultSuspension);
            PlayerPrefs::SetFloat("SCCar" + n, kDefaultCamber);
        }
        PlayerPrefs::SetInt("FirstSusDB", 1);
    }
    // Found by name when the delay ends, so the string must stay equal to the method's name.
    Invoke("SetDefaultSus", kRestoreDelay);
}

void SuspensionCustomization::SetDefaultSus() {
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    const std::string n = std::to_string(t);
    const float front = PlayerPrefs::GetFloat("FSCar" + n);
    const float rear = PlayerPrefs::GetFloat("RSCar" + n);
    const float camber = PlayerPrefs::GetFloat("SCCar" + n);
    // For a truck without stored keys the sliders stay as they are, and the second check below
    // leaves its suspension and camber alone too.
    if (GarageStore::IsKeyedTruck(t)) {
        SetSlider(Frontslider, front);
        SetSlider(Rearslider, rear);
        SetSlider(Camberslider, camber);
    }
    // Each truck is lifted 0.01 above where it stands, so it settles on its wheels again (from
    // its own height: a lift to its depth coordinate would drop a truck that stands off the
    // stage centre into the floor).
    for (const auto& car : CarControllerScript) {
        // The lift covers every truck in the list, not only the one on display, and each call of
        // this method adds another 0.01 to the height.
        if (!car)
            continue;
        kestrel::Transform* tr = car->gameObject()->transform();
        const kestrel::Vector3 p = tr->localPosition();
        tr->SetLocalPosition({p.x, p.y + 0.01f, p.z});
    }
    // Each value goes back through the setter its own slider uses.
    if (GarageStore::IsKeyedTruck(t)) {
        if (kestrel::CarController* car = Controller(t)) {
            car->SetFrontSuspensionsDistances(front);
            car->SetRearSuspensionsDistances(rear);
            // One camber value is stored per truck, so both axles receive the same number.
            car->SetFrontCambers(camber);
            car->SetRearCambers(camber);
        }
    }
}

// The camber page goes first if both flags are up. The scales differ: a camber slider at 3.0 reads
// "30.0%", a suspension slider at 0.1 reads "10.0%". Only the text of the open tab is refreshed.
void SuspensionCustomization::Update() {
    if (CamberChangeBool) {
        if (Cambertext && Camberslider)
            Cambertext->text = Percent(Camberslider->value() * 10.0f);
    } else if (ClickBool) {
        const auto& slider = SusCounter == 0 ? Frontslider : Rearslider;
        const auto& text = SusCounter == 0 ? Fronttext : Reartext;
        if (slider && text)
            text->text = Percent(slider->value() * 100.0f);
    }
}

// Derives both tab pictures and both panels from SusCounter each frame, so the tab handlers only
// set the number. Closing the page does not reset it, so the page opens again on the tab used
// last.
void SuspensionCustomization::LateUpdate() {
    if (!ClickBool)
        return;
    if (FrontSusBtn)
        FrontSusBtn->sprite = SusCounter == 0 ? Selected_Spr : UN_Selected_Spr;
    if (RearSusBtn)
        RearSusBtn->sprite = SusCounter == 1 ? Selected_Spr : UN_Selected_Spr;
    SetShown(FrontSusUI, SusCounter == 0);
    SetShown(RearSusUI, SusCounter == 1);
}

void SuspensionCustomization::Sus_Btn_Click() {
    ClickBool = true;
}

void SuspensionCustomization::FrontSusBtn_Click() {
    SusCounter = 0;
}

void SuspensionCustomization::RearSusBtn_Click() {
    SusCounter = 1;
}

// Changes only the truck; the value is stored on purchase. The flag goes up on any movement, even
// one that returns the slider to where it began, and makes the back button show the notice.
void SuspensionCustomization::SetFrontSuspensionDistancesBySlider(float value) {
    if (kestrel::CarController* car = Controller(GarageStore::TruckOnDisplay(MenuScScript)))
        car->SetFrontSuspensionsDistances(value);
    ValueChangeBool = true;
}

void SuspensionCustomization::SetRearSuspensionDistancesBySlider(float value) {
    if (kestrel::CarController* car = Controller(GarageStore::TruckOnDisplay(MenuScScript)))
        car->SetRearSuspensionsDistances(value);
    ValueChangeBool = true;
}

// Has its own changed flag, so an edit here does not trigger the notice of the suspension page.
void SuspensionCustomization::SetCambersBySlider(float value) {
    if (kestrel::CarController* car = Controller(GarageStore::TruckOnDisplay(MenuScScript))) {
        car->SetFrontCambers(value);
        car->SetRearCambers(value);
    }
    Camber_ValueChangeBool = true;
}

void SuspensionCustomization::CamberChange_Btn_Click() {
    CamberChangeBool = true;
}

void SuspensionCustomization::Buy_SuspensionBtn_Click() {
    const int cash = PlayerPrefManager::GetCash();
    const int t = GarageStore::TruckOnDisplay(MenuScScript);
    // Only for a truck the browser shows, and only while a page is open.
    if (!GarageStore::IsShopTruck(t))
        return;
    const std::string n = std::to_string(t);
    // Camber is tested first and returns in both outcomes, so one press never pays for both pages.
    if (CamberChangeBool) {
        if (cash < GarageStore::kItemPrice) {
            SetShown(Camber_NotEnoughCoinsMsg, true);
            return;
        }
        // Must be stored before CloseCamberPage, whose restore would otherwise put the old camber
        // back on the truck that has just been paid for.
        PlayerPrefs::SetFloat("SCCar" + n, Camberslider ? Camberslider->value() : kDefaultCamber);
        GarageStore::Pay(GarageStore::kItemPrice);
        GarageStore::ShowCash(ScoreText);
        CloseCamberPage();
        return;
    }
    // With neither page open nothing is bought. CloseSuspensionPage lowers this flag, which is
    // what stops a repeated press from paying twice.
    if (!ClickBool)
        return;
    if (cash < GarageStore::kItemPrice) {
        SetShown(NotEnoughCoinsMsg, true);
        return;
    }
    // One payment stores both distances, including the one on the hidden tab. As with camber, both
    // writes come before the page closes and restores.
    PlayerPrefs::SetFloat("FSCar" + n, Frontslider ? Frontslider->value() : kDefaultSuspension);
    PlayerPrefs::SetFloat("RSCar" + n, Rearslider ? Rearslider->value() : kDefaultSuspension);
    GarageStore::Pay(GarageStore::kItemPrice);
    GarageStore::ShowCash(ScoreText);
    CloseSuspensionPage();
}

// After an edit the page stays open under the notice; without one it closes directly, by the same
// path as the notice's "no" button.
void SuspensionCustomization::SusBack_Btn_Click() {
    if (ValueChangeBool) {
        SetShown(NoticeMsg, true);
        return;
    }
    NO_Btn_Click();
}

void SuspensionCustomization::NO_Btn_Click() {
    CloseSuspensionPage();
}

// The changed flag is lowered with the page flag, so the next visit does not start with a notice
// about old edits.
void SuspensionCustomization::CloseSuspensionPage() {
    SetDefaultSus();
    SetShown(NoticeMsg, false);
    SetShown(SuspensionPanel, false);
    SetShown(CustomBtnsPanel, true);
    ClickBool = false;
    ValueChangeBool = false;
}

void SuspensionCustomization::CamberChange_BackBtn_Click() {
    if (Camber_ValueChangeBool) {
        SetShown(Camber_NoticeMsg, true);
        return;
    }
    CAMBER_NO_Btn_Click();
}

void SuspensionCustomization::CAMBER_NO_Btn_Click() {
    CloseCamberPage();
}

// SetDefaultSus reloads the two suspension values as well as the camber, but only the camber
// page's flags are lowered here.
void SuspensionCustomization::CloseCamberPage() {
    SetDefaultSus();
    SetShown(Camber_NoticeMsg, false);
    SetShown(CustomBtnsPanel, true);
    SetShown(CamberPanel, false);
    CamberChangeBool = false;
    Camber_ValueChangeBool = false;
}

void SuspensionCustomization::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(MenuScScript);
    KESTREL_FIELD(CarControllerScript);
    KESTREL_FIELD(Frontslider);
    KESTREL_FIELD(Rearslider);
    KESTREL_FIELD(Fronttext);
    KESTREL_FIELD(Reartext);
    KESTREL_FIELD(Camberslider);
    KESTREL_FIELD(Cambertext);
    KESTREL_FIELD(FrontSusBtn);
    KESTREL_FIELD(RearSusBtn);
    r.field("Selected_Spr", Selected_Spr.name);  // sprites are reflected by their names
    r.field("UN_Selected_Spr", UN_Selected_Spr.name);
    KESTREL_FIELD(FrontSusUI);
    KESTREL_FIELD(RearSusUI);
    KESTREL_FIELD(SuspensionPanel);
    KESTREL_FIELD(CamberPanel);
    KESTREL_FIELD(CustomBtnsPanel);
    KESTREL_FIELD(NoticeMsg);
    KESTREL_FIELD(Camber_NoticeMsg);
    KESTREL_FIELD(NotEnoughCoinsMsg);
    KESTREL_FIELD(Camber_NotEnoughCoinsMsg);
    KESTREL_FIELD(ScoreText);
    KESTREL_FIELD(SusCounter);
    KESTREL_FIELD(ClickBool);
    KESTREL_FIELD(ValueChangeBool);
    KESTREL_FIELD(CamberChangeBool);
    KESTREL_FIELD(Camber_ValueChangeBool);
    KESTREL_METHOD(Sus_Btn_Click);
    KESTREL_METHOD(FrontSusBtn_Click);
    KESTREL_METHOD(RearSusBtn_Click);
    // The slider handlers are registered with their float argument, because they act on the value
    // passed in instead of reading the slider.
    KESTREL_METHOD_ARG(SetFrontSuspensionDistancesBySlider, float);
    KESTREL_METHOD_ARG(SetRearSuspensionDistancesBySlider, float);
    KESTREL_METHOD_ARG(SetCambersBySlider, float);
    KESTREL_METHOD(CamberChange_Btn_Click);
    KESTREL_METHOD(Buy_SuspensionBtn_Click);
    KESTREL_METHOD(SusBack_Btn_Click);
    KESTREL_METHOD(CamberChange_BackBtn_Click);
    KESTREL_METHOD(NO_Btn_Click);
    KESTREL_METHOD(CAMBER_NO_Btn_Click);
    KESTREL_METHOD(SetDefaultSus);
}
