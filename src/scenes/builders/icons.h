#pragma once
/// The UI's icons (drawn by the engine's texture library, white, tinted by the image colour)
/// and the one call that puts one on a button or a mark.
///
///     icons::Add(world, button->gameObject(), icons::kPause, {44, 44});

#include "engine/engine.h"
#include "engine/render/sprite.h"

namespace kestrel {
class Image;
}

namespace kestrel::scenes::icons {

inline constexpr const char* kPause = "icon_pause";
inline constexpr const char* kCamera = "icon_camera";
inline constexpr const char* kGas = "icon_gas";
inline constexpr const char* kBrake = "icon_brake";
inline constexpr const char* kHandbrake = "icon_handbrake";
inline constexpr const char* kLock = "icon_lock";
inline constexpr const char* kRewind = "icon_rewind";
/// The arm buttons: raise and lower (boom, stick, blade), swing left and right, and the
/// bucket's curl in and out. The arrows serve the steering buttons too.
inline constexpr const char* kArrowUp = "icon_arrow_up";
inline constexpr const char* kArrowDown = "icon_arrow_down";
inline constexpr const char* kArrowLeft = "icon_arrow_left";
inline constexpr const char* kArrowRight = "icon_arrow_right";
inline constexpr const char* kCurlIn = "icon_curl_in";
inline constexpr const char* kCurlOut = "icon_curl_out";

/// The sprite of an icon (its texture by that name).
Sprite IconSprite(const char* icon);

/// An image named "Icon" showing `icon` under `parent`, centred `position` from its centre,
/// `size` canvas units, tinted `color`; it takes no pointer (the button under it does).
Image* Add(World& world, GameObject* parent, const char* icon, Vector2 size,
           Vector2 position = Vector2::zero(), Color color = Color::white());

}  // namespace kestrel::scenes::icons
