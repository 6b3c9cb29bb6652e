#pragma once
/// Cameras. A camera draws when it is active and enabled; the front-end draws every such camera
/// in the order of allCameras() (lowest depth first, so a higher depth draws on top), each into
/// its viewport `rect` (normalised 0..1 of the screen, origin bottom-left).
///
/// Camera space is the camera object's own frame: x right, y up, looking down +z.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/geometry.h"

namespace kestrel {

enum class CameraClearFlags : int { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
    KESTREL_COMPONENT(Camera)
public:
    Camera() = default;
    Camera(const Camera&) = default;

    /// Drawing order among cameras: lower first.
    float depth = 0.0f;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    bool orthographic = false;
    /// Half the vertical size of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    /// Viewport, normalised to the screen.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Layers drawn (bit per GameObject::layer).
    int cullingMask = -1;

    /// The first active and enabled camera tagged "MainCamera" (in creation order), or nullptr.
    static Camera* main();
    /// Every active and enabled camera, by depth (ties in creation order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    /// The viewport in screen pixels (Screen size from the platform).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Viewport width / height; 1 when the viewport is empty.
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    /// World point to screen pixels (x, y) with z = distance in front of the camera (world
    /// units along its forward axis; negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World point to viewport coordinates (0..1 across the viewport), z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Screen pixels (x, y) and z = distance in front of the camera, to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The ray from the camera through a screen point (z ignored); it starts on the near plane.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
