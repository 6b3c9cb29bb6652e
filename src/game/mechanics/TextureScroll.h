#pragma once
/// What the texture scrollers share: the offset the game clock gives a texture at a rate along
/// each axis (ArrowScrollingTextures, ArrowScrollingTexturesCurve, WaterWavesMove and the wheel
/// scrollers), and the wheel test of the track and drum scrollers (ScrollingTextures,
/// RoadRollerScrollingText).

#include "engine/engine.h"
#include "engine/render/material.h"

namespace texture_scroll {

/// Sets the texture's offset to the game clock times each axis's rate.
void ScrollWithClock(kestrel::Material& material, float horizontalSpeed, float verticalSpeed);

/// Whether `wheel` turns faster than 20 rpm either way, so its texture runs. `Forward` is raised
/// above +20 rpm, `Reverse` below −20 rpm; both are lowered when the wheel is slower.
bool WheelTurns(const kestrel::WheelCollider& wheel, bool& Forward, bool& Reverse);

}  // namespace texture_scroll
