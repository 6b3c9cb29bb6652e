// One game frame against the progress store: 10 000 reads and 100 changed writes, then the
// end-of-frame commit; next to it the floor, a bare SQLite transaction upserting the same 100
// keys through one prepared statement on a file with the same settings. The goal (at most 1.2
// times the floor) is judged by the paired benchmark, which runs the two alternately so that
// load on the machine falls on both alike; the last lines print the ratios.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// The floor: a bare SQLite file with the store's settings and table, written by one prepared
// one-row upsert per key in one transaction.
class BareUpsert {
public:
    explicit BareUpsert(const std::string& name) {
        const fs::path file = BenchDir() / name;
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
                     " kind INTEGER NOT NULL, value) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(
            db_,
            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
            " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
        sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr);
        Write(static_cast<int>(Keys().size()), 0);
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    }
    ~BareUpsert() {
        sqlite3_finalize(upsert_);
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
        sqlite3_close(db_);
    }
    BareUpsert(const BareUpsert&) = delete;
    BareUpsert& operator=(const BareUpsert&) = delete;

    void Write(int count, int base) {
        const std::vector<std::string>& keys = Keys();
        sqlite3_step(begin_);
        sqlite3_reset(begin_);
        for (int i = 0; i < count; ++i) {
            const std::string& key = keys[static_cast<std::size_t>(i)];
            sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, 0);
            sqlite3_bind_int(upsert_, 3, base + i);
            sqlite3_step(upsert_);
            sqlite3_reset(upsert_);
        }
        sqlite3_step(commit_);
        sqlite3_reset(commit_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
};

void BM_BareSqliteUpsert(benchmark::State& state) {
    BareUpsert bare("bare.db");
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        bare.Write(kWrites, frame * kWrites);
    }
}
BENCHMARK(BM_BareSqliteUpsert)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The goal measured in pairs: each iteration runs one store frame and one bare transaction
// right after each other, so that both see the same load on a busy machine; "ratio" is the
// store's total time over the bare total.
void BM_FrameAgainstBarePaired(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto store = OpenFilledStore("paired.db");
    BareUpsert bare("paired-bare.db");
    std::int32_t frame = 0;
    Clock::duration storeTime{};
    Clock::duration bareTime{};
    Clock::duration readTime{};
    for (auto _ : state) {
        ++frame;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ReadFrame(*store));
        const auto tRead = Clock::now();
        const bool ok = WriteFrame(*store, frame);
        const auto t1 = Clock::now();
        bare.Write(kWrites, frame * kWrites);
        const auto t2 = Clock::now();
        if (!ok) {
            state.SkipWithError("commit failed");
            break;
        }
        storeTime += t1 - t0;
        readTime += tRead - t0;
        bareTime += t2 - t1;
    }
    const auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() /
               static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    };
    state.counters["store_us"] = us(storeTime);
    state.counters["reads_us"] = us(readTime);
    state.counters["bare_us"] = us(bareTime);
    state.counters["ratio"] = bareTime.count() > 0 ? us(storeTime) / us(bareTime) : 0.0;
}
BENCHMARK(BM_FrameAgainstBarePaired)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The console output plus the ratios at the end: the goal from the paired benchmark, and the
// ratio of the separate store-frame and bare benchmarks. With repetitions the figures are the
// medians (the machine may be busy); otherwise those of the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0;
            if (median || (single && !haveMedian_[name])) {
                perIteration_[name] = run.GetAdjustedRealTime();
                const auto ratio = run.counters.find("ratio");
                if (ratio != run.counters.end()) {
                    pairedRatio_[name] = ratio->second.value;
                }
                haveMedian_[name] = haveMedian_[name] || median;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Only what ran (a filtered run would otherwise report the goal met at 0.00).
    void PrintRatio() const {
        const auto paired = pairedRatio_.find("BM_FrameAgainstBarePaired");
        if (paired != pairedRatio_.end()) {
            std::printf("paired: store frame / bare upsert = %.2f (goal <= 1.20: %s)\n",
                        paired->second, paired->second <= 1.2 ? "met" : "NOT met");
        }
        const double bare = Time("BM_BareSqliteUpsert");
        const double storeFrame = Time("BM_StoreFrame");
        if (bare <= 0 || storeFrame <= 0) {
            return;
        }
        std::printf("separate runs: store frame / bare upsert = %.2f", storeFrame / bare);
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

    // Per-iteration time in the display unit, which is the same (microseconds) for all.
    std::map<std::string, double> perIteration_;
    std::map<std::string, double> pairedRatio_;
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
