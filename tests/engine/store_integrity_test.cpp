// Store integrity: a damaged file is found at open and never read as other values; what
// verifies is kept and the file is kept aside as it was. Files of schema version 1 (no
// checksums) open with every value and are upgraded. Read-only opens change nothing.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/store/progress_store.h"
#include "store_test_support.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using store_test::ReadFile;
using store_test::ScratchDir;
using store_test::WriteFile;

// Runs SQL over its own connection, past ProgressStore, so a test can build or alter a file
// without the store's checksums following. A failed ASSERT returns from this function only; the
// calling test goes on, marked as failed.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Reads the schema version from the file itself, not through the store; -1 means that no row came
// back.
int UserVersion(const fs::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

// The expected contents, rebuilt identically on each call: 60 Level and 60 Best keys plus Cash and
// PlayDate, 122 in all. For i = 2, Level2 is 75 and Best2 is about 0.6. The C++ type of each value
// sets the kind that is stored.
std::map<std::string, StoreValue> Written() {
    std::map<std::string, StoreValue> values;
    for (int i = 0; i < 60; ++i) {
        values["Level" + std::to_string(i)] = std::int32_t{i * 37 + 1};
        values["Best" + std::to_string(i)] = static_cast<float>(i) * 0.25f + 0.1f;
    }
    values["Cash"] = std::int32_t{1000};
    values["PlayDate"] = std::string("2024-05-01 09:30:05");
    return values;
}

class StoreIntegrity : public testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearCaptured();
    }
    void TearDown() override { Debug::SetEcho(true); }

    // Nothing is committed explicitly: the store goes out of scope at the end, and the tests rely
    // on the file being complete and closed by then.
    void MakeStore() {
        auto store = ProgressStore::OpenFile(file_);
        for (const auto& [key, value] : Written()) {
            store->Set(key, value);
        }
    }
    // Every key read is one that was written, with its value.
    void ExpectNoOtherValues(const ProgressStore& store, const std::string& what) {
        // The check runs one way: a written key that is missing from the store passes, so tests
        // that care about loss must count the keys themselves.
        const std::map<std::string, StoreValue> written = Written();
        for (const StoreEntry& e : store.Keys()) {
            auto it = written.find(e.key);
            ASSERT_TRUE(it != written.end()) << what << ": a key never written: " << e.key;
            EXPECT_EQ(it->second, e.value) << what << ": " << e.key << " reads another value";
        }
    }

    ScratchDir dir_;
    // Built from dir_, so it has to stay declared after it.
    fs::path file_ = dir_ / "progress.db";
};

TEST_F(StoreIntegrity, NoSingleBitFlipIsReadAsAnotherValue) {
    MakeStore();
    const std::string good = ReadFile(file_);
    // More than 4096 bytes, SQLite's default page size, so that the flips reach beyond a single
    // page.
    ASSERT_GT(good.size(), 4096u);
    int detected = 0;
    // 150 flips spread over the whole file, header and every page included.
    for (int n = 0; n < 150; ++n) {
        // The prime step scatters the offsets: 13, 7932, 15851 and so on before the modulo. They
        // don't repeat within the 150 rounds unless the size is a multiple of 7919.
        const std::size_t at = (static_cast<std::size_t>(n) * 7919 + 13) % good.size();
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ (1 << (n % 8)));
        // Files left by the previous round have to go, since SQLite could replay a leftover -wal
        // file over the new contents.
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            fs::remove_all(e.path());
        }
        WriteFile(file_, bad);
        Debug::ClearCaptured();
        auto store = ProgressStore::OpenFile(file_);
        const std::string what = "bit " + std::to_string(n % 8) + " of byte " + std::to_string(at);
        ExpectNoOtherValues(*store, what);
        // Two outcomes are accepted: the damage is reported, in exactly one line, and keys may be
        // missing; or nothing is reported and every key must be there.
        if (Debug::CountContaining("[store] cannot read") > 0) {
            ++detected;
            EXPECT_EQ(Debug::CountContaining("[store]"), 1u) << what << ": told in one line";
        } else {
            EXPECT_EQ(store->Keys().size(), Written().size()) << what << ": a key lost unsaid";
        }
    }
    // Without this the test would also pass if no flip were ever noticed.
    EXPECT_GT(detected, 0);
}

TEST_F(StoreIntegrity, AFileCutByOneByteKeepsWhatVerifiesAndTheFileAsItWas) {
    MakeStore();
    fs::resize_file(file_, fs::file_size(file_) - 1);
    const std::string cut = ReadFile(file_);
    auto store = ProgressStore::OpenFile(file_);
    ExpectNoOtherValues(*store, "cut by one byte");
    // 1000 is 0x03E8; if its low byte were lost and read as zero, it would become 0x0300, which is
    // 768.
    EXPECT_NE(store->GetInt("Cash"), 768);
    ASSERT_EQ(Debug::CountContaining("[store] cannot read"), 1u);
    // The ASSERT above guarantees a captured line, so back() is valid here.
    EXPECT_NE(Debug::Captured().back().text.find("cut short"), std::string::npos)
        << Debug::Captured().back().text;
    int asideFiles = 0;
    for (const std::string& name : dir_.Names()) {
        // SQLite's -wal and -shm companions may sit beside the kept file; only the database itself
        // is counted and compared.
        if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            ++asideFiles;
            // Compared inside EXPECT_TRUE so that a failure doesn't print two binary files.
            EXPECT_TRUE(ReadFile(dir_ / name) == cut) << "kept byte for byte";
        }
    }
    EXPECT_EQ(asideFiles, 1);
}

TEST_F(StoreIntegrity, ASchemaVersion1FileOpensWithEveryValueAndIsUpgraded) {
    // The layout before checksums, as the game wrote it.
    RawExec(file_,
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
            " WITHOUT ROWID;"
            "INSERT INTO prefs VALUES('Cash', 0, 1000), ('FSCar0', 1, 0.1), ('Nan', 1, NULL),"
            " ('Big', 1, 3.4028234663852886e38), ('PlayDate', 2, '2024-05-01'), ('Empty', 2, '');"
            "PRAGMA application_id=1263752274; PRAGMA user_version=1;");
    ASSERT_EQ(UserVersion(file_), 1);
    {
        auto store = ProgressStore::OpenFile(file_);
        EXPECT_EQ(store->GetInt("Cash"), 1000);
        EXPECT_EQ(store->GetFloat("FSCar0"), 0.1f);
        // SQLite has no NaN and stores NULL in its place, so a NULL of the float kind must read as
        // NaN.
        EXPECT_TRUE(std::isnan(store->GetFloat("Nan")));
        // The column holds a double; narrowing it must give the largest float exactly, not
        // infinity.
        EXPECT_EQ(store->GetFloat("Big"), std::numeric_limits<float>::max());
        EXPECT_EQ(store->GetString("PlayDate"), "2024-05-01");
        EXPECT_TRUE(store->HasKey("Empty"));
        EXPECT_EQ(store->Keys().size(), 6u);
        EXPECT_EQ(Debug::CountContaining("upgraded"), 1u);
        // Written after the upgrade, so that the second open also proves that new and converted
        // rows verify together. The block then closes the store before the file is inspected.
        store->SetInt("Cash", 1200);
    }
    EXPECT_EQ(UserVersion(file_), 2);
    Debug::ClearCaptured();
    auto store = ProgressStore::OpenFile(file_);
    EXPECT_EQ(store->GetInt("Cash"), 1200);
    EXPECT_EQ(store->GetFloat("FSCar0"), 0.1f);
    EXPECT_EQ(store->Keys().size(), 6u);
    EXPECT_EQ(Debug::CountContaining("[store]"), 0u) << "the upgraded file verifies";
}

// A NaN's payload bits are lost because SQLite binds NaN as NULL, so the checksum must fit the
// value as it reads back, not the bits passed in. All four keys must survive a reopen with nothing
// logged.
TEST_F(StoreIntegrity, FloatsThatReadBackOtherwiseStillVerify) {
    {
        auto store = ProgressStore::OpenFile(file_);
        store->SetFloat("NegZero", -0.0f);
        store->SetFloat("Payload", std::bit_cast<float>(0x7FC01234u));
        store->SetFloat("NegInf", -std::numeric_limits<float>::infinity());
        store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    }
    auto store = ProgressStore::OpenFile(file_);
    EXPECT_EQ(store->Keys().size(), 4u);
    EXPECT_TRUE(std::isnan(store->GetFloat("Payload")));
    EXPECT_EQ(store->GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(Debug::CountContaining("[store]"), 0u);
}

TEST_F(StoreIntegrity, AReadOnlyOpenChangesNothing) {
    ProgressStore::FileOptions readOnly;
    readOnly.readOnly = true;
    // No file: an empty store, and none is made.
    auto none = ProgressStore::OpenFile(file_, readOnly);
    EXPECT_TRUE(none->Keys().empty());
    EXPECT_TRUE(dir_.Names().empty());

    MakeStore();
    // Changes the value behind the store's back, so the row no longer matches its checksum.
    RawExec(file_, "UPDATE prefs SET value = 768 WHERE key = 'Cash';");
    const std::string damaged = ReadFile(file_);
    auto store = ProgressStore::OpenFile(file_, readOnly);
    EXPECT_TRUE(store->damaged());
    EXPECT_FALSE(store->HasKey("Cash"));
    // Only the damaged row is dropped: 121 of the 122 keys remain.
    EXPECT_EQ(store->Keys().size(), Written().size() - 1);
    // Closed before the listing, so that files SQLite keeps only while a connection is open don't
    // count.
    store.reset();
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"progress.db"}));
    EXPECT_TRUE(ReadFile(file_) == damaged);
}

}  // namespace
}  // namespace kestrel
