// Determinism: a scripted scene of falling, colliding, pushed and driven bodies gives the same
// trajectories bit for bit, run after run.
//
// The scene's hash is also compared with a committed value, so that a change that moves any
// trajectory is noticed. After an intended change of the simulation, print the new value with
//     KESTREL_REGENERATE_PHYSICS_GOLDEN=1 engine_tests --gtest_filter='PhysicsDeterminism.*'
// and put it into kGoldenHash.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "physics_fixture.h"

namespace kestrel::testing {
namespace {

// The value h must hold after the last frame of RunScene. It depends on the order of `bodies` and
// of the Mix calls as well as on the physics, so reordering the scene's setup changes it too.
constexpr std::uint64_t kGoldenHash = 0xc5ab81543b4bfc0eULL;

/// Moves a kinematic paddle back and forth and drives the car in a circle, braking late.
class Script : public Behaviour {
    KESTREL_COMPONENT(Script)
public:
    Script() = default;
    Script(const Script&) = default;
    Ref<Rigidbody> paddle;
    // Order matters: FixedUpdate steers indices 0 and 1 and drives the rest, so the front pair
    // must be added first.
    std::vector<Ref<WheelCollider>> wheels;
    int step = 0;
    int entries = 0;

    // All inputs derive from the step count, with no clock or random source, so two runs are
    // driven alike.
    void FixedUpdate() override {
        ++step;
        // Swings within 3 m of the centre, one full swing in about 126 steps (2 pi / 0.05), so 400
        // steps give a little over three.
        const float x = 3.0f * std::sin(static_cast<float>(step) * 0.05f);
        paddle->MovePosition({x, 0.5f, 6.0f});
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->steerAngle = i < 2 ? 20.0f : 0.0f;
            // Drive ends after step 249; from step 250, 5 s in, all wheels brake instead.
            wheels[i]->motorTorque = (i >= 2 && step < 250) ? 400.0f : 0.0f;
            wheels[i]->brakeTorque = step >= 250 ? 2500.0f : 0.0f;
        }
    }
    void OnTriggerEnter(Collider*) override { ++entries; }
};

// FNV-1a over the bits of the floats.
void Mix(std::uint64_t& h, float f) {
    std::uint32_t bits = 0;
    // Hashing the bits is stricter than comparing floats: 0.0f and -0.0f are equal but hash
    // differently.
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        // Shifting takes the low byte first whatever the machine's byte order: 1.0f, 0x3f800000,
        // feeds 00, 00, 80, 3f.
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= 0x100000001b3ULL;
    }
}

// Builds everything afresh in local objects, so a second call starts from the same state.
// `physics` is declared after `world` and is therefore destroyed before it.
std::uint64_t RunScene() {
    World world;
    std::unique_ptr<PhysicsWorld> physics = PhysicsWorld::Install(world);
    auto create = [&](const char* name, Vector3 at, Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform()->SetPosition(at);
        return go;
    };
    create("Ground", {0.0f, -0.5f, 0.0f})->AddComponent<BoxCollider>()->size = {100, 1, 100};

    std::vector<Rigidbody*> bodies;
    // Three leaning stacks at x = -4, 0 and 4. Each level is 0.1 further along x and 1.05 higher,
    // which leaves small gaps to fall through: stack 2, level 3 starts at (4.3, 3.75, 0).
    for (int stack = 0; stack < 3; ++stack) {
        for (int level = 0; level < 4; ++level) {
            GameObject* box =
                create("Box", {-4.0f + 4.0f * stack + 0.1f * level, 0.6f + 1.05f * level, 0.0f});
            box->AddComponent<BoxCollider>();
            bodies.push_back(box->AddComponent<Rigidbody>());
        }
    }
    // The balls drop at z = 6 to 6.9, inside the strip from 4.5 to 7.5 that the paddle sweeps.
    for (int i = 0; i < 4; ++i) {
        GameObject* ball = create("Ball", {-3.0f + 2.0f * i, 8.0f + i, 6.0f + 0.3f * i});
        ball->AddComponent<SphereCollider>();
        bodies.push_back(ball->AddComponent<Rigidbody>());
    }
    GameObject* pill = create("Pill", {0.0f, 5.0f, 3.0f});
    pill->transform()->SetRotation(Quaternion::Euler(0, 0, 60));
    pill->AddComponent<CapsuleCollider>()->radius = 0.3f;
    bodies.push_back(pill->AddComponent<Rigidbody>());

    GameObject* paddleObj = create("Paddle", {0.0f, 0.5f, 6.0f});
    paddleObj->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 3.0f};
    Rigidbody* paddle = paddleObj->AddComponent<Rigidbody>();
    // The script moves the paddle, so it stays out of `bodies`; its effect shows in what it
    // pushes.
    paddle->SetKinematic(true);

    GameObject* car = create("Car", {0.0f, 1.0f, -12.0f});
    Rigidbody* carBody = car->AddComponent<Rigidbody>();
    carBody->mass = 1500.0f;
    carBody->SetCenterOfMass({0.0f, -0.2f, 0.0f});
    bodies.push_back(carBody);
    world.CreateGameObject("Chassis", car->transform())->AddComponent<BoxCollider>()->size = {2, 1,
                                                                                              4};
    auto* script = create("Script", {0.0f, 0.0f, -12.0f})->AddComponent<Script>();
    script->paddle = paddle;
    // Front mounts (z = 1.4) come first, as Script expects.
    for (Vector3 m : {Vector3(-0.9f, -0.3f, 1.4f), Vector3(0.9f, -0.3f, 1.4f),
                      Vector3(-0.9f, -0.3f, -1.4f), Vector3(0.9f, -0.3f, -1.4f)}) {
        GameObject* w = world.CreateGameObject("Wheel", car->transform());
        w->transform()->SetLocalPosition(m);
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->radius = 0.4f;
        wheel->suspensionDistance = 0.35f;
        script->wheels.emplace_back(wheel);
    }
    // The zone sits on the script's own object so that Script::OnTriggerEnter receives its events.
    // It spans z from -16 to -8, around the car's start.
    auto* zone = script->gameObject()->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {30.0f, 4.0f, 8.0f};

    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int frame = 0; frame < 400; ++frame) {
        world.Frame(0.02f);
        // Poses are hashed in every frame, so a difference that later settles out still shows.
        for (Rigidbody* rb : bodies) {
            const Vector3 p = rb->transform()->position();
            const Quaternion q = rb->transform()->rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                Mix(h, f);
        }
        Mix(h, static_cast<float>(script->entries));
    }
    EXPECT_GT(script->entries, 0) << "the scene exercises the trigger";
    // One fixed step per 0.02 s frame; otherwise the script's step count and the frames would
    // drift apart.
    EXPECT_EQ(physics->stepCount(), 400);
    return h;
}

TEST(PhysicsDeterminism, SameSceneGivesTheSameTrajectoriesBitForBit) {
    Debug::SetEcho(false);
    const std::uint64_t first = RunScene();
    const std::uint64_t second = RunScene();
    // Checked before the regenerate branch, so an unrepeatable scene fails even while a new value
    // is printed.
    EXPECT_EQ(first, second);
    // Any set value counts, even "0", since getenv is tested for null alone.
    if (std::getenv("KESTREL_REGENERATE_PHYSICS_GOLDEN")) {
        std::printf("kGoldenHash = 0x%016llxULL\n", static_cast<unsigned long long>(first));
        return;
    }
    EXPECT_EQ(first, kGoldenHash) << std::hex << "0x" << first
                                  << ": regenerate as the comment at the top says";
}

}  // namespace
}  // namespace kestrel::testing
