#pragma once
/// The paint shop of the garage: twelve palette colours, previewed on the truck on display
/// (the menu's truck browser) and sold per truck for 500 cash. A truck's paint is stored as
/// "DClrCar" + t ("RRGGBBAA"), its bought colours as "Truck" + t + "ColorDB" + c; the factory
/// colours of trucks 0–4 are captured into the store on the very first start.
///
/// A stored paint is applied only when it parses; otherwise the model keeps its colour. A
/// purchase is made only for a colour tapped since the page opened, not yet owned by the
/// truck, for a truck 0–4: a stale buy button, a second press in the same frame or a truck
/// outside the browser's range never charge.

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

class MyMenu;

class CarCustomization : public kestrel::Behaviour {
    KESTREL_COMPONENT(CarCustomization)
public:
    CarCustomization() = default;
    CarCustomization(const CarCustomization&) = default;

    kestrel::Ref<MyMenu> MenuScScript;
    kestrel::Color wantedColor1, wantedColor2, wantedColor3, wantedColor4, wantedColor5,
        wantedColor6, wantedColor7, wantedColor8, wantedColor9, wantedColor10, wantedColor11,
        wantedColor12;
    kestrel::Ref<kestrel::Image> ButtonImage_1, ButtonImage_2, ButtonImage_3, ButtonImage_4,
        ButtonImage_5, ButtonImage_6, ButtonImage_7, ButtonImage_8, ButtonImage_9, ButtonImage_10,
        ButtonImage_11, ButtonImage_12;
    // Body parts of trucks 0–4; a truck is painted part by part in this order.
    kestrel::Ref<kestrel::Renderer> CarBody_1;
    kestrel::Ref<kestrel::Renderer> CarBody_2, CarBody_2_Wings;
    kestrel::Ref<kestrel::Renderer> CarBody_3, CarBody_3_Wing1, CarBody_3_Wing2;
    kestrel::Ref<kestrel::Renderer> CarBody_4;
    kestrel::Ref<kestrel::Renderer> CarBody_5, CarBody_5_Wing1, CarBody_5_Wing2;
    kestrel::Ref<kestrel::GameObject> NotEnoughCoinsMsg;
    kestrel::Ref<kestrel::GameObject> PurchaseBtn;
    kestrel::Ref<kestrel::Text> ScoreText;

    void Start() override;
    void LateUpdate() override;

    void ColorChangeBtnClick_1();
    void ColorChangeBtnClick_2();
    void ColorChangeBtnClick_3();
    void ColorChangeBtnClick_4();
    void ColorChangeBtnClick_5();
    void ColorChangeBtnClick_6();
    void ColorChangeBtnClick_7();
    void ColorChangeBtnClick_8();
    void ColorChangeBtnClick_9();
    void ColorChangeBtnClick_10();
    void ColorChangeBtnClick_11();
    void ColorChangeBtnClick_12();
    void CarColorBuyBtn_Click();
    void ColorBackBtn_Click();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// Repaints the truck on display with its stored paint.
    void DefaultSetColor();
    /// Palette button k (1–12).
    void ColorChange(int k);
    /// Paints truck t (0–4) with `c`; any other index paints nothing.
    void PaintTruck(int t, const kestrel::Color& c);
    /// Paints truck t with its stored paint when that parses.
    void PaintFromStore(int t);
    kestrel::Color& WantedColor(int k);
    bool Owned(int t, int c) const;

    int ColorCounter = 0;
    kestrel::Color wantedColorSelected;
    bool ClickBool = false;
    kestrel::Color DeafultColorCar[10];
};
