#pragma once
/// The suspension shop of the garage: front and rear suspension distance (one purchase for
/// both, on two tabs) and the wheel camber (a second page, one value for both axles) of the
/// truck on display, tuned with sliders that change the garage truck at once and paid with
/// 500 cash per purchase. Values are stored per truck ("FSCar", "RSCar", "SCCar" + t).
///
/// Restoring the stored values hands each one back through the setter its own slider uses
/// (front and rear suspension distance, and the camber to both axles). A purchase is made only
/// while its page is open and only for a truck 0–4, so a second press in the frame that
/// closed the page charges nothing.

#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

class MyMenu;
namespace kestrel {
class CarController;
}

class SuspensionCustomization : public kestrel::Behaviour {
    KESTREL_COMPONENT(SuspensionCustomization)
public:
    SuspensionCustomization() = default;
    SuspensionCustomization(const SuspensionCustomization&) = default;

    kestrel::Ref<MyMenu> MenuScScript;
    /// The garage trucks, by truck index.
    std::vector<kestrel::Ref<kestrel::CarController>> CarControllerScript;
    kestrel::Ref<kestrel::Slider> Frontslider, Rearslider;
    kestrel::Ref<kestrel::Text> Fronttext, Reartext;
    kestrel::Ref<kestrel::Slider> Camberslider;
    kestrel::Ref<kestrel::Text> Cambertext;
    kestrel::Ref<kestrel::Image> FrontSusBtn, RearSusBtn;
    kestrel::Sprite Selected_Spr, UN_Selected_Spr;
    kestrel::Ref<kestrel::GameObject> FrontSusUI, RearSusUI;
    kestrel::Ref<kestrel::GameObject> SuspensionPanel;
    kestrel::Ref<kestrel::GameObject> CamberPanel;
    kestrel::Ref<kestrel::GameObject> CustomBtnsPanel;
    kestrel::Ref<kestrel::GameObject> NoticeMsg, Camber_NoticeMsg;
    kestrel::Ref<kestrel::GameObject> NotEnoughCoinsMsg, Camber_NotEnoughCoinsMsg;
    kestrel::Ref<kestrel::Text> ScoreText;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Sus_Btn_Click();
    void FrontSusBtn_Click();
    void RearSusBtn_Click();
    /// Slider handlers; the argument is the slider's value.
    void SetFrontSuspensionDistancesBySlider(float value);
    void SetRearSuspensionDistancesBySlider(float value);
    void SetCambersBySlider(float value);
    void CamberChange_Btn_Click();
    void Buy_SuspensionBtn_Click();
    void SusBack_Btn_Click();
    void CamberChange_BackBtn_Click();
    void NO_Btn_Click();
    void CAMBER_NO_Btn_Click();
    /// Puts the stored values of the truck on display back on the sliders and the truck (also
    /// called by name after a delay).
    void SetDefaultSus();

    void Reflect(kestrel::Reflector& r) override;

private:
    kestrel::CarController* Controller(int t) const;
    /// Leaves the suspension / the camber page (bought or declined): the stored values back on
    /// the truck, the notice hidden, the garage buttons shown, the page's flags lowered.
    void CloseSuspensionPage();
    void CloseCamberPage();

    int SusCounter = 0;
    bool ClickBool = false;
    bool ValueChangeBool = false;
    bool CamberChangeBool = false;
    bool Camber_ValueChangeBool = false;
};
