/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen space.
 * The engine's enable and disable hooks fill the list, and the static queries filter it afresh on
 * each call. The conversions build on one another: pixelRect() clips the viewport to the screen,
 * aspect() comes from that rectangle, and both HalfExtents() and projectionMatrix() scale by the
 * aspect. No result is stored here, so a changed field counts from the next call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/internal/registry.h"

namespace kestrel {

namespace {

// Built on first use, so it exists whichever code enables a camera first.
detail::Registry<Camera>& Cameras() {
    static detail::Registry<Camera> registry;
    return registry;
}

std::vector<Camera*> EnabledCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Cameras().Live()) {
        if (c->isActiveAndEnabled())
            out.push_back(c);
    }
    return out;
}

}  // namespace

Camera* Camera::main() {
    for (Camera* c : EnabledCameras()) {
        if (c->CompareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = EnabledCameras();
    // Live() delivers creation order and the stable sort keeps it among equal depths: depths 1, 0,
    // 0 come out as second, third, first.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::allCamerasCount() {
    return static_cast<int>(EnabledCameras().size());
}

void Camera::OnEngineEnable() {
    Cameras().Add(this);
}
void Camera::OnEngineDisable() {
    Cameras().Remove(this);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // The edges are clamped rather than the size, so a viewport hanging off the screen keeps its
    // visible part: x = -0.5 with width 1 gives edges 0 and 0.5.
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    // The max turns a negative size into an empty rectangle: x = 0.5 with width -0.25 ends with
    // both edges at 0.5.
    return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return (r.width > 0.0f && r.height > 0.0f) ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::WorldToCameraFromTRS(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // The size is half the height, so the half width follows from the aspect: size 5 at aspect
        // 1.6 spans -8 to 8 across.
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

namespace {
// Half extents of the view at distance 1 (perspective) or in world units (orthographic).
Vector2 HalfExtents(const Camera& c) {
    const float a = c.aspect();
    if (c.orthographic)
        return {c.orthographicSize * a, c.orthographicSize};
    // At 60 degrees t is tan(30°), about 0.577, so aspect 2 gives a half width of about 1.155 per
    // unit of depth.
    const float t = std::tan(c.fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {t * a, t};
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector2 half = HalfExtents(*this);
    if (orthographic) {
        return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z};
    }
    // A point on the camera plane has no projection; keep it finite.
    const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    // Dividing by depth makes far points gather at the centre: local x = 1 at depth 2 with half.x
    // = 1 gives 0.75. The returned z is the unadjusted depth, so its sign still tells front from
    // behind.
    return {0.5f + 0.5f * local.x / (z * half.x), 0.5f + 0.5f * local.y / (z * half.y), local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    // An empty viewport has no width to divide by, so the point counts as its centre.
    const float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.5f;
    const Vector2 half = HalfExtents(*this);
    const float nx = 2.0f * vx - 1.0f, ny = 2.0f * vy - 1.0f;
    // In perspective the offset grows with depth, which undoes the division in
    // WorldToViewportPoint(); at z = 0 every pixel yields the camera's own position.
    Vector3 local = orthographic
                        ? Vector3(nx * half.x, ny * half.y, screen.z)
                        : Vector3(nx * half.x * screen.z, ny * half.y * screen.z, screen.z);
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector2 half = HalfExtents(*this);
    const float nx = 2.0f * viewport.x - 1.0f, ny = 2.0f * viewport.y - 1.0f;
    const Vector3 pos = transform()->position();
    const Quaternion rot = transform()->rotation();
    if (orthographic) {
        const Vector3 origin = pos + rot * Vector3(nx * half.x, ny * half.y, nearClipPlane);
        return Ray(origin, rot * Vector3::forward());
    }
    const Vector3 dirLocal(nx * half.x, ny * half.y, 1.0f);
    // The local direction has z = 1, so scaling it by the near distance lands exactly on the near
    // plane. Ray then normalises the direction, so distance along the ray is not depth except at
    // the centre.
    return Ray(pos + rot * (dirLocal * nearClipPlane), rot * dirLocal);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Rect r = pixelRect();
    const float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.5f;
    return ViewportPointToRay({vx, vy, 0.0f});
}

void Camera::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(depth);
    KESTREL_FIELD(fieldOfView);
    KESTREL_FIELD(nearClipPlane);
    KESTREL_FIELD(farClipPlane);
    KESTREL_FIELD(clearFlags);
    KESTREL_FIELD(backgroundColor);
    KESTREL_FIELD(orthographic);
    KESTREL_FIELD(orthographicSize);
    r.field("rect.x", rect.x);
    r.field("rect.y", rect.y);
    r.field("rect.width", rect.width);
    r.field("rect.height", rect.height);
    KESTREL_FIELD(cullingMask);
}

}  // namespace kestrel
