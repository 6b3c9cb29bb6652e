#pragma once
/// On the number plate of the player's truck in a mission: each time it is enabled, shows the
/// selected truck's plate style ("NmPCar" + t), its font colour ("NpFontC" + style) and the
/// plate text ("NPTextDB").
///
/// A style outside 0–11 shows style 0; a font colour that does not parse leaves the text's
/// colour as it is; the text is cut to 12 characters without control characters, and
/// characters the font lacks are drawn with its fallback glyph.

#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

class GetSetPlateNumber : public kestrel::Behaviour {
    KESTREL_COMPONENT(GetSetPlateNumber)
public:
    GetSetPlateNumber() = default;
    GetSetPlateNumber(const GetSetPlateNumber&) = default;

    kestrel::Ref<kestrel::Text> PlateText;
    kestrel::Ref<kestrel::Image> CarNumberP;
    /// The plate styles, in the plate shop's order.
    std::vector<kestrel::Sprite> NumberPlate;

    void OnEnable() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    kestrel::Color GetFontColorrr;
};
