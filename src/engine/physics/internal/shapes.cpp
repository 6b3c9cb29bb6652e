/*
 * Turns collider components into Bullet shapes and sums up the mass properties of the bodies that
 * carry them. BuildShape fills a ColliderRecord: it stores a snapshot of the collider's
 * parameters, then makes the shape, its offset and a volume from them. FieldsChanged later
 * compares such a snapshot with the collider's present fields to tell whether the shape is out of
 * date. MassProperties reads the shape, volume and localToBody of each child, so those must be up
 * to date before it runs.
 */
#include "engine/physics/internal/shapes.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace kestrel::physics_detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxOf(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Bullet keeps shapes this far apart; small shapes get a smaller margin so that they keep
// their size.
void FitMargin(btCollisionShape& shape, float smallestHalfSize) {
    // A half size of 0.1 gives a margin of 0.02; from 0.2 upwards the cap of 0.04 holds.
    shape.setMargin(std::clamp(smallestHalfSize * 0.2f, 0.001f, 0.04f));
}

std::string NameOf(const Collider& c) {
    return c.gameObject() ? c.gameObject()->name : "?";
}

}  // namespace

namespace {

// Mesh and terrain contents are not copied into the parameters: dataVersion stands for them, so an
// edit that leaves it unchanged does not show up in a comparison. The casts rely on kind()
// matching the collider's real class.
ShapeParams ParamsAtScale(const Collider& collider, bool underBody, Vector3 scale) {
    ShapeParams p;
    p.kind = collider.kind();
    p.center = collider.center;
    p.scale = scale;
    p.dataVersion = collider.dataVersion();
    switch (p.kind) {
        case Collider::Kind::Box:
            p.a = static_cast<const BoxCollider&>(collider).size;
            break;
        case Collider::Kind::Sphere:
            p.a = {static_cast<const SphereCollider&>(collider).radius, 0, 0};
            break;
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(collider);
            p.a = {cap.radius, cap.height, static_cast<float>(cap.direction)};
            break;
        }
        case Collider::Kind::Mesh:
            // Stores the effective choice, not just the component's flag, because Bullet's BVH
            // triangle meshes are for static objects. A plain mesh that comes under a body
            // therefore compares as changed.
            p.convex = static_cast<const MeshCollider&>(collider).convex || underBody;
            break;
        case Collider::Kind::Terrain:
        case Collider::Kind::Wheel:
            break;
    }
    return p;
}

}  // namespace

ShapeParams CurrentParams(const Collider& collider, bool underBody) {
    return ParamsAtScale(collider, underBody, collider.transform()->lossyScale());
}

bool FieldsChanged(const Collider& collider, bool underBody, const ShapeParams& built) {
    // Passing the built scale back in makes the scales equal, so only the other parameters can
    // differ and the transform's world scale need not be worked out.
    return !(ParamsAtScale(collider, underBody, built.scale) == built);
}

