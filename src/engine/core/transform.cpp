/*
 * Stores each pose relative to its parent and computes world values on demand by walking up the
 * parent chain. World setters convert their input into parent space, store it, then call Changed,
 * which bumps a global version and notifies the components of the subtree. No world value is
 * cached, so moving a parent needs no update of its children's data. SetParent keeps both ends of
 * the parent link in step and tells the world about the new tree.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_impl.h"

namespace kestrel {
namespace {

// Shared by all transforms: a changed value says that some pose was written, not which one.
std::uint64_t g_version = 0;

// Component-wise a / s; a zero scale component maps to 0 instead of infinity.
Vector3 DivideScale(Vector3 a, Vector3 s) {
    // Only the magnitude is tested, so negative scales divide normally: 3 / -2 gives -1.5, while 3
    // / 0 gives 0.
    auto div = [](float v, float d) { return std::fabs(d) < 1e-12f ? 0.0f : v / d; };
    return {div(a.x, s.x), div(a.y, s.y), div(a.z, s.z)};
}

}  // namespace

std::uint64_t Transform::globalVersion() {
    return g_version;
}

// Tells the components of this object and of everything below it that the world pose moved.
void Transform::Changed() {
    ++g_version;
    // An explicit stack replaces recursion, so a deep hierarchy cannot exhaust the call stack.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        if (!go)
            continue;
        const auto& comps = go->components();
        // Indexing holds no iterator across OnTransformChanged, which runs component code.
        for (std::size_t i = 0; i < comps.size(); ++i)
            comps[i]->OnTransformChanged();
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
}

// ---- world space ----------------------------------------------------------------------------

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    // The stored position is in the parent's space. With an unrotated parent at x = 10 and scale
    // 2, a world x of 14 is stored as 2.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing keeps
    // rounding errors from building up over repeated turns.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Changed();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    // One notification after both writes, so listeners never see the new position with the old
    // rotation.
    Changed();
}

void Transform::SetPoseWithoutNotify(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    // Components get no OnTransformChanged, but readers of globalVersion() still see that
    // something moved.
    ++g_version;
}

Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}

void Transform::SetEulerAngles(Vector3 e) {
    SetRotation(Quaternion::Euler(e));
}

// Product of the scales up the chain; exact unless a rotated parent has a non-uniform scale
// (then the true world scale is skewed and has no three-number form).
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// ---- parent space ---------------------------------------------------------------------------

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Changed();
}

Vector3 Transform::localEulerAngles() const {
    return localRotation_.eulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 e) {
    SetLocalRotation(Quaternion::Euler(e));
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    // Scale also moves the world positions of everything below, so the subtree is notified as for
    // a move.
    Changed();
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward();
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right();
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up();
}

// ---- motion ---------------------------------------------------------------------------------

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world axes.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo) {
    Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo);
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Both arguments are computed from the old pose before either is stored. The offset from the
    // point is turned and added back: an object at x = 1 turned 180 degrees about the y axis
    // through the origin lands at x = -1.
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // The translation is rotated but not scaled, so moving 1 along a local axis covers one
        // world unit at whatever scale.
        SetPosition(position() + TransformDirection(translation));
    } else {
        SetPosition(position() + translation);
    }
}

void Transform::LookAt(const Transform& target, Vector3 worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 dir = worldPosition - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is left alone.
    if (dir.sqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// ---- conversions ----------------------------------------------------------------------------

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotate, then offset, and repeat in each parent. With local x = 1, scale 2 and no
    // rotation, p.x = 3 becomes 7.
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint in reverse order, outermost parent first, then offset, rotation and
    // scale: 7 goes back to 3. An axis with zero scale comes back as 0.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return DivideScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                       localScale_);
}

Vector3 Transform::TransformDirection(Vector3 d) const {
    return rotation() * d;
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    // Like TransformPoint without the offsets: scale and rotation count, position does not.
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return DivideScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

// ---- hierarchy ------------------------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // With an unchanged parent nothing happens: no notification and no change of sibling order.
    if (parent == parent_)
        return;
    // IsChildOf also counts the object itself. A cycle would make each walk up the parents
    // endless.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("[transform] cannot parent " + path() + " under " + parent->path() +
                        ", which is itself or below it");
        return;
    }
    assert(!parent || &parent->gameObject()->world() == &gameObject()->world());
    // Read before relinking, because these values are computed through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    // Without this the local values stay as they are, and the object takes up that pose relative
    // to its new parent.
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            (parent_ ? Quaternion::Inverse(parent_->rotation()) * worldRot : worldRot).normalized();
        // A world scale of 6 under a parent of scale 2 becomes a local 3. It inherits the limits
        // of lossyScale under rotated, non-uniform parents.
        localScale_ = parent_ ? DivideScale(worldScale, parent_->lossyScale()) : worldScale;
    }
    Changed();
    GameObject* go = gameObject();
    if (parent_ && parent_->gameObject()->destroyPending() && !go->destroyPending()) {
        // Moved under an object that is going away: it goes too.
        WorldAccess::Of(go->world()).MarkDestroy(go);
    }
    WorldAccess::Of(go->world()).TouchTree(go);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    assert(index >= 0 && index < childCount() && "child index out of range");
    // Covers builds with NDEBUG, where the assert is compiled out.
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Descends one level per path part, looking only at direct children. The first match in sibling
// order is final: if two children are named A and only the second has a B, "A/B" finds nothing.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* t = this;
    std::size_t start = 0;
    bool any = false;
    while (t && start <= nameOrPath.size()) {
        const std::size_t slash = nameOrPath.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? nameOrPath.size() : slash;
        // Empty parts are skipped, so "Body//Wheel" and "Body/Wheel" are equal and a trailing
        // slash is harmless.
        if (end > start) {
            const std::string_view part = nameOrPath.substr(start, end - start);
            const Transform* next = nullptr;
            for (const Transform* c : t->children_) {
                // Skipping objects about to be removed lets a replacement of the same name be
                // found in the same frame.
                if (c->gameObject()->name == part && !c->gameObject()->destroyPending()) {
                    next = c;
                    break;
                }
            }
            t = next;
            any = true;
        }
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // An empty path, or one made only of slashes, gives nullptr rather than this transform.
    return any ? const_cast<Transform*>(t) : nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    if (!other)
        return false;
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other)
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        const auto& v = parent_->children_;
        return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
    }
    // Roots have no parent list, so their order comes from the world; an object not found there
    // reports 0.
    const std::vector<GameObject*> roots = gameObject()->world().Roots();
    const auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;  // roots keep creation order
    auto& v = parent_->children_;
    std::erase(v, this);
    // Clamped after removal, so the largest valid index is the count of the other siblings. For A,
    // B, C, moving A to 9 clamps to 2 and gives B, C, A.
    const int clamped = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + clamped, this);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

std::string Transform::path() const {
    // Names are prepended while walking up, so the root comes first, as in "Car/Body/Wheel".
    std::string out = gameObject() ? gameObject()->name : std::string();
    for (const Transform* t = parent_; t; t = t->parent_)
        out = t->gameObject()->name + "/" + out;
    return out;
}

}  // namespace kestrel
