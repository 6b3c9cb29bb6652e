#pragma once
/// The number-plate shop of the garage: twelve plate styles (a background picture with a
/// fixed font colour), previewed on the plate of the truck on display and on a large plate on
/// the page, sold per truck for 500 cash; and the plate text, one for all trucks, typed into
/// the page's input field and stored under "NPTextDB".
///
/// The plate text is kept to at most 12 characters with control characters dropped, when
/// typed and again when read back (a longer value set by hand is cut). It is stored as typed
/// otherwise: characters the font cannot draw are kept and drawn with the fallback glyph. A
/// stored style outside 0–11 shows style 0, a font colour string that does not parse leaves
/// the text colour as it is, and a purchase is made only for a style tapped since the page
/// opened, not yet owned, for a truck 0–4.

#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

class MyMenu;

class NumberPlateCus : public kestrel::Behaviour {
    KESTREL_COMPONENT(NumberPlateCus)
public:
    NumberPlateCus() = default;
    NumberPlateCus(const NumberPlateCus&) = default;

    kestrel::Ref<MyMenu> MenuScScript;
    kestrel::Ref<kestrel::GameObject> NotEnoughCoinsMsg;
    kestrel::Ref<kestrel::GameObject> PurchaseBtn;
    kestrel::Ref<kestrel::Text> ScoreText;
    /// The twelve plate styles.
    std::vector<kestrel::Sprite> NumberPlate;
    /// The large preview on the page and its text.
    kestrel::Ref<kestrel::Image> NumberUIImage;
    kestrel::Ref<kestrel::Text> NPText;
    /// The texts on the style buttons.
    std::vector<kestrel::Ref<kestrel::Text>> BtnsNumberPTxt;
    /// Plate background and text of garage trucks 0–9.
    std::vector<kestrel::Ref<kestrel::Image>> CarNumberP;
    std::vector<kestrel::Ref<kestrel::Text>> CarNumberPTxt;
    kestrel::Ref<kestrel::InputField> EnterNPText;
    /// Plate view: the garage camera moves in front of the plate.
    bool NumberPlateViewBool = false;

    void Start() override;
    void LateUpdate() override;

    void NumberP_ChangeBtnClick_1();
    void NumberP_ChangeBtnClick_2();
    void NumberP_ChangeBtnClick_3();
    void NumberP_ChangeBtnClick_4();
    void NumberP_ChangeBtnClick_5();
    void NumberP_ChangeBtnClick_6();
    void NumberP_ChangeBtnClick_7();
    void NumberP_ChangeBtnClick_8();
    void NumberP_ChangeBtnClick_9();
    void NumberP_ChangeBtnClick_10();
    void NumberP_ChangeBtnClick_11();
    void NumberP_ChangeBtnClick_12();
    void NumberPlateBuyBtn_Click();
    void NumberPlateBackBtn_Click();
    void NumberP_View();
    void NumberP_TextChanged();
    /// Spreads the stored text to the field, the truck plates and the style buttons (called by
    /// name after a delay).
    void DelaySetText();

    /// The font colours of the twelve styles, as stored on the first start.
    static const char* const kFontColors[12];

    void Reflect(kestrel::Reflector& r) override;

private:
    /// Puts the stored style and its font colour back on the truck on display.
    void DefaultSetNumberPlate();
    void NumberPChange(int k);
    /// Style s's picture; style 0 for an index outside the styles.
    kestrel::Sprite PlateStyle(int s) const;
    bool Owned(int t, int s) const;

    int NumberPCounter = 0;
    kestrel::Sprite WantedNumberPlate;
    kestrel::Color GetFontColorrr;
    bool ClickBool = false;
};
