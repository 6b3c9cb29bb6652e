#pragma once
/// Lights and the scene-wide render settings.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace kestrel {

enum class LightType : int { Directional, Point, Spot };
enum class LightShadows : int { None, Hard, Soft };

/// A light. The front-end lights with the first active directional light (the sun, shining
/// along its object's forward axis, shown as the sun disc in the sky and casting shadows) and
/// up to a few point lights near the camera.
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
    /// The sun casts shadows unless this is None (at the quality levels that draw them).
    LightShadows shadows = LightShadows::Soft;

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
///
/// Ambient light comes from a hemisphere: `ambientLight` (or `ambientSkyColor` when its alpha is
/// above 0) from above, `ambientGroundColor` from below (when its alpha is 0, a darker, warmer
/// share of the light from above). The sky is a gradient from the fog colour at the horizon
/// (the sky colour when there is no fog) to a deeper zenith, with the sun and clouds.
struct RenderSettings {
    static inline Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    static inline Color ambientSkyColor{0.0f, 0.0f, 0.0f, 0.0f};
    static inline Color ambientGroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// Share of the sky under cloud, 0 (clear) to 1 (overcast).
    static inline float cloudCover = 0.4f;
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
