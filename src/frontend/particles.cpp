/*
 * Simulates short-lived particles on the CPU and turns them into triangles. Update drives it: it
 * ages and moves what is in the air, recounts the living by source, then spawns from the scene's
 * emitters and from wheels on dusty ground. Both ways of spawning end in Spawn, which keeps a
 * fractional carry and a living count per source id in sources_, so the recount has to come before
 * the spawning that reads it. BuildQuads changes nothing in the system and can serve several views
 * after one Update. The free functions judge the ground and the water at a wheel's contact.
 */
#include "frontend/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace kestrel::frontend {

namespace {

// Frames between two looks for wheels (vehicles built or removed since).
constexpr int kWheelRescanFrames = 30;
// At most this many particles in the air in all, and of them from wheels: a puff near the
// camera covers many pixels, which the software renderer blends one by one.
constexpr std::size_t kMaxParticles = 4000;
constexpr int kMaxWheelDust = 240;

// Built on the first call and shared from then on. EmitDust works on a copy, so the rate and drift
// of one wheel do not leak into the next.
const ParticleEmitter& DustLook() {
    static const ParticleEmitter look = [] {
        ParticleEmitter e;
        ParticleEmitter::MakeDust(e);
        return e;
    }();
    return look;
}

}  // namespace

// Two ramps added and then scaled by the ground. Speed counts from 1.5 to 9.5 m/s and gives up to
// 18 a second, slip from 0.2 to 0.8 and gives up to 20. At 5.5 m/s with slip 0.5 on pure dirt both
// ramps are half way: 9 + 10 = 19 a second; with a share of 0.5 that becomes 9.5.
float WheelDustRate(float groundSpeed, float slip, float dustyShare) {
    const float rolling = std::clamp((groundSpeed - 1.5f) / 8.0f, 0.0f, 1.0f) * 18.0f;
    const float sliding = std::clamp((slip - 0.2f) / 0.6f, 0.0f, 1.0f) * 20.0f;
    return std::clamp(dustyShare, 0.0f, 1.0f) * (rolling + sliding);
}

// Tries the most exact source first: the weights of the terrain vertex nearest the contact, then a
// fixed share for a terrain without usable weights, then the texture name of ordinary ground. No
// collider counts as no dust.
float DustyShareAt(const WheelHit& hit) {
    if (!hit.collider)
        return 0.0f;
    GameObject* ground = hit.collider->gameObject();
    const auto* renderer = ground->GetComponent<MeshRenderer>();
    const Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    if (const auto* field = dynamic_cast<const TerrainCollider*>(hit.collider)) {
        const auto* filter = ground->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh() : nullptr;
        const int res = field->resolution();
        const Vector3 size = field->size();
        // The weights are read by grid index, so they must match the collider's grid one to one;
        // the tests on size also keep the divisions below from dividing by zero.
        if (mesh && res >= 2 && size.x > 0.0f && size.z > 0.0f &&
            mesh->weights.size() == static_cast<std::size_t>(res) * static_cast<std::size_t>(res)) {
            // The field starts at the object's local origin, so a local position over the size
            // gives the share along the grid. With a resolution of 5 and a size of 100, local x 30
            // gives 0.3 * 4 = 1.2, column 1. The clamp holds a contact just past the edge on the
            // last column or row.
            const Vector3 local = ground->transform()->InverseTransformPoint(hit.point);
            const int ix = std::clamp(
                static_cast<int>(std::lround(local.x / size.x * static_cast<float>(res - 1))), 0,
                res - 1);
            const int iz = std::clamp(
                static_cast<int>(std::lround(local.z / size.z * static_cast<float>(res - 1))), 0,
                res - 1);
            // The weights: dirt, rock, sand, asphalt; grass is what is left.
            const Vector4 w = mesh->weights[static_cast<std::size_t>(iz * res + ix)];
            // Dirt and sand count in full, rock for 0.15, asphalt and grass for nothing. Weights
            // of 0.3 dirt, 0.4 rock and 0.2 sand give 0.3 + 0.2 + 0.06 = 0.56.
            return std::clamp(w.x + w.z + 0.15f * w.y, 0.0f, 1.0f);
        }
        // A field without material weights: bare ground.
        return 0.6f;
    }
    if (material && (material->mainTexture == "sand" || material->mainTexture == "dirt"))
        return 1.0f;
    return 0.0f;
}

bool IsWaterSurface(const Renderer& renderer) {
    const Material* material = renderer.sharedMaterial();
    return material && material->shader == ShaderKind::Water;
}

// Compares against the world box alone, so a point on the surface itself (y equal to the top) is
// not under water, and the box's floor is ignored. The first surface that covers the point settles
// it.
bool UnderWater(const Vector3& point, const std::vector<Ref<Renderer>>& surfaces) {
    for (const Ref<Renderer>& ref : surfaces) {
        const Renderer* surface = ref.get();
        if (!surface || !surface->enabled() || !surface->gameObject()->activeInHierarchy() ||
            !IsWaterSurface(*surface))
            continue;
        const Bounds box = surface->bounds();
        const Vector3 mn = box.min();
        const Vector3 mx = box.max();
        if (point.x >= mn.x && point.x <= mx.x && point.z >= mn.z && point.z <= mx.z &&
            point.y < mx.y)
            return true;
    }
    return false;
}

