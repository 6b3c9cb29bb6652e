// The front-end's particles without a window: the dust a wheel raises, the ground it raises it
// on, and emitters spawning, moving, capping and stopping.

#include "frontend/particles.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"

namespace kestrel::frontend {
namespace {

TEST(WheelDust, RisesWithSpeedAndSlipOnlyOnDustyGround) {
    struct Case {
        float speed, slip, dusty;
        bool raises;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, false},  // standing
        {1.0f, 0.1f, 1.0f, false},  // creeping, gripping
        {8.0f, 0.0f, 1.0f, true},   // rolling on dirt
        {8.0f, 0.0f, 0.0f, false},  // rolling on grass or asphalt
        {0.0f, 0.9f, 1.0f, true},   // spinning on the spot
        {25.0f, 0.0f, 0.3f, true},  // fast on a thin track
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WheelDustRate(c.speed, c.slip, c.dusty) > 0.0f, c.raises)
            << c.speed << " m/s, slip " << c.slip << ", dusty " << c.dusty;
    }
    EXPECT_GT(WheelDustRate(12.0f, 0.0f, 1.0f), WheelDustRate(4.0f, 0.0f, 1.0f));
    EXPECT_GT(WheelDustRate(4.0f, 0.0f, 1.0f), WheelDustRate(4.0f, 0.0f, 0.5f));
}

TEST(WheelDust, GroundShareFromTheTerrainWeightsUnderTheWheel) {
    World world;
    world.MakeCurrent();
    // A 10 × 10 m field of 3 × 3 samples: dirt along x = 0, sand in the far corner, grass else.
    MeshLibrary::GetOrCreate("particles_test_field", [] {
        MeshBuilder::Heightfield field;
        field.resolution = 3;
        field.size = {10, 1, 10};
        field.heights.assign(9, 0.0f);
        Mesh m = MeshBuilder::Terrain(field, 1.0f);
        m.weights.assign(9, Vector4{0, 0, 0, 0});
        for (int z = 0; z < 3; ++z)
            m.weights[static_cast<std::size_t>(z * 3)] = Vector4{1, 0, 0, 0};
        m.weights[8] = Vector4{0, 0, 1, 0};
        return m;
    });
    GameObject* ground = world.CreateGameObject("Field");
    ground->transform()->SetPosition({100, 0, 50});
    ground->AddComponent<MeshFilter>("particles_test_field");
    ground->AddComponent<MeshRenderer>();
    auto* collider = ground->AddComponent<TerrainCollider>();
    collider->SetHeights(3, std::vector<float>(9, 0.0f), {10, 1, 10});

    WheelHit hit;
    hit.collider = collider;
    hit.point = {100.5f, 0, 55};
    EXPECT_FLOAT_EQ(DustyShareAt(hit), 1.0f);  // on the dirt
    hit.point = {109.6f, 0, 59.6f};
    EXPECT_FLOAT_EQ(DustyShareAt(hit), 1.0f);  // on the sand
    hit.point = {105, 0, 55};
    EXPECT_FLOAT_EQ(DustyShareAt(hit), 0.0f);  // on the grass
    hit.collider = nullptr;
    EXPECT_FLOAT_EQ(DustyShareAt(hit), 0.0f);
    world.Clear();
}

TEST(WheelDust, NoneUnderAWaterSurfaceThatFollowsTheFlood) {
    World world;
    world.MakeCurrent();
    MeshLibrary::GetOrCreate("particles_test_water",
                             [] { return MeshBuilder::WaterSurface(20.0f, 10.0f); });
    MeshLibrary::GetOrCreate("particles_test_box", [] { return MeshBuilder::Box({4, 2, 4}); });
    Material* water = MaterialLibrary::GetOrCreate(
        "particles_test_water", [] { return Material("particles_test_water", ShaderKind::Water); });
    Material* rock = MaterialLibrary::GetOrCreate(
        "particles_test_rock", [] { return Material("particles_test_rock", ShaderKind::Lit); });

    // A 20 × 10 m flood at y = 1 over x 0…20, z 0…10, and a rock beside it.
    GameObject* flood = world.CreateGameObject("Flood");
    flood->transform()->SetPosition({10, 1, 5});
    flood->AddComponent<MeshFilter>("particles_test_water");
    auto* surface = flood->AddComponent<MeshRenderer>();
    surface->SetSharedMaterial(water);
    GameObject* box = world.CreateGameObject("Rock");
    box->transform()->SetPosition({30, 0, 5});
    box->AddComponent<MeshFilter>("particles_test_box");
    auto* solid = box->AddComponent<MeshRenderer>();
    solid->SetSharedMaterial(rock);
    EXPECT_TRUE(IsWaterSurface(*surface));
    EXPECT_FALSE(IsWaterSurface(*solid));

    const std::vector<Ref<Renderer>> surfaces{Ref<Renderer>(surface), Ref<Renderer>(solid)};
    struct Case {
        Vector3 point;
        bool under;
    };
    const Case cases[] = {
        {{5, 0.2f, 5}, true},    // a track on the flooded ground
        {{5, 1.5f, 5}, false},   // above the surface
        {{-1, 0.2f, 5}, false},  // beside the flood, on dry ground
        {{30, 0.2f, 5}, false},  // inside the rock's box, which is no water
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnderWater(c.point, surfaces), c.under) << c.point.x << ", " << c.point.y;

    flood->transform()->SetPosition({10, 2, 5});  // the flood rises
    EXPECT_TRUE(UnderWater({5, 1.5f, 5}, surfaces));
    flood->SetActive(false);  // drained
    EXPECT_FALSE(UnderWater({5, 0.2f, 5}, surfaces));
    world.Clear();
    EXPECT_FALSE(UnderWater({5, 0.2f, 5}, surfaces));  // removed
}

TEST(Particles, EmitterSpawnsInItsBoxMovesCapsAndStops) {
    World world;
    world.MakeCurrent();
    GameObject* o = world.CreateGameObject("Rain");
    o->transform()->SetPosition({0, 10, 0});
    auto* rain = o->AddComponent<ParticleEmitter>();
    ParticleEmitter::MakeRain(*rain);
    rain->rate = 1000.0f;
    rain->maxParticles = 50;
    ParticleSystem system;
    system.Update(0.02f);  // 20 due
    ASSERT_EQ(system.particles().size(), 20u);
    for (const Particle& p : system.particles()) {
        EXPECT_LE(std::fabs(p.position.x), rain->area.x + 1e-3f);
        EXPECT_LE(std::fabs(p.position.y - 10.0f), rain->area.y + 1e-3f);
        EXPECT_EQ(p.shape, ParticleShape::Rain);
    }
    const float y = system.particles().front().position.y;
    system.Update(0.0f);  // paused: nothing moves, nothing new
    EXPECT_EQ(system.particles().size(), 20u);
    EXPECT_FLOAT_EQ(system.particles().front().position.y, y);
    system.Update(0.02f);
    EXPECT_LT(system.particles().front().position.y, y);  // falling
    system.Update(0.1f);
    EXPECT_EQ(system.particles().size(), 50u);  // capped

    // Quads: six corners a particle, far to near.
    std::vector<ParticleVertex> quads;
    system.BuildQuads({0, 10, -40}, Vector3::right(), Vector3::up(), quads, 0.0f);
    EXPECT_EQ(quads.size(), 50u * 6u);

    rain->emitting = false;
    system.Update(rain->lifetime * 2.0f);  // all lived out, none new
    EXPECT_TRUE(system.particles().empty());
    world.Clear();
}

}  // namespace
}  // namespace kestrel::frontend
