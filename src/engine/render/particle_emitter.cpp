/*
 * Holds the list of live particle emitters and two ready-made looks for them. An emitter joins the
 * registry when the engine enables it and leaves it on disable; allEmitters then filters that list
 * once more for each call. No particle is simulated here: the fields are plain settings that the
 * presets overwrite and Reflect exposes.
 */
#include "engine/render/particle_emitter.h"

#include "engine/render/internal/registry.h"

namespace kestrel {

namespace {
detail::Registry<ParticleEmitter>& Emitters() {
    static detail::Registry<ParticleEmitter> registry;
    return registry;
}
}  // namespace

// Writes every setting except `emitting`. The cap leaves headroom: 900 a second living 1.1 s is
// about 990 in the air, below 1200.
void ParticleEmitter::MakeRain(ParticleEmitter& e) {
    e.shape = ParticleShape::Rain;
    e.rate = 900.0f;
    e.lifetime = 1.1f;
    e.startSize = 0.02f;
    e.endSize = 0.55f;
    e.color = Color(0.74f, 0.80f, 0.88f, 0.55f);
    e.velocity = Vector3(0.8f, -13.0f, 0.4f);
    e.spread = 0.4f;
    e.gravity = 0.0f;
    e.area = Vector3(12.0f, 7.0f, 12.0f);
    e.maxParticles = 1200;
}

// Here 14 a second for 2.2 s gives about 31 puffs, under the cap of 40.
void ParticleEmitter::MakeDust(ParticleEmitter& e) {
    e.shape = ParticleShape::Puff;
    e.rate = 14.0f;
    e.lifetime = 2.2f;
    e.startSize = 0.5f;
    e.endSize = 2.2f;
    e.color = Color(0.86f, 0.78f, 0.64f, 0.7f);
    e.velocity = Vector3(0.0f, 0.7f, 0.0f);
    e.spread = 0.8f;
    e.gravity = -0.1f;
    e.area = Vector3(0.25f, 0.05f, 0.25f);
    e.maxParticles = 40;
}

std::vector<ParticleEmitter*> ParticleEmitter::allEmitters() {
    std::vector<ParticleEmitter*> out;
    for (ParticleEmitter* e : Emitters().Live()) {
        if (e->isActiveAndEnabled())
            out.push_back(e);
    }
    return out;
}

void ParticleEmitter::OnEngineEnable() {
    Emitters().Add(this);
}
void ParticleEmitter::OnEngineDisable() {
    Emitters().Remove(this);
}

void ParticleEmitter::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(shape);
    KESTREL_FIELD(emitting);
    KESTREL_FIELD(rate);
    KESTREL_FIELD(lifetime);
    KESTREL_FIELD(startSize);
    KESTREL_FIELD(endSize);
    KESTREL_FIELD(color);
    KESTREL_FIELD(velocity);
    KESTREL_FIELD(spread);
    KESTREL_FIELD(gravity);
    KESTREL_FIELD(area);
    KESTREL_FIELD(maxParticles);
}

}  // namespace kestrel
