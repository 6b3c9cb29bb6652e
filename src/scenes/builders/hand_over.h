#pragma once
/// Pieces of the vehicle hand-over scenes (truck → excavator → bulldozer): the parked copy of a
/// drivable machine, which marks where the machine stands while the player drives another.

namespace kestrel {
class Rigidbody;
class TrackedController;
}  // namespace kestrel

namespace kestrel::scenes {

/// Turns a drivable tracked machine into its parked copy: no engine, a body moved only by code
/// and no tag any station or goal reads.
void MakeParkedCopy(Rigidbody* body, TrackedController* tracks);

}  // namespace kestrel::scenes
