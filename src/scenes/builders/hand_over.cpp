/*
 * Parks a drivable machine: its body turns kinematic, its controller is switched off, and the
 * objects holding its colliders become "Untagged", so tag checks pass them by.
 */
#include "scenes/builders/hand_over.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::scenes {

void MakeParkedCopy(Rigidbody* body, TrackedController* tracks) {
    body->SetKinematic(true);
    tracks->SetEnabled(false);
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true))
        c->gameObject()->tag = "Untagged";
}

}  // namespace kestrel::scenes