void BuildShape(ColliderRecord& c, bool underBody) {
    // The shape goes first because a triangle mesh or height field reads the interface and arrays
    // below through plain pointers. Clearing everything also means that each early break leaves a
    // record with no shape and zero volume.
    c.shape.reset();
    c.meshInterface.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    c.heightData.clear();
    c.volume = 0.0;
    const Collider& col = *c.collider;
    c.params = CurrentParams(col, underBody);
    const Vector3 scale = c.params.scale;
    const Vector3 s = Abs(scale);
    // The centre keeps the sign of the scale while sizes use its absolute value: with an x scale
    // of -2, a centre at x = 1 moves to -2, but a width of 1 becomes 2.
    c.shapeOffset =
        btTransform(btMatrix3x3::getIdentity(), ToBt(Vector3::Scale(col.center, scale)));

    switch (col.kind()) {
        case Collider::Kind::Box: {
            Vector3 he = Abs(Vector3::Scale(static_cast<const BoxCollider&>(col).size, s)) * 0.5f;
            // A box of zero thickness still gets a positive extent, and so a volume above zero.
            he = Vector3::Max(he, Vector3(1e-4f, 1e-4f, 1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            FitMargin(*box, std::min(he.x, std::min(he.y, he.z)));
            c.volume = 8.0 * he.x * he.y * he.z;
            c.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale
            // (1, 2, 3) gives 1.5.
            const float r = std::max(
                std::fabs(static_cast<const SphereCollider&>(col).radius) * MaxOf(s), 1e-4f);
            c.shape = std::make_unique<btSphereShape>(r);
            c.volume = 4.0 / 3.0 * kPi * r * r * r;
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(col);
            // The direction is used as an index into the scale, so it is forced into 0 to 2.
            const int axis = std::clamp(cap.direction, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::fabs(cap.radius) * across, 1e-4f);
            // The collider's height includes both caps, while Bullet takes only the length between
            // their centres. At unit scale, radius 0.5 and height 2 leave 1; height 0.8 leaves
            // nothing and becomes a sphere.
            const float cylinder = std::max(0.0f, std::fabs(cap.height) * along - 2.0f * r);
            if (cylinder <= 0.0f) {
                c.shape = std::make_unique<btSphereShape>(r);
            } else if (axis == 0) {
                c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            } else if (axis == 1) {
                c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            } else {
                c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            }
            c.volume = kPi * r * r * cylinder + 4.0 / 3.0 * kPi * r * r * r;
            break;
        }
        case Collider::Kind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(col);
            if (mesh.vertices().empty() || mesh.triangles().empty())
                break;
            if (c.params.convex) {
                if (!mesh.convex) {
                    Debug::LogWarning("[physics] MeshCollider '" + NameOf(col) +
                                      "' under a rigid body is used as its convex hull");
                }
                auto hull = std::make_unique<btConvexHullShape>();
                for (const Vector3& v : mesh.vertices()) {
                    // `false` puts off the bounds update, which would otherwise run for every
                    // point; recalcLocalAabb does it once after the loop.
                    hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
                }
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                btVector3 lo, hi;
                hull->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 e = hi - lo;
                // The volume is that of the bounding box, margin included, not of the hull. It
                // only weighs this collider against its siblings in MassProperties.
                c.volume = static_cast<double>(e.x()) * e.y() * e.z();
                c.shape = std::move(hull);
                break;
            }
            for (const Vector3& v : mesh.vertices()) {
                const Vector3 w = Vector3::Scale(v, scale);
                c.meshVertices.insert(c.meshVertices.end(), {w.x, w.y, w.z});
            }
            c.meshIndices = mesh.triangles();
            // The interface points into meshVertices and meshIndices without copying them, so
            // neither may be resized while the shape exists.
            c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices().size()),
                c.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
            break;
        }
        case Collider::Kind::Terrain: {
            const auto& terrain = static_cast<const TerrainCollider&>(col);
            if (underBody) {
                Debug::LogWarning("[physics] TerrainCollider '" + NameOf(col) +
                                  "' under a rigid body is ignored (terrains are static)");
                break;
            }
            const int res = terrain.resolution();
            // At least two samples per side are needed to form a cell; the spacing below divides
            // by res - 1.
            if (res < 2)
                break;
            const Vector3 size = terrain.size();
            // Heights in world units, and their range, in one pass into an array sized up front.
            const std::vector<float>& samples = terrain.heights();
            // Bullet reads res × res heights from this array in place, so it must hold that many
            // and stay unresized as long as the shape lives.
            c.heightData.resize(samples.size());
            float* out = c.heightData.data();
            float lo = 0.0f;
            float hi = 0.0f;
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const float h = samples[i] * size.y;
                out[i] = h;
                // The first sample seeds both limits. Starting from 0 would stretch the range of a
                // field lying between 5 and 8 and shift its centre away from 6.5.
                lo = i == 0 ? h : std::min(lo, h);
                hi = i == 0 ? h : std::max(hi, h);
            }
            auto field = std::make_unique<btHeightfieldTerrainShape>(res, res, c.heightData.data(),
                                                                     lo, hi, 1, false);
            // There is one cell fewer than samples: 129 samples over 64 units are 0.5 apart. The y
            // scale stays 1 because the heights are already multiplied by size.y.
            field->setLocalScaling(btVector3(size.x / static_cast<float>(res - 1), 1.0f,
                                             size.z / static_cast<float>(res - 1)));
            // The accelerator holds height bounds taken from the samples now, so it must come
            // after they are filled in.
            field->buildAccelerator();
            // Bullet centres the field on its bounds; ours starts at the object's origin.
            c.shapeOffset.setOrigin(c.shapeOffset.getOrigin() +
                                    btVector3(size.x * 0.5f, (lo + hi) * 0.5f, size.z * 0.5f));
            c.shape = std::move(field);
            break;
        }
        case Collider::Kind::Wheel:
            break;
    }
}

void MassProperties(const std::vector<ColliderRecord*>& children, float mass, bool customCenter,
                    const btVector3& customCom, btVector3& com, btVector3& inertia) {
    // With any children the mass must be above zero, as the centre is divided by it, and each
    // child must have a shape.
    if (children.empty()) {
        com = customCenter ? customCom : btVector3(0, 0, 0);
        // No shape to take it from: the inertia of a 1 m cube of that mass.
        inertia = btVector3(1, 1, 1) * (mass / 6.0f);
        return;
    }
    double totalVolume = 0.0;
    for (const ColliderRecord* c : children)
        totalVolume += c->volume;
    std::vector<btScalar> masses;
    btVector3 centre(0, 0, 0);
    for (const ColliderRecord* c : children) {
        // Volumes 1 and 3 split a mass of 8 into 2 and 6. If no child has volume, all get equal
        // shares.
        const double share = totalVolume > 0.0 ? c->volume / totalVolume
                                               : 1.0 / static_cast<double>(children.size());
        masses.push_back(static_cast<btScalar>(mass * share));
        centre += c->localToBody.getOrigin() * masses.back();
    }
    centre /= mass;
    com = customCenter ? customCom : centre;

    // Bullet's btCompoundShape::calculatePrincipalAxisTransform fixes the centre at the
    // volume centre; the body may have a centre set by code, so the tensor is summed here
    // about `com` (each child's own inertia turned into the body's axes, plus its offset).
    // Only the diagonal is used: the body keeps its object's axes.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ColliderRecord* c = children[i];
        btVector3 local;
        c->shape->calculateLocalInertia(masses[i], local);
        const btMatrix3x3& r = c->localToBody.getBasis();
        // Rotates the child's diagonal inertia into the body's axes as R · diag(local) · Rᵀ.
        const btMatrix3x3 own = r.scaled(local) * r.transpose();
        const btVector3 d = c->localToBody.getOrigin() - com;
        const btScalar d2 = d.length2();
        // The parallel axis term per unit mass: a child of mass 2 offset by (3, 0, 0) adds 0, 18
        // and 18 to the diagonal.
        const btMatrix3x3 offset(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                                 d2 - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                                 d2 - d.z() * d.z());
        for (int row = 0; row < 3; ++row) {
            tensor[row] += own[row] + offset[row] * masses[i];
        }
    }
    // Bullet treats a zero inertia component as an infinite one, which would stop rotation about
    // that axis, so each gets a small positive minimum.
    const btScalar floor = mass * 1e-6f;
    inertia = btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                        std::max(tensor[2][2], floor));
}

}  // namespace kestrel::physics_detail
