// Headless frames per second on a mission-like scene: the runner's test mission (the mission
// manager with its interface, a truck on four ray-cast wheels, a goal volume, an arm, 40 loose
// crates), run by the game host at the runner's frame time of 1/60 s with physics at 0.02 s.
//
//   idle:    the truck stands, the crates settle and sleep;
//   driving: the truck drives in a circle on its own controls (the autopilot's hook), so
//            wheels, contacts and the rewind history work every step;
//   recorded: as driving, with the session recorded to a file.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/host.h"
#include "app/session_record.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "vehicle/car_controller.h"

namespace {

using kestrel::app::GameHost;
using kestrel::app::HostMode;
using kestrel::app::HostOptions;

constexpr float kFrame = 1.0f / 60.0f;

struct Mission {
    Mission() {
        kestrel::Debug::SetEcho(false);
        HostOptions o;
        o.mode = HostMode::Headless;
        o.testScenes = true;
        host = std::make_unique<GameHost>(o);
        host->LoadScene(2);
        // Past the manager's first frames and the controls' delay.
        for (int i = 0; i < 180; ++i)
            host->Frame(kFrame);
        kestrel::Debug::ClearCaptured();
    }
    void Drive() {
        for (kestrel::GameObject* o : host->world().AllObjects()) {
            if (auto* car = o->GetComponent<kestrel::CarController>())
                car->externalInput = kestrel::DriveInput{0.6f, 0.0f, 0.5f, 0.0f};
        }
    }
    std::unique_ptr<GameHost> host;
};

void Run(benchmark::State& state, Mission& m) {
    for (auto _ : state)
        m.host->Frame(kFrame);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = static_cast<double>(m.host->world().AllObjects().size());
}

void BM_MissionFramesIdle(benchmark::State& state) {
    Mission m;
    Run(state, m);
}
BENCHMARK(BM_MissionFramesIdle)->Unit(benchmark::kMicrosecond);

void BM_MissionFramesDriving(benchmark::State& state) {
    Mission m;
    m.Drive();
    Run(state, m);
}
BENCHMARK(BM_MissionFramesDriving)->Unit(benchmark::kMicrosecond);

void BM_MissionFramesDrivingRecorded(benchmark::State& state) {
    Mission m;
    m.Drive();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kestrel_runner_bench.jsonl";
    kestrel::app::SessionRecorder recorder;
    std::string error;
    if (!recorder.Open(file, "run", true, m.host->options().seed, m.host->device(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    m.host->onFrameInput = [&](float dt) {
        recorder.OnFrame(dt, m.host->device(), kestrel::InputState::Get());
    };
    Run(state, m);
    recorder.Finish("");
    std::filesystem::remove(file);
}
BENCHMARK(BM_MissionFramesDrivingRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
