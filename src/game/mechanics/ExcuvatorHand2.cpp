/*
 * Turns a slider value into a stick angle through a table of upper bounds, where the first bound
 * not below the value decides.
 */
#include "game/mechanics/ExcuvatorHand2.h"

#include <array>
#include <utility>

float ExcuvatorHand2::BandAngle(float v, float current) const {
    static constexpr std::array<std::pair<float, float>, 9> kBands{{{0.0f, 0.0f},
                                                                    {0.2f, -5.0f},
                                                                    {0.4f, -10.0f},
                                                                    {0.5f, -15.0f},
                                                                    {0.6f, -20.0f},
                                                                    {0.7f, -25.0f},
                                                                    {0.8f, -30.0f},
                                                                    {0.9f, -35.0f},
                                                                    {1.0f, -40.0f}}};
    // The bounds must stay in rising order for the first match to be the right band: 0.45 passes
    // 0, 0.2 and 0.4, stops at 0.5 and gives −15°.
    for (const auto& [upTo, angle] : kBands) {
        if (v <= upTo)
            return angle;
    }
    // Reached only for values above 1 or NaN, which leave the angle as it was.
    return current;
}
