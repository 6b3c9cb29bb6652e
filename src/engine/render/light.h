#pragma once
/// Lights and the scene-wide render settings.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace kestrel {

enum class LightType : int { Directional, Point, Spot };
enum class LightShadows : int { None, Hard, Soft };

/// A light. The front-end lights with the first active directional light (the sun, shining
/// along its object's forward axis) and up to a few point lights near the camera.
class Light final : public Behaviour {
    KESTREL_COMPONENT(Light)
public:
    Light() = default;
    Light(const Light&) = default;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    /// Reach of point and spot lights, world units.
    float range = 10.0f;
    /// Full cone angle of spot lights, degrees.
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;  // kept for scenes; no shadows are drawn

    /// Every active and enabled light, creation order.
    static std::vector<Light*> allLights();

    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void Reflect(Reflector& r) override;
};

enum class FogMode : int { Linear, Exponential, ExponentialSquared };

/// Scene-wide look. Scene builders set these when they build; Reset() restores the defaults
/// (scene builders call it first). With fog on in Linear mode, the front-end ends the fog at
/// the drawing camera's far plane when fogEndDistance is 0 or beyond it, so the far plane
/// never shows a hard edge.
struct RenderSettings {
    static inline Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline float fogDensity = 0.01f;
    /// Sky colour behind cameras that clear with CameraClearFlags::Skybox.
    static inline Color skyColor{0.55f, 0.72f, 0.90f, 1.0f};

    static void Reset();
};

}  // namespace kestrel
