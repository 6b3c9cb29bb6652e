/*
 * Derives the colour from the game clock each frame instead of counting frames, so the pace does
 * not depend on the frame rate.
 */
#include "game/levels/ColorChangeArrow.h"

#include <array>
#include <cmath>

#include "engine/render/renderer.h"

void ColorChangeArrow::LateUpdate() {
    static constexpr std::array<kestrel::Color, 5> kColours{
        kestrel::Color::white(), kestrel::Color::red(), kestrel::Color::blue(),
        kestrel::Color::yellow(), kestrel::Color::green()};
    // With Speed 2, 3.4 s gives floor(6.8) = 6 and 6 % 5 = 1, red. Speed must not be negative, as
    // a negative remainder would index outside the array.
    const auto ticks = static_cast<long long>(std::floor(kestrel::Time::time() * Speed));
    colourNum = static_cast<int>(ticks % 5);
    if (auto* renderer = GetComponent<kestrel::Renderer>())
        renderer->material()->color = kColours[static_cast<std::size_t>(colourNum)];
}

void ColorChangeArrow::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(colourNum);
    KESTREL_FIELD(Speed);
}
