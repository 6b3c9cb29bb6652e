#pragma once
/// What OnCollisionEnter receives: the other side of a new solid contact.

#include <vector>

#include "engine/math/vector3.h"

namespace kestrel {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    /// Unit normal pointing from the other collider into this one.
    Vector3 normal;
    /// Distance between the shapes at the point (negative when they overlap).
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// Seen from the receiving behaviour: every field describes the other side. The pointers are
/// valid during the callback.
struct Collision {
    /// The other collider; compare tags on its own object (collider->gameObject()).
    Collider* collider = nullptr;
    /// The other collider's own object.
    GameObject* gameObject = nullptr;
    /// The other collider's rigid body, nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The other rigid body's transform, else the other collider's.
    Transform* transform = nullptr;
    /// Velocity of the other side at the contact minus that of this side.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace kestrel
