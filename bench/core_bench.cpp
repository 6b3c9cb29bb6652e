// Frame cost of the engine core: many behaviours updating and delayed calls coming due.

#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using namespace kestrel;

// Measures what a frame costs with many objects. Each Spinner turns a little per Update and counts
// its delayed Tick calls; the first benchmark fills a World with them and times World::Frame, the
// second copies a small template tree, destroys the copy and runs one frame per iteration.
class Spinner : public Behaviour {
    KESTREL_COMPONENT(Spinner)
public:
    float angle = 0.0f;
    int ticks = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
    void Tick() { ++ticks; }
    void Reflect(Reflector& r) override {
        KESTREL_FIELD(angle);
        KESTREL_METHOD(Tick);
    }
};

void BM_FrameWithBehavioursAndInvokes(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    const int behaviours = static_cast<int>(state.range(0));
    const int invokes = static_cast<int>(state.range(1));
    for (int i = 0; i < behaviours; ++i) {
        GameObject* go = world.CreateGameObject("S" + std::to_string(i));
        auto* s = go->AddComponent<Spinner>();
        // One call per frame each: due every 0.02 s of game time.
        if (i < invokes)
            s->InvokeRepeating("Tick", 0.0f, 0.02f);
    }
    // Runs one frame outside the measured loop, so the first frame's work is not timed.
    world.Frame(0.02f);
    for (auto _ : state)
        world.Frame(0.02f);
    // Items are behaviours updated, so the rate stays comparable if the object count changes.
    state.SetItemsProcessed(state.iterations() * behaviours);
}
BENCHMARK(BM_FrameWithBehavioursAndInvokes)->Args({2000, 200})->Args({2000, 0});

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Debug::SetEcho(false);
    World world;
    GameObject* tmpl = world.CreateGameObject("Tmpl");
    for (int i = 0; i < 4; ++i)
        world.CreateGameObject("Part", tmpl->transform())->AddComponent<Spinner>();
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(*tmpl, Vector3(1, 2, 3), Quaternion::identity());
        world.Destroy(copy);
        // Timed with the copy and the destroy, so work they leave to the frame is counted.
        world.Frame(0.02f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace

BENCHMARK_MAIN();
