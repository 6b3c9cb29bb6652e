#pragma once
/// Engine-internal: Bullet shapes from collider components, and mass properties of a body.

#include <vector>

#include "engine/physics/internal/physics_impl.h"

namespace kestrel::physics_detail {

/// The parameters a collider's shape would be built from now.
ShapeParams CurrentParams(const Collider& collider, bool underBody);

/// Whether the collider's fields (not its scale, which changes only with a move) differ from
/// those its shape was built from.
bool FieldsChanged(const Collider& collider, bool underBody, const ShapeParams& built);

/// Builds `c.shape` (and its mesh or height data) from its collider; no shape for wheels and
/// for empty meshes or height fields. Sets params, shapeOffset and volume.
void BuildShape(ColliderRecord& c, bool underBody);

/// Centre of mass (the custom one if set, else the volume centre of the children) and the
/// diagonal of the inertia tensor about it, in the body object's axes. Mass is spread over the
/// children by volume.
void MassProperties(const std::vector<ColliderRecord*>& children, float mass, bool customCenter,
                    const btVector3& customCom, btVector3& com, btVector3& inertia);

}  // namespace kestrel::physics_detail
