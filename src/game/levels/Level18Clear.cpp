/*
 * Holds the goal's shared flag and pins the vehicle that reaches it.
 */
#include "game/levels/Level18Clear.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

bool Level18Clear::LevelClear = false;
KESTREL_STATIC_FIELD(Level18Clear, LevelClear);

void Level18Clear::OnVehicleEntered(kestrel::Collider& other) {
    if (auto* body = other.GetComponent<kestrel::Rigidbody>()) {
        // Replaces whatever constraints the body had. The lookup covers the collider's own object,
        // so a body on a parent ends in the warning.
        body->constraints = kestrel::RigidbodyConstraints::FreezeAll;
        return;
    }
    kestrel::Debug::LogWarning("[levels] Level18Clear: '" + other.name() +
                               "' entered without a rigid body on its object; nothing frozen");
}
