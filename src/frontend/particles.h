#pragma once
/// The front-end's particles: spawned from the scene's particle emitters and from the wheels
/// that roll or slip on dirt and sand, moved and aged every frame, and turned into camera-facing
/// quads for the scene renderer to draw. No GL here.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/particle_emitter.h"

namespace kestrel {
class Renderer;
class WheelCollider;
struct WheelHit;
}  // namespace kestrel

namespace kestrel::frontend {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.1f;
    float endSize = 0.1f;
    float gravity = 0.0f;
    Color color;
    ParticleShape shape = ParticleShape::Puff;
    /// The emitter (its instance id) or wheel it came from.
    std::uint64_t source = 0;
};

/// One corner of a particle's quad: world position, the quad's own coordinates (-1 to 1) and
/// the shape (0 a soft round puff, 1 a streak soft at its sides), colour with opacity.
struct ParticleVertex {
    float position[3];
    float uv[3];
    float color[4];
};

/// Dust a wheel raises a second: from a walking pace it grows with the ground speed (m/s), and
/// a spinning or sliding tyre (slip above 0.2) raises more at any speed; all of it times the
/// share of dirt and sand under the wheel (0 to 1).
float WheelDustRate(float groundSpeed, float slip, float dustyShare);

/// The share of dirt and sand at a wheel's contact: from the terrain's material weights where
/// the wheel stands on a terrain field, 1 on sand-textured ground, else 0.
float DustyShareAt(const WheelHit& hit);

/// Whether a renderer draws a water surface (its material has the water shader).
bool IsWaterSurface(const Renderer& renderer);

/// Whether `point` lies under one of the water surfaces: within a surface's footprint (its
/// world box in x and z) and below its level (the top of that box, which follows a rising
/// flood). Inactive or removed surfaces, and renderers that draw no water, do not count.
bool UnderWater(const Vector3& point, const std::vector<Ref<Renderer>>& surfaces);

class ParticleSystem {
public:
    /// Ages and moves the particles by `dt` seconds, drops the dead ones and spawns new ones
    /// from every emitter and every wheel on dusty ground out of the water. A `dt` of 0 (the game
    /// paused) holds them still.
    void Update(float dt);
    /// Spawns from one emitter as `dt` seconds of its rate, up to its maximum in the air.
    void Emit(const ParticleEmitter& emitter, float dt);
    /// Spawns dust at a wheel's contact point `at`, drifting with `drift`, `rate` a second.
    void EmitDust(std::uint64_t source, const Vector3& at, const Vector3& drift, float rate,
                  float dt);
    /// The quads of every particle seen from `eye` (right and up: the camera's axes), far to
    /// near; rain streaks nearer than `nearestRain` to the eye are left out.
    void BuildQuads(const Vector3& eye, const Vector3& right, const Vector3& up,
                    std::vector<ParticleVertex>& out, float nearestRain = 1.2f) const;
    const std::vector<Particle>& particles() const { return particles_; }
    void Clear();

private:
    void Spawn(const ParticleEmitter& look, std::uint64_t source, const Vector3& at,
               const Vector3& boxX, const Vector3& boxY, const Vector3& boxZ, float dt,
               int maxAlive);
    float Random();  // 0 to 1
    void ScanWheels();

    struct Source {
        float carry = 0.0f;
        int alive = 0;
    };
    std::unordered_map<std::uint64_t, Source> sources_;
    std::vector<Particle> particles_;
    std::vector<Ref<WheelCollider>> wheels_;
    std::vector<Ref<Renderer>> waters_;  // a wheel in water raises no dust
    int rescanIn_ = 0;
    std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace kestrel::frontend
