#pragma once
/// On a painted body part of the player's truck in a mission: each time it is enabled, reads
/// the selected truck ("Truck") and applies its paint ("DClrCar" + t) to material number
/// `MatNumber` of the renderer on this object, and its installed brake, engine and exhaust
/// levels to the truck's vehicle controller (brake torque, engine torque, top speed).
///
/// The paint is applied only when the stored string parses: a truck whose paint was never
/// stored (the garage not yet opened) or was stored malformed keeps the scene's colour. A level
/// outside 0–11 leaves its own controller value as it was; the others are still applied.

#include "engine/engine.h"

namespace kestrel {
class CarController;
}

class GetSetCarColor : public kestrel::Behaviour {
    KESTREL_COMPONENT(GetSetCarColor)
public:
    GetSetCarColor() = default;
    GetSetCarColor(const GetSetCarColor&) = default;

    /// Index of the paint material among the renderer's materials.
    int MatNumber = 0;
    /// May be left empty: the first vehicle controller of the scene is taken.
    kestrel::Ref<kestrel::CarController> CarControllerScript;

    /// The controller values of upgrade level 0–11 (callers check the range).
    static float BrakeTorqueAt(int level);
    static float EngineTorqueAt(int level);
    /// Top speed; the second column when "Mode" is 2 (no part of the game writes it).
    static float TopSpeedAt(int level, int mode);

    void OnEnable() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    kestrel::Color GetColorrr;
};
