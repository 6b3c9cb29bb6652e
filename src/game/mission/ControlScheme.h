#pragma once
/// The five driving control schemes, stored as a code under "ControlSelect":
/// 0 steering wheel, 1 touch buttons, 2 tilt, 3 joystick, 4 keyboard. Codes outside 0–4 match
/// no scheme: the helpers below then change nothing.

#include <array>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace ControlScheme {

inline constexpr int SteeringWheel = 0;
inline constexpr int TouchButtons = 1;
inline constexpr int Tilt = 2;
inline constexpr int Joystick = 3;
inline constexpr int Keyboard = 4;

/// True for the codes 0–4.
bool IsScheme(int code);

/// Configures the vehicle package's global input settings: 0–3 controller type mobile with the
/// scheme's mobile controller; 4 controller type keyboard, mobile controller left as it was;
/// any other code changes nothing.
void ConfigureVehicleInput(int code);

/// The chooser's scheme images in code order: steering wheel, touch arrows, tilt, joystick,
/// keyboard.
using SchemeImages = std::array<kestrel::Ref<kestrel::Image>, 5>;

/// Highlights `code`: its image shows `chosen`, the other four `notChosen`. With
/// `chosenOnly` the other four are left as they are. A code outside 0–4 changes nothing;
/// images the scene left empty are skipped.
void Highlight(const SchemeImages& images, int code, const kestrel::Sprite& chosen,
               const kestrel::Sprite& notChosen, bool chosenOnly = false);

/// What every scheme chooser does with a choice: writes "ControlSelect" = `code`, highlights
/// it and configures the vehicle package for it. A code outside 0–4 changes nothing and gives
/// false.
bool Choose(int code, const SchemeImages& images, const kestrel::Sprite& chosen,
            const kestrel::Sprite& notChosen);

}  // namespace ControlScheme
