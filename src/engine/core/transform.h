#pragma once
/// Transform: position, rotation and scale relative to a parent, and the hierarchy.
/// Every GameObject has exactly one, created with it. World values are computed from the
/// parent chain on demand.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace kestrel {

enum class Space { World, Self };

class Transform final : public Component {
    KESTREL_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform& o)
        : Component(o),
          localPosition_(o.localPosition_),
          localRotation_(o.localRotation_),
          localScale_(o.localScale_) {}

    // World space.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    /// Euler angles of rotation(), each 0–360.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    /// Product of the local scales up the chain (exact unless a rotated parent is scaled
    /// non-uniformly, where the true world scale is skewed).
    Vector3 lossyScale() const;

    // Parent space.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 e);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    /// Self: local = local * AngleAxis (about the object's own axes). World: about world axes.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up());
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Keeps the world pose when worldPositionStays (the default), else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A direct child by name, or a path "a/b" below this transform; inactive ones included.
    Transform* Find(std::string_view nameOrPath) const;
    /// True when `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    /// "Root/child/grandchild".
    std::string path() const;

    /// Sets the world pose without OnTransformChanged: for systems that mirror their own
    /// simulation back into the transform (physics writing a body's pose after a step).
    void SetPoseWithoutNotify(Vector3 position, Quaternion rotation);

    /// Bumped whenever any transform's pose or parent changes; lets systems skip work.
    static std::uint64_t globalVersion();

private:
    friend class World;
    friend class GameObject;
    void Changed();

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace kestrel
