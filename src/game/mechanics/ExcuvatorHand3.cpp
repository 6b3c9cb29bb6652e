/*
 * Turns a slider value into a bucket angle by the first table bound that is not below it; the
 * angle steps are uneven, from 10° to 20°.
 */
#include "game/mechanics/ExcuvatorHand3.h"

#include <array>
#include <utility>

float ExcuvatorHand3::BandAngle(float v, float current) const {
    static constexpr std::array<std::pair<float, float>, 9> kBands{{{0.0f, 50.0f},
                                                                    {0.2f, 35.0f},
                                                                    {0.4f, 20.0f},
                                                                    {0.5f, 0.0f},
                                                                    {0.6f, -20.0f},
                                                                    {0.7f, -40.0f},
                                                                    {0.8f, -60.0f},
                                                                    {0.9f, -70.0f},
                                                                    {1.0f, -80.0f}}};
    for (const auto& [upTo, angle] : kBands) {
        // Bounds are inclusive: exactly 0.5 gives 0°, while 0.55 falls in the next band and gives
        // −20°.
        if (v <= upTo)
            return angle;
    }
    return current;
}

void ExcuvatorHand3::Reflect(kestrel::Reflector& r) {
    SliderJoint::Reflect(r);
    // Reflected, so its value can differ from the default. With 0.01 and a frame of 0.02 s,
    // Fraction returns 0.0002.
    KESTREL_FIELD(speed);
}
