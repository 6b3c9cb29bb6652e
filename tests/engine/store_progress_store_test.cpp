/*
 * Checks a typed key-value store first in memory, then on a SQLite file in a scratch directory,
 * and last through the static PlayerPrefs calls. Writes change the values in memory and mark keys
 * dirty; CommitFrame carries the dirty keys to the file. The file tests learn what was really
 * saved by closing the store and opening the file again, or by querying it through a second SQLite
 * connection. That connection is opened after the store, which has by then created the table it
 * queries. Log output is captured in state shared between tests, so the file fixture clears it
 * before messages are counted.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "engine/store/progress_store.h"
#include "store_test_support.h"

namespace kestrel {
namespace {

using store_test::ScratchDir;

// A second, independent connection to the store file, as another process would have.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& path) {
        // EXPECT and not ASSERT: a fatal gtest assertion returns from the function, which does not
        // compile in a constructor.
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // With no wait, a locked database is reported at once. The tests run both connections on
        // one thread, so waiting could not let the other side finish.
        sqlite3_busy_timeout(db_, 0);
    }
    // SQLite hands out a handle even when opening fails, and that handle has to be closed too.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message != nullptr ? message : "");
        // SQLite allocates the message only on an error and leaves freeing it to the caller.
        // sqlite3_free accepts null, so the successful path needs no branch.
        sqlite3_free(message);
    }
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        sqlite3_stmt* stmt = nullptr;
        // The statement is prepared anew on each call and finalized below, so every call reads the
        // latest committed state and leaves no read transaction open between calls.
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key FROM prefs ORDER BY key", -1, &stmt, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The column text belongs to the statement and is valid only until the next step, so
            // it is copied here. The copy ends at the first NUL byte, which suits the plain keys
            // queried in these tests.
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return keys;
    }

private:
    sqlite3* db_ = nullptr;
};

class ProgressStoreFile : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        // The captured log outlives a single test; without this, messages from an earlier test
        // would be added to the CountContaining results.
        Debug::ClearCaptured();
    }
    void TearDown() override { Debug::SetEcho(true); }

    std::unique_ptr<ProgressStore> Open() {
        ProgressStore::FileOptions options;
        // A lock held elsewhere makes a commit fail immediately. The failed-commit test holds the
        // lock on this same thread, so a wait would only delay the failure.
        options.busyTimeoutMs = 0;
        auto store = ProgressStore::OpenFile(file_, options);
        EXPECT_TRUE(store->IsPersistent());
        return store;
    }
    // Closes the store (which flushes) and opens the file again, as a restart does.
    void Restart(std::unique_ptr<ProgressStore>& store) {
        // The old store must be gone before the file is opened again. A plain assignment would run
        // Open() first, while the old connection still held unsaved changes.
        store.reset();
        store = Open();
    }

    // Declared before file_, whose initializer uses it. Stores and raw connections are locals of
    // the test bodies, so they are closed before the fixture destroys this directory object.
    ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "progress.db";
};

TEST(ProgressStore, NeverWrittenKeysReadAsZeroValues) {
    auto store = ProgressStore::InMemory();
    EXPECT_EQ(store->GetInt("Cash"), 0);
    EXPECT_EQ(store->GetFloat("FSCar0"), 0.0f);
    EXPECT_EQ(store->GetString("Sound Status"), "");
    EXPECT_FALSE(store->HasKey("Cash"));
    // The reads above must not create entries: a getter that inserted its default would show up
    // here.
    EXPECT_TRUE(store->Keys().empty());
}

TEST(ProgressStore, ReadingAnotherKindGivesThatKindsZero) {
    auto store = ProgressStore::InMemory();
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "True");
    // Numbers are not converted between kinds: the int 7 reads as 0.0f and not as 7.0f.
    EXPECT_EQ(store->GetFloat("i"), 0.0f);
    EXPECT_EQ(store->GetString("i"), "");
    EXPECT_EQ(store->GetInt("f"), 0);
    EXPECT_EQ(store->GetString("f"), "");
    EXPECT_EQ(store->GetInt("s"), 0);
    EXPECT_EQ(store->GetFloat("s"), 0.0f);
    // The stored values are unharmed by the mismatched reads.
    EXPECT_EQ(store->GetInt("i"), 7);
    EXPECT_EQ(store->GetFloat("f"), 2.5f);
    EXPECT_EQ(store->GetString("s"), "True");
}

TEST(ProgressStore, AKeyHoldsOneKindTheLastWriteWins) {
    auto store = ProgressStore::InMemory();
    store->SetInt("k", 5);
    store->SetString("k", "five");
    EXPECT_EQ(store->GetInt("k"), 0);
    EXPECT_EQ(store->GetString("k"), "five");
    // The string replaced the int rather than standing beside it under the same key. The size is
    // asserted first because the next line indexes the list.
    ASSERT_EQ(store->Keys().size(), 1u);
    EXPECT_EQ(store->Keys()[0].kind(), ValueKind::String);
}

TEST(ProgressStore, KeysAreExactCaseAndSpacesMatter) {
    auto store = ProgressStore::InMemory();
    store->SetString("Sound Status", "True");
    store->SetString("sound status", "False");
    store->SetString("SoundStatus", "x");
    // Differs from the first key only by its trailing space, so trimming keys would merge the two
    // and leave three entries instead of four.
    store->SetString("Sound Status ", "y");
    EXPECT_EQ(store->GetString("Sound Status"), "True");
    EXPECT_EQ(store->GetString("sound status"), "False");
    EXPECT_EQ(store->GetString("SoundStatus"), "x");
    EXPECT_EQ(store->GetString("Sound Status "), "y");
    EXPECT_FALSE(store->HasKey("SOUND STATUS"));
    EXPECT_EQ(store->Keys().size(), 4u);
}

TEST(ProgressStore, OnlyChangingWritesAreDirty) {
    auto store = ProgressStore::InMemory();
    store->SetInt("Cash", 100);
    store->SetFloat("FSCar0", 0.25f);
    store->SetString("Vibration", "True");
    EXPECT_EQ(store->DirtyCount(), 3u);
    ASSERT_TRUE(store->CommitFrame());
    EXPECT_EQ(store->DirtyCount(), 0u);

    store->SetInt("Cash", 100);
    store->SetFloat("FSCar0", 0.25f);
    store->SetString("Vibration", "True");
    // Also shows that the commit left a baseline to compare with: these three writes repeat the
    // committed values and kinds.
    EXPECT_EQ(store->DirtyCount(), 0u) << "writing the value a key holds is not a change";

    struct Change {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*write)(ProgressStore&);
        const char* key;
    };
    // The cases where a simple comparison would miss the change matter most: 100 and 100.0f are
    // equal numbers of different kinds, -0.0f == 0.0f is true in C++, and a new key set to 0 reads
    // the same as a missing one.
    const Change changes[] = {
        {"new int value", [](ProgressStore& s) { s.SetInt("Cash", 101); }, "Cash"},
        {"same number as another kind", [](ProgressStore& s) { s.SetFloat("Cash", 100.0f); },
         "Cash"},
        {"negative zero", [](ProgressStore& s) { s.SetFloat("FSCar0", -0.0f); }, "FSCar0"},
        {"string case", [](ProgressStore& s) { s.SetString("Vibration", "true"); }, "Vibration"},
        {"new key", [](ProgressStore& s) { s.SetInt("Truck", 0); }, "Truck"},
        {"delete", [](ProgressStore& s) { s.DeleteKey("Cash"); }, "Cash"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A new store for each case, so the dirty count of one cannot include the change of
        // another. After the commit the count is 0, and the single write must bring it to exactly
        // 1.
        auto fresh = ProgressStore::InMemory();
        fresh->SetInt("Cash", 100);
        fresh->SetFloat("FSCar0", 0.0f);
        fresh->SetString("Vibration", "True");
        ASSERT_TRUE(fresh->CommitFrame());
        c.write(*fresh);
        EXPECT_TRUE(fresh->IsDirty(c.key));
        EXPECT_EQ(fresh->DirtyCount(), 1u);
    }
}

TEST(ProgressStore, DeleteKeyAndDeleteAll) {
    auto store = ProgressStore::InMemory();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a"), 0);
    store->SetInt("a", 3);
    EXPECT_EQ(store->GetInt("a"), 3);
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    // Written after DeleteAll in the same frame, so the commit must apply the clearing first and
    // keep this key.
    store->SetInt("c", 4);
    ASSERT_TRUE(store->CommitFrame());
    ASSERT_EQ(store->Keys().size(), 1u);
    EXPECT_EQ(store->Keys()[0], (StoreEntry{"c", std::int32_t{4}}));
}

TEST(ProgressStore, KeysListsSortedWithKinds) {
    auto store = ProgressStore::InMemory();
    store->SetString("b", "x");
    store->SetFloat("a", 1.5f);
    store->SetInt("C", 3);
    // Order is by byte value, not alphabetical without case: 'C' is 67 and 'a' is 97, so the
    // capital comes first.
    const std::vector<StoreEntry> expected = {
        {"C", std::int32_t{3}}, {"a", 1.5f}, {"b", std::string("x")}};
    EXPECT_EQ(store->Keys(), expected);
}

TEST_F(ProgressStoreFile, EveryKindSurvivesARestartExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Picked to break careless storage: the ends of the int range, floats that suffer when printed
    // as decimals, a string with a NUL in the middle (three bytes long), and SQL text in a key and
    // a value that must stay plain data.
    const std::vector<StoreEntry> entries = {
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int zero", std::int32_t{0}},
        {"float tenth", 0.1f},
        {"float negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"float denormal", std::numeric_limits<float>::denorm_min()},
        {"float inf", -std::numeric_limits<float>::infinity()},
        {"float nan", nan},
        {"string empty", std::string()},
        {"string utf8", std::string("Grüße 你好 नमस्ते")},
        {"string nul", std::string("a\0b", 3)},
        {"string long", std::string(100000, 'x')},
        {"quote's \"key\"; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
        {"", std::string("empty key")},
    };
    auto store = Open();
    for (const StoreEntry& e : entries) {
        store->Set(e.key, e.value);
    }
    ASSERT_TRUE(store->CommitFrame());
    Restart(store);

    ASSERT_EQ(store->Keys().size(), entries.size());
    // Looked up by key instead of comparing the lists, since Keys() is sorted and this table is
    // not. The size check above rules out extra keys.
    for (const StoreEntry& e : entries) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(store->HasKey(e.key));
        const std::optional<StoreValue> v = store->Find(e.key);
        ASSERT_TRUE(v.has_value());
        ASSERT_EQ(KindOf(*v), e.kind());
        if (const float* f = std::get_if<float>(&e.value)) {
            const float got = std::get<float>(*v);
            // NaN is unequal even to itself, so an equality check would fail on a correct value.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                // Compares the bits, because == would accept 0.0f where -0.0f was stored.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(*f));
            }
        } else {
            EXPECT_EQ(*v, e.value);
        }
    }
}

TEST_F(ProgressStoreFile, DeletesReachTheFile) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->CommitFrame());
    // Deleted in a later commit than the one that wrote it, so a row already in the file has to be
    // removed.
    store->DeleteKey("b");
    ASSERT_TRUE(store->CommitFrame());
    Restart(store);
    EXPECT_EQ(store->Keys(), (std::vector<StoreEntry>{{"a", 1}, {"c", 3}}));

    store->DeleteAll();
    // Clearing and writing share one commit: the file must lose "a" and "c" and still gain "d".
    store->SetInt("d", 4);
    ASSERT_TRUE(store->CommitFrame());
    Restart(store);
    EXPECT_EQ(store->Keys(), (std::vector<StoreEntry>{{"d", 4}}));
}

// A frame's changes go to the file in statements of several rows: every count, around and
// past the statement sizes, with all three kinds and deletes mixed in, must land exactly.
TEST_F(ProgressStoreFile, CommitsOfAnyNumberOfKeysReachTheFileExactly) {
    for (const int count : {1, 2, 3, 63, 64, 65, 100, 127, 128, 129, 300}) {
        SCOPED_TRACE(count);
        // Each count starts from a new file. The store of the previous round is already closed, so
        // no connection still has the removed file open.
        std::filesystem::remove(file_);
        auto store = Open();
        store->SetInt("doomed", 1);
        ASSERT_TRUE(store->CommitFrame());
        std::vector<StoreEntry> expected;
        for (int i = 0; i < count; ++i) {
            // Adding 1000 keeps the numbers at four digits (key1000 to key1299 for the largest
            // count), so sorted order equals write order. With bare numbers, key10 would sort
            // before key2 and the comparison below would fail.
            const std::string key = "key" + std::to_string(1000 + i);
            StoreValue value;
            // The remainder picks the kind: i = 4 gives the float 1.0, i = 5 the string "xxxxx",
            // and i = 14 a string of length 0, as 14 % 7 is 0. Multiples of 0.25 are exact in a
            // float, so plain equality is enough.
            switch (i % 3) {
                case 0:
                    value = std::int32_t{-i};
                    break;
                case 1:
                    value = 0.25f * static_cast<float>(i);
                    break;
                default:
                    value = std::string(static_cast<std::size_t>(i % 7), 'x');
                    break;
            }
            store->Set(key, value);
            expected.push_back(StoreEntry{key, value});
        }
        // The delete goes into the same commit as the writes, and its row is already in the file
        // from the commit above.
        store->DeleteKey("doomed");
        ASSERT_TRUE(store->CommitFrame());
        Restart(store);
        EXPECT_EQ(store->Keys(), expected);
        store.reset();
    }
}

// Random writes of every kind, deletes, clears, commits and restarts against a plain map:
// what the store reads, and what a restart finds in the file, is always the model.
TEST_F(ProgressStoreFile, AgreesWithAMapThroughWritesDeletesAndRestarts) {
    // The seed is fixed and mt19937 is fully specified by the standard, so a failing step can be
    // reproduced.
    std::mt19937 rng(11);
    std::map<std::string, StoreValue> model;
    auto store = Open();
    // An ASSERT in a lambda returns from the lambda only; a mismatch fails the test but the loop
    // goes on.
    auto expectModel = [&](const char* when) {
        std::vector<StoreEntry> expected;
        for (const auto& [key, value] : model) {
            expected.push_back(StoreEntry{key, value});
        }
        ASSERT_EQ(store->Keys(), expected) << when;
    };
    for (int step = 0; step < 3000; ++step) {
        // Few keys for 3000 steps, so overwrites, changes of kind and deletes of present keys
        // happen often.
        const std::string key = "k" + std::to_string(rng() % 150);
        // Of 20 equal shares, 5 write ints, 4 floats, 4 strings, 4 delete and 2 commit. The last
        // share is split again: one time in 20 it clears the store, otherwise it restarts, which
        // makes about 7 clears and 140 restarts in a run.
        const unsigned action = rng() % 20;
        if (action < 5) {
            store->SetInt(key, static_cast<std::int32_t>(rng() % 5));
            model[key] = static_cast<std::int32_t>(store->GetInt(key));
        } else if (action < 9) {
            store->SetFloat(key, static_cast<float>(rng() % 5) * 0.5f);
            model[key] = store->GetFloat(key);
        } else if (action < 13) {
            store->SetString(key, std::string(rng() % 4, 's'));
            model[key] = store->GetString(key);
        } else if (action < 17) {
            store->DeleteKey(key);
            model.erase(key);
        } else if (action < 19) {
            ASSERT_TRUE(store->CommitFrame());
        } else if (rng() % 20 == 0) {
            store->DeleteAll();
            model.clear();
        } else {
            ASSERT_TRUE(store->CommitFrame());
            Restart(store);
            expectModel("after a restart");
        }
        // Checked after each step and not only at restarts, so a wrong value is caught at the step
        // that caused it. Surplus keys are found by expectModel, which compares the whole list.
        for (const auto& [k, v] : model) {
            ASSERT_EQ(store->Find(k), std::optional<StoreValue>(v)) << "step " << step;
        }
    }
    ASSERT_TRUE(store->CommitFrame());
    Restart(store);
    expectModel("at the end");
}

TEST_F(ProgressStoreFile, WritesReachTheFileOnlyAtCommitAllTogether) {
    auto store = Open();
    RawDb other(file_);
    store->SetInt("Cash", 1250);
    store->SetInt("UnlockedLevel2", 1);
    store->SetString("Sound Status", "True");
    EXPECT_TRUE(other.Keys().empty()) << "nothing is written before the end of the frame";
    ASSERT_TRUE(store->CommitFrame());
    EXPECT_EQ(other.Keys(), (std::vector<std::string>{"Cash", "Sound Status", "UnlockedLevel2"}));
}

TEST_F(ProgressStoreFile, ReadsComeFromMemory) {
    auto store = Open();
    store->SetInt("Cash", 10);
    ASSERT_TRUE(store->CommitFrame());
    RawDb other(file_);
    // This write succeeding also shows that the store holds no write lock between commits.
    other.Exec("UPDATE prefs SET value = 99 WHERE key = 'Cash'");
    EXPECT_EQ(store->GetInt("Cash"), 10);
}

TEST_F(ProgressStoreFile, AFailedCommitKeepsEveryChangeForTheNextOne) {
    auto store = Open();
    store->SetInt("kept", 1);
    ASSERT_TRUE(store->CommitFrame());

    RawDb other(file_);
    other.Exec("BEGIN IMMEDIATE");  // another writer holds the lock: the commit cannot go in
    store->SetInt("Cash", 1250);
    store->SetString("PlayDate", "2024-05-01");
    store->DeleteKey("kept");
    EXPECT_FALSE(store->CommitFrame());
    EXPECT_EQ(Debug::CountContaining("[store] commit to"), 1u);
    // Cash, PlayDate and the pending delete of "kept": a delete counts as a change and must
    // survive the failure too.
    EXPECT_EQ(store->DirtyCount(), 3u);
    EXPECT_EQ(store->GetInt("Cash"), 1250) << "the in-memory value stays visible";
    store->SetInt("Truck", 2);
    EXPECT_FALSE(store->CommitFrame());
    EXPECT_EQ(Debug::CountContaining("[store] commit to"), 1u) << "a failing streak logs once";
    other.Exec("ROLLBACK");
    // Only the old key is there: neither the new rows nor the delete reached the file.
    EXPECT_EQ(other.Keys(), (std::vector<std::string>{"kept"})) << "nothing half-written";

    // With the lock released, one commit carries the changes of both failed frames.
    ASSERT_TRUE(store->CommitFrame());
    EXPECT_EQ(store->DirtyCount(), 0u);
    EXPECT_EQ(other.Keys(), (std::vector<std::string>{"Cash", "PlayDate", "Truck"}));
    Restart(store);
    EXPECT_EQ(store->GetInt("Cash"), 1250);
    EXPECT_EQ(store->GetString("PlayDate"), "2024-05-01");
    EXPECT_EQ(store->GetInt("Truck"), 2);
    EXPECT_FALSE(store->HasKey("kept"));
}

TEST_F(ProgressStoreFile, FlushCheckpointsTheLogIntoTheDatabase) {
    auto store = Open();
    store->SetInt("Cash", 5);
    ASSERT_TRUE(store->Flush());
    // After a flush the database file alone holds the data: copy it without its -wal.
    const auto copy = dir_ / "copy.db";
    // Copied while the store is still open, so the data must have been moved into the main file by
    // Flush and not by closing.
    std::filesystem::copy_file(file_, copy);
    auto reopened = ProgressStore::OpenFile(copy);
    EXPECT_EQ(reopened->GetInt("Cash"), 5);
}

TEST_F(ProgressStoreFile, AnUnopenableFileFallsBackToMemory) {
    // A directory where the file should be: SQLite cannot open it, nothing is moved.
    std::filesystem::create_directory(file_);
    auto store = ProgressStore::OpenFile(file_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(Debug::CountContaining("[store] cannot open"), 1u);
    store->SetInt("Cash", 3);
    EXPECT_FALSE(store->CommitFrame()) << "nothing could be saved";
    EXPECT_TRUE(store->IsDirty("Cash")) << "kept for when the file can be made";
    EXPECT_EQ(store->GetInt("Cash"), 3);
    EXPECT_EQ(Debug::CountContaining("[store] cannot open"), 1u) << "said once";
    // Only the directory itself remains, so no renamed or temporary file was left behind.
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"progress.db"}));

    Debug::ClearCaptured();
    auto unnamed = ProgressStore::OpenFile("");
    EXPECT_FALSE(unnamed->IsPersistent());
    EXPECT_EQ(Debug::CountContaining("[store] no store file"), 1u);
}

TEST_F(ProgressStoreFile, PlayerPrefsWorksBeforeOpenAndPersistsAfterOpen) {
    // PlayerPrefs keeps one store for the whole process; closing it first drops whatever an
    // earlier test left open.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("Cash", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 7);
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_FALSE(PlayerPrefs::HasKey("Cash")) << "opening a file replaces the in-memory store";
    PlayerPrefs::SetString("Vibration", "False");
    PlayerPrefs::SetFloat("FSCar1", 0.3f);
    PlayerPrefs::CommitFrame();
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::GetString("Vibration"), "False");
    EXPECT_EQ(PlayerPrefs::GetFloat("FSCar1"), 0.3f);
    PlayerPrefs::DeleteKey("Vibration");
    // Save takes the place of CommitFrame here, and the reopening below checks that the delete was
    // written.
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_FALSE(PlayerPrefs::HasKey("Vibration"));
    // No commit or save follows, so the delete reaches the file only if Close writes it.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(PlayerPrefs::Store().Keys().empty()) << "Close() flushes pending deletes";
    // Lets go of the file before the fixture's directory object is destroyed, and leaves later
    // users of the static store an in-memory one.
    PlayerPrefs::OpenInMemory();
}

}  // namespace
}  // namespace kestrel
