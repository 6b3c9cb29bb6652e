// A writer process is killed with SIGKILL at random moments, hundreds of times. After every
// kill the store must open cleanly and hold exactly the state after one whole frame, never
// older than a frame the writer had seen committed.
//
// KESTREL_STORE_KILLS=N runs N kills instead of the default (a longer soak by hand).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/store/progress_store.h"
#include "store_test_support.h"

namespace kestrel {
namespace {

using store_test::ScratchDir;

constexpr int kLevels = 31;

// Every frame changes several keys of every kind, deletes or re-creates one, and touches one
// of 31 level keys, so the state after frame f depends on the whole history 1..f.
void ApplyFrame(ProgressStore& store, std::int32_t f) {
    store.SetInt("frame", f);
    store.SetInt("Cash", f * 7);
    store.SetFloat("speed", static_cast<float>(f) * 0.5f);
    store.SetString("PlayDate", "frame " + std::to_string(f));
    if (f % 2 == 0) {
        store.SetInt("even", f);
    } else {
        store.DeleteKey("even");
    }
    store.SetInt("UnlockedLevel" + std::to_string(f % kLevels), f);
}

// Checks that the store holds exactly the state after frame f; the message says what is off.
std::string Mismatch(const ProgressStore& store, std::int32_t f) {
    auto expectInt = [&](const std::string& key, bool present, std::int32_t value) -> std::string {
        if (store.HasKey(key) != present || (present && store.GetInt(key) != value)) {
            return key + " is " +
                   (store.HasKey(key) ? std::to_string(store.GetInt(key)) : "absent");
        }
        return {};
    };
    std::size_t keys = 0;
    if (f == 0) {
        return store.Keys().empty() ? "" : "keys before the first frame";
    }
    for (const std::string& m : {expectInt("frame", true, f), expectInt("Cash", true, f * 7),
                                 expectInt("even", f % 2 == 0, f)}) {
        if (!m.empty())
            return m;
    }
    keys += 4 + (f % 2 == 0 ? 1 : 0);
    if (store.GetFloat("speed") != static_cast<float>(f) * 0.5f)
        return "speed";
    if (store.GetString("PlayDate") != "frame " + std::to_string(f))
        return "PlayDate";
    for (int k = 0; k < kLevels; ++k) {
        // The last frame g <= f with g % 31 == k.
        const std::int32_t g = f - ((f - k) % kLevels + kLevels) % kLevels;
        const std::string m = expectInt("UnlockedLevel" + std::to_string(k), g >= 1, g);
        if (!m.empty())
            return m;
        keys += g >= 1 ? 1 : 0;
    }
    return store.Keys().size() == keys ? "" : "extra keys";
}

// The child: continue from the stored frame, commit frame after frame, report each commit.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
    Debug::SetEcho(false);
    auto store = ProgressStore::OpenFile(file);
    std::int32_t f = store->GetInt("frame");
    for (;;) {
        ++f;
        ApplyFrame(*store, f);
        if (!store->CommitFrame()) {
            _exit(3);
        }
        if (write(reportFd, &f, sizeof f) != sizeof f) {
            _exit(4);
        }
    }
}

int KillCount() {
    const char* n = std::getenv("KESTREL_STORE_KILLS");
    return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : 250;
}

TEST(StoreKill, AKilledWriterLeavesTheStateOfACommittedFrame) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    Debug::SetEcho(false);
    Debug::ClearCaptured();

    std::int32_t stored = 0;  // the frame found in the file after the previous kill
    int waitedRounds = 0;
    const int kills = KillCount();
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(file, fds[1]);
        }
        close(fds[1]);
        // Half of the rounds let at least one commit through first, so the writer surely
        // makes progress; the others may kill it anywhere, even while it opens the file.
        std::int32_t reported = -1;
        if (rng() % 2 == 0) {
            ASSERT_EQ(read(fds[0], &reported, sizeof reported),
                      static_cast<ssize_t>(sizeof reported));
            ++waitedRounds;
        }
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        std::int32_t frame = 0;
        while (read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) {
            reported = frame;
        }
        close(fds[0]);

        auto store = ProgressStore::OpenFile(file);
        ASSERT_TRUE(store->IsPersistent());
        const std::int32_t f = store->GetInt("frame");
        // At most one commit can have finished after the last report.
        const std::int32_t floor = reported >= 0 ? reported : stored;
        ASSERT_TRUE(f == floor || f == floor + 1)
            << "round " << round << ": file at frame " << f << ", last committed " << floor;
        ASSERT_EQ(Mismatch(*store, f), "") << "round " << round << ", frame " << f;
        stored = f;
    }
    EXPECT_GE(stored, waitedRounds);
    EXPECT_EQ(Debug::CountContaining("[store]"), 0u) << Debug::Captured().front().text;
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"progress.db"})) << "nothing moved aside";
    Debug::SetEcho(true);
}

}  // namespace
}  // namespace kestrel
