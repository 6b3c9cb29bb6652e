#pragma once
/// What the excavator's arm joints share. A joint is a scene object that turns about its own
/// local x axis; every limit is a test on q.x, the x component of its local rotation (for a
/// turn of θ about x alone, q.x = sin(θ/2)).

#include "engine/engine.h"

namespace arm {

/// q.x of the joint's local rotation.
float JointQx(const kestrel::Transform& joint);

/// Turns `joint` about its own x axis by `degrees`, stopping at `limit` on q.x: a lower limit
/// for a negative turn, an upper one for a positive turn. The caller has tested that q.x is
/// on the allowed side before the step; a step that would cross the limit ends on it, so no
/// rate, however high a long hold has made it, takes a joint past its limit.
void TurnJoint(kestrel::Transform& joint, float degrees, float limit);

/// The running scene's build index.
int SceneIndex();

/// Shows or hides an optional hint pointer or indicator; an empty one is skipped silently.
void ShowOptional(const kestrel::Ref<kestrel::GameObject>& object, bool shown);

}  // namespace arm
