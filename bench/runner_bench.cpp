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
#include <fstream>
#include <sstream>

#include "app/host.h"
#include "app/run_command.h"
#include "app/session_record.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/store/store_tool.h"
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

// Large stores: `kestrel store import` of 100 000 keys into an empty store, and a two-frame
// `kestrel run` on a store of 100 000 keys (goals: 2 s and 0.5 s). Both were quadratic once
// (the import's repeated-key check, the state dump's lookups by key).
std::filesystem::path LargeStoreDir() {
    return std::filesystem::temp_directory_path() / "kestrel_large_store_bench";
}

std::filesystem::path WriteImportFile(int keys) {
    const std::filesystem::path dir = LargeStoreDir();
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "import.json";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "{";
    for (int i = 0; i < keys; ++i) {
        out << (i == 0 ? "" : ",\n") << "\"Key" << i << "\": ";
        switch (i % 3) {
            case 0:
                out << "{\"kind\": \"int\", \"value\": " << i << "}";
                break;
            case 1:
                out << "{\"kind\": \"float\", \"value\": " << i << ".5}";
                break;
            default:
                out << "{\"kind\": \"string\", \"value\": \"text " << i << "\"}";
        }
    }
    out << "}\n";
    return file;
}

void BM_StoreImport(benchmark::State& state) {
    kestrel::Debug::SetEcho(false);
    const std::filesystem::path json = WriteImportFile(static_cast<int>(state.range(0)));
    const std::filesystem::path db = LargeStoreDir() / "import" / "progress.db";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(db.parent_path());
        std::filesystem::create_directories(db.parent_path());
        state.ResumeTiming();
        std::ostringstream out;
        kestrel::StoreTool tool(db, out, out);
        if (tool.Import(json) != 0) {
            state.SkipWithError(out.str().c_str());
            return;
        }
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StoreImport)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TwoFrameRunOnALargeStore(benchmark::State& state) {
    kestrel::Debug::SetEcho(false);
    const std::filesystem::path json = WriteImportFile(static_cast<int>(state.range(0)));
    const std::filesystem::path data = LargeStoreDir() / "run";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        std::ostringstream out;
        kestrel::StoreTool tool(data / "progress.db", out, out);
        if (tool.Import(json) != 0) {
            state.SkipWithError(out.str().c_str());
            return;
        }
    }
    const std::filesystem::path scenario = LargeStoreDir() / "two-frames.scn";
    std::ofstream(scenario) << "launch\nframes 2\n";
    for (auto _ : state) {
        kestrel::app::RunArgs args;
        args.scenario = scenario.string();
        args.dataDir = data.string();
        args.testScenes = true;
        std::ostringstream out;
        if (kestrel::app::RunScenarioFile(args, out, out) != 0) {
            state.SkipWithError(out.str().c_str());
            return;
        }
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TwoFrameRunOnALargeStore)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