// Takes the low 24 bits, which a float holds exactly, over 2 to the 24th: 0 can come out, 1
// cannot. The state must never be zero, as xorshift would then stay at zero; a seed other than
// zero never reaches it.
float ParticleSystem::Random() {
    // xorshift32: cheap, and the same particles every run.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

void ParticleSystem::Clear() {
    particles_.clear();
    sources_.clear();
    wheels_.clear();
    waters_.clear();
    // Zero makes the next Update look for wheels at once instead of waiting out the old count.
    rescanIn_ = 0;
}

// Turns a rate into whole particles. The fraction left over waits in the source's carry, so the
// result does not depend on the frame rate: 18 a second at 60 frames adds 0.3 a frame, and the
// fourth frame reaches 1.2, spawns one and keeps 0.2. The three box vectors are half axes around
// the centre.
void ParticleSystem::Spawn(const ParticleEmitter& look, std::uint64_t source, const Vector3& at,
                           const Vector3& boxX, const Vector3& boxY, const Vector3& boxZ, float dt,
                           int maxAlive) {
    Source& s = sources_[source];
    s.carry += std::max(look.rate, 0.0f) * dt;
    while (s.carry >= 1.0f) {
        s.carry -= 1.0f;
        // At a limit the particle is dropped but its share of the carry is already spent.
        // Otherwise the carry would pile up and burst out as soon as there is room.
        if (s.alive >= maxAlive || particles_.size() >= kMaxParticles)
            continue;
        Particle p;
        p.position = at + boxX * (Random() * 2.0f - 1.0f) + boxY * (Random() * 2.0f - 1.0f) +
                     boxZ * (Random() * 2.0f - 1.0f);
        const Vector3 random(Random() * 2.0f - 1.0f, Random() * 2.0f - 1.0f,
                             Random() * 2.0f - 1.0f);
        p.velocity = look.velocity + random * look.spread;
        // Lifetimes vary from 0.75 to 1.25 of the look's, so a cloud does not vanish all at once.
        // The floor of 0.05 s also keeps the division by the lifetime in BuildQuads valid.
        p.lifetime = std::max(look.lifetime * (0.75f + 0.5f * Random()), 0.05f);
        p.startSize = look.startSize;
        p.endSize = look.endSize;
        p.gravity = look.gravity;
        p.color = look.color;
        p.shape = look.shape;
        p.source = source;
        particles_.push_back(p);
        ++s.alive;
    }
}

void ParticleSystem::Emit(const ParticleEmitter& emitter, float dt) {
    if (!emitter.emitting || dt <= 0.0f)
        return;
    const Transform* t = emitter.transform();
    // The box turns with the emitter's transform, while the velocity in the look is used as it is,
    // in world axes.
    Spawn(emitter, emitter.instanceId(), t->position(), t->right() * emitter.area.x,
          t->up() * emitter.area.y, t->forward() * emitter.area.z, dt, emitter.maxParticles);
}

void ParticleSystem::EmitDust(std::uint64_t source, const Vector3& at, const Vector3& drift,
                              float rate, float dt) {
    if (rate <= 0.0f || dt <= 0.0f)
        return;
    ParticleEmitter look = DustLook();
    look.rate = rate;
    look.velocity = look.velocity + drift;
    Spawn(look, source, at, Vector3(look.area.x, 0, 0), Vector3(0, look.area.y, 0),
          Vector3(0, 0, look.area.z), dt, look.maxParticles);
}

// Rebuilds both lists from scratch. The water surfaces are gathered only when there are wheels,
// since nothing but wheel dust asks for them. Entries can go stale until the next scan, which is
// why the users test each reference.
void ParticleSystem::ScanWheels() {
    wheels_.clear();
    waters_.clear();
    if (!World::hasCurrent())
        return;
    for (WheelCollider* wheel : FindObjectsOfType<WheelCollider>())
        wheels_.emplace_back(wheel);
    if (wheels_.empty())
        return;
    for (Renderer* renderer : Renderer::allRenderers()) {
        if (IsWaterSurface(*renderer))
            waters_.emplace_back(renderer);
    }
}

void ParticleSystem::Update(float dt) {
    if (dt <= 0.0f)
        return;
    // Age and move; the dead leave their source's count.
    for (auto& [id, s] : sources_)
        s.alive = 0;
    // Velocity changes before position, so gravity acts in the same step. A particle that reaches
    // its lifetime is removed without a last move.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime)
            return true;
        p.velocity.y -= p.gravity * dt;
        p.position += p.velocity * dt;
        return false;
    });
    for (const Particle& p : particles_)
        ++sources_[p.source].alive;

    for (ParticleEmitter* emitter : ParticleEmitter::allEmitters())
        Emit(*emitter, dt);

    // With the count starting at 0 the first Update scans, and then every thirtieth one after it:
    // updates 1, 31, 61.
    if (--rescanIn_ <= 0) {
        ScanWheels();
        rescanIn_ = kWheelRescanFrames;
    }
    int wheelDust = 0;
    for (const Ref<WheelCollider>& ref : wheels_) {
        if (WheelCollider* wheel = ref.get()) {
            if (auto it = sources_.find(wheel->instanceId()); it != sources_.end())
                wheelDust += it->second.alive;
        }
    }
    for (const Ref<WheelCollider>& ref : wheels_) {
        if (wheelDust >= kMaxWheelDust)
            break;
        WheelCollider* wheel = ref.get();
        WheelHit hit;
        if (!wheel || !wheel->gameObject()->activeInHierarchy() || !wheel->GetGroundHit(hit))
            continue;
        const Rigidbody* body = wheel->attachedRigidbody();
        const Vector3 velocity = body ? body->velocity() : Vector3::zero();
        const float slip = std::max(std::fabs(hit.forwardSlip), std::fabs(hit.sidewaysSlip));
        // A wheel or track wading through a river or flood throws up no dust.
        if (UnderWater(hit.point, waters_))
            continue;
        const float rate = WheelDustRate(velocity.magnitude(), slip, DustyShareAt(hit));
        // Thrown back a little and left behind as the vehicle drives on.
        EmitDust(wheel->instanceId(), hit.point + hit.normal * 0.15f, velocity * -0.08f, rate, dt);
    }
    // Sources with nothing in the air and no emitter left are forgotten.
    std::erase_if(sources_,
                  [](const auto& e) { return e.second.alive == 0 && e.second.carry <= 0.0f; });
}

