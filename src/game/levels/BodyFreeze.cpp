/*
 * Sets or clears all constraints of a vehicle's rigid body, both through one lookup that warns
 * when there is none.
 */
#include "game/levels/BodyFreeze.h"

#include <string>

namespace {

// A null vehicle and one without a body end the same way; owner serves only to name the caller in
// the warning.
kestrel::Rigidbody* BodyOf(kestrel::GameObject* vehicle, const kestrel::Component& owner) {
    kestrel::Rigidbody* body = vehicle ? vehicle->GetComponent<kestrel::Rigidbody>() : nullptr;
    if (body == nullptr) {
        kestrel::Debug::LogWarning(std::string("[levels] ") + owner.TypeName() + " on '" +
                                   owner.name() + "': the vehicle has no rigid body");
    }
    return body;
}

}  // namespace

void FreezeBody(kestrel::GameObject* vehicle, const kestrel::Component& owner) {
    if (kestrel::Rigidbody* body = BodyOf(vehicle, owner))
        body->constraints = kestrel::RigidbodyConstraints::FreezeAll;
}

// Also clears constraints the body had before the freeze.
void ReleaseBody(kestrel::GameObject* vehicle, const kestrel::Component& owner) {
    if (kestrel::Rigidbody* body = BodyOf(vehicle, owner))
        body->constraints = kestrel::RigidbodyConstraints::None;
}
