#pragma once
/// Freezing a vehicle where it stands and releasing it: all six constraints of the rigid body
/// on the vehicle's object, or none. An object without a rigid body is logged and skipped.

#include "engine/engine.h"

void FreezeBody(kestrel::GameObject* vehicle, const kestrel::Component& owner);
void ReleaseBody(kestrel::GameObject* vehicle, const kestrel::Component& owner);