// Sorts pointers rather than particles; they stay valid because nothing here changes the list.
// Blending needs the far ones first, and squared distances sort the same as true ones without a
// square root.
void ParticleSystem::BuildQuads(const Vector3& eye, const Vector3& right, const Vector3& up,
                                std::vector<ParticleVertex>& out, float nearestRain) const {
    struct Order {
        float distance;
        const Particle* p;
    };
    std::vector<Order> order;
    order.reserve(particles_.size());
    for (const Particle& p : particles_) {
        const Vector3 d = p.position - eye;
        if (p.shape == ParticleShape::Rain && Vector3(d.x, 0.0f, d.z).magnitude() < nearestRain)
            continue;
        order.push_back({d.sqrMagnitude(), &p});
    }
    std::sort(order.begin(), order.end(),
              [](const Order& a, const Order& b) { return a.distance > b.distance; });
    out.clear();
    out.reserve(order.size() * 6);
    auto corner = [&out](const Vector3& at, float u, float v, float shape, const Color& c) {
        out.push_back({{at.x, at.y, at.z}, {u, v, shape}, {c.r, c.g, c.b, c.a}});
    };
    for (const Order& o : order) {
        const Particle& p = *o.p;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = p.color;
        Vector3 a, b;  // the quad's half axes
        float shape = 0.0f;
        if (p.shape == ParticleShape::Rain) {
            // A streak along its fall, turned to face the eye.
            const Vector3 along =
                p.velocity.sqrMagnitude() > 1e-6f ? p.velocity.normalized() : Vector3(0, -1, 0);
            Vector3 side = Vector3::Cross(along, p.position - eye);
            // Looking straight along the streak leaves no sideways direction, so the camera's
            // right stands in.
            side = side.sqrMagnitude() > 1e-8f ? side.normalized() : right;
            a = side * (p.startSize * 0.5f);
            b = along * (p.endSize * 0.5f);
            shape = 1.0f;
            // Fades in and out at the ends of its life so the box's edges do not show.
            c.a *= std::min(t * 6.0f, 1.0f) * std::min((1.0f - t) * 6.0f, 1.0f);
        } else {
            // The square root makes a puff swell quickly and then slow down: from 0.4 to 1.6, a
            // quarter of the way through its life it is already 0.4 + 1.2 * 0.5 = 1.0 wide. Its
            // opacity rises over the first eighth and then falls to nothing.
            const float size = p.startSize + (p.endSize - p.startSize) * std::sqrt(t);
            a = right * (size * 0.5f);
            b = up * (size * 0.5f);
            c.a *= std::min(t * 8.0f, 1.0f) * (1.0f - t);
        }
        const Vector3 q0 = p.position - a - b, q1 = p.position + a - b;
        const Vector3 q2 = p.position + a + b, q3 = p.position - a + b;
        // Two triangles share the diagonal from q0 to q2, six vertices a particle and no index
        // buffer. The reserve above and the particle count in the renderer both rely on the six.
        corner(q0, -1, -1, shape, c);
        corner(q1, 1, -1, shape, c);
        corner(q2, 1, 1, shape, c);
        corner(q0, -1, -1, shape, c);
        corner(q2, 1, 1, shape, c);
        corner(q3, -1, 1, shape, c);
    }
}

}  // namespace kestrel::frontend
