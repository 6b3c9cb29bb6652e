#pragma once
/// Particle emitters: what the front-end draws as small soft puffs (dust, smoke) or falling
/// streaks (rain). An emitter only describes; the front-end spawns, moves and draws the
/// particles, so headless runs pay nothing. A scene builder adds one to an object and sets the
/// fields, usually from a preset (MakeRain, MakeDust).
///
/// Puffs start in the emitter's box (`area`, half extents in the object's axes, around its
/// position), move with `velocity` plus a random share of `spread` in every direction, fall
/// with `gravity` (negative rises), grow from startSize to endSize and fade out over their
/// lifetime. Rain streaks start in the box too and fall with `velocity`; a box that moves with
/// its object (a camera's child) keeps the rain around the viewer.
///
/// The front-end also raises dust behind every grounded wheel collider that rolls or slips on
/// dirt or sand, with MakeDust's look; no emitter is needed for that.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace kestrel {

enum class ParticleShape : int { Puff, Rain };

class ParticleEmitter final : public Behaviour {
    KESTREL_COMPONENT(ParticleEmitter)
public:
    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter&) = default;

    ParticleShape shape = ParticleShape::Puff;
    /// Off: no new particles; those in the air live out their time.
    bool emitting = true;
    /// New particles a second.
    float rate = 10.0f;
    /// Seconds a particle lives.
    float lifetime = 1.5f;
    /// Diameter at birth and at death (puffs), world units; a rain streak's width is startSize
    /// and its length endSize.
    float startSize = 0.3f;
    float endSize = 1.0f;
    /// Colour and opacity at birth.
    Color color = Color(0.8f, 0.7f, 0.55f, 0.5f);
    /// World units a second, world axes.
    Vector3 velocity = Vector3::zero();
    /// Random speed added in any direction, world units a second.
    float spread = 0.5f;
    /// Downward acceleration, world units a second² (negative rises).
    float gravity = 0.0f;
    /// Half extents of the box particles start in, the object's axes.
    Vector3 area = Vector3::zero();
    /// At most this many in the air at once.
    int maxParticles = 200;

    /// Heavy rain falling around the object (a camera's child): long thin streaks in a box
    /// 24 × 14 × 24 m.
    static void MakeRain(ParticleEmitter& e);
    /// Brown dust rising and spreading behind a wheel or a blade.
    static void MakeDust(ParticleEmitter& e);

    /// Every active and enabled emitter, creation order.
    static std::vector<ParticleEmitter*> allEmitters();

    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel
