// One game frame against the progress store: 10 000 reads and 100 changed writes, then the
// end-of-frame commit; next to it the floor, a bare SQLite transaction upserting the same 100
// keys through one prepared statement on a file with the same settings. The last line prints
// the ratio of the two (goal: at most 1.2).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/progress_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReads = 10000;
constexpr int kWrites = 100;

fs::path BenchDir() {
    static const fs::path dir = [] {
        const char* base = std::getenv("KESTREL_BENCH_TMP");
        fs::path d =
            (base != nullptr && *base != '\0' ? fs::path(base) : fs::temp_directory_path()) /
            ("kestrel-store-bench-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Key names shaped like the game's: levels, per-truck garage keys, settings.
std::vector<std::string> CatalogueKeys() {
    std::vector<std::string> keys = {"Cash",      "Truck",   "ControlSelect", "Sound Status",
                                     "Vibration", "Quality", "Language",      "RewardWacthed"};
    for (int level = 2; level <= 31; ++level) {
        keys.push_back("UnlockedLevel" + std::to_string(level));
    }
    for (int t = 0; t < 5; ++t) {
        for (const char* kind : {"Engine", "Exhaust", "Brake", "AirIntake"}) {
            for (int c = 0; c < 12; ++c) {
                keys.push_back(std::string(kind) + "DbCar" + std::to_string(t) + kind + "No" +
                               std::to_string(c));
            }
        }
        for (int c = 0; c < 12; ++c) {
            keys.push_back("Truck" + std::to_string(t) + "ColorDB" + std::to_string(c));
        }
    }
    return keys;
}

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = CatalogueKeys();
    return keys;
}

// The store file with every catalogue key written once, as after some play.
std::unique_ptr<kestrel::ProgressStore> OpenFilledStore(const std::string& name) {
    kestrel::Debug::SetEcho(false);
    auto store = kestrel::ProgressStore::OpenFile(BenchDir() / name);
    for (const std::string& key : Keys()) {
        store->SetInt(key, 1);
    }
    store->Flush();
    return store;
}

std::int64_t ReadFrame(const kestrel::ProgressStore& store) {
    const std::vector<std::string>& keys = Keys();
    std::int64_t sum = 0;
    std::size_t k = 0;
    for (int i = 0; i < kReads; ++i) {
        sum += store.GetInt(keys[k]);
        k = k + 1 == keys.size() ? 0 : k + 1;
    }
    return sum;
}

bool WriteFrame(kestrel::ProgressStore& store, std::int32_t frame) {
    const std::vector<std::string>& keys = Keys();
    for (int i = 0; i < kWrites; ++i) {
        store.SetInt(keys[static_cast<std::size_t>(i)], frame * kWrites + i);
    }
    return store.CommitFrame();
}

// The goal: reads, changed writes and the end-of-frame commit.
void BM_StoreFrame(benchmark::State& state) {
    auto store = OpenFilledStore("frame.db");
    std::int32_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFrame(*store));
        if (!WriteFrame(*store, ++frame)) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}
BENCHMARK(BM_StoreFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The two halves of a frame on their own, to show where the time goes.
void BM_StoreWritesAndCommit(benchmark::State& state) {
    auto store = OpenFilledStore("commit.db");
    std::int32_t frame = 0;
    for (auto _ : state) {
        if (!WriteFrame(*store, ++frame)) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}
BENCHMARK(BM_StoreWritesAndCommit)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_StoreReads(benchmark::State& state) {
    auto store = OpenFilledStore("reads.db");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadFrame(*store));
    }
    // Seconds per read, shown with an SI prefix ("12n" = 12 ns).
    state.counters["per_read"] = benchmark::Counter(
        kReads, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreReads)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BareSqliteUpsert(benchmark::State& state) {
    const fs::path file = BenchDir() / "bare.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
                 " kind INTEGER NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(
        db,
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    const std::vector<std::string>& keys = Keys();
    auto writeAll = [&](int count, int base) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        for (int i = 0; i < count; ++i) {
            const std::string& key = keys[static_cast<std::size_t>(i)];
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 0);
            sqlite3_bind_int(upsert, 3, base + i);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        sqlite3_step(commit);
        sqlite3_reset(commit);
    };
    writeAll(static_cast<int>(keys.size()), 0);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        writeAll(kWrites, frame * kWrites);
    }
    sqlite3_finalize(upsert);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsert)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The console output plus the ratio of the two benchmarks at the end. With repetitions the
// ratio is of the medians (the machine may be busy); otherwise of the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                perIteration_[name] = run.GetAdjustedRealTime();
                haveMedian_[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                       !haveMedian_[name]) {
                perIteration_[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Only when both sides ran (a filtered run would otherwise report the goal met at 0.00).
    void PrintRatio() const {
        const double bare = Time("BM_BareSqliteUpsert");
        const double storeFrame = Time("BM_StoreFrame");
        if (bare <= 0 || storeFrame <= 0) {
            return;
        }
        const double frame = storeFrame / bare;
        std::printf("store frame / bare upsert = %.2f (goal <= 1.20: %s)", frame,
                    frame <= 1.2 ? "met" : "NOT met");
        const double commit = Time("BM_StoreWritesAndCommit");
        if (commit > 0) {
            std::printf("; writes and commit alone / bare upsert = %.2f", commit / bare);
        }
        std::printf("\n");
    }

private:
    double Time(const std::string& name) const {
        const auto it = perIteration_.find(name);
        return it != perIteration_.end() ? it->second : 0.0;
    }

    // Per-iteration time in the display unit, which is the same (microseconds) for all four.
    std::map<std::string, double> perIteration_;
    std::map<std::string, bool> haveMedian_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(BenchDir(), ec);
    return 0;
}
