// A store file that cannot be read is moved aside unchanged, with its -wal/-shm files, and an
// empty store starts; nothing else in the directory is touched.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

// Returns void because the ASSERT macros need it. The connection is closed before the store under
// test opens the file, so the two never compete for a lock.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A good store of a few pages, closed (so checkpointed: no -wal left).
void MakeGoodStore(const fs::path& file) {
    // No commit is called: the store is closed when this local goes out of scope, and closing
    // writes all 401 keys. The function must therefore return before a case damages the file.
    auto store = ProgressStore::OpenFile(file);
    for (int i = 0; i < 400; ++i) {
        // The letter follows the index modulo 26, so Key27 holds forty 'b's. GoodValues repeats
        // this formula and has to change with it.
        store->SetString("Key" + std::to_string(i),
                         std::string(40, static_cast<char>('a' + i % 26)));
    }
    store->SetInt("Cash", 1000);
}

void Overwrite(const fs::path& file, std::uintmax_t offset, const std::string& bytes) {
    std::string content = ReadFile(file);
    // The damage must lie within the file, so its size stays the same and the case tests altered
    // bytes, not a changed length.
    ASSERT_LE(offset + bytes.size(), content.size());
    content.replace(offset, bytes.size(), bytes);
    WriteFile(file, content);
}

// One way to spoil a store file. make receives the path where the store is expected and leaves the
// bad file there, with log files beside it where the case needs them.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* problem;  // part of the log line
    // How many keys of MakeGoodStore's 401 verify and are kept; -1: some, each as it was.
    int kept = 0;
};

// The values MakeGoodStore writes.
std::map<std::string, StoreValue> GoodValues() {
    std::map<std::string, StoreValue> values;
    for (int i = 0; i < 400; ++i) {
        values["Key" + std::to_string(i)] = std::string(40, static_cast<char>('a' + i % 26));
    }
    values["Cash"] = std::int32_t{1000};
    return values;
}

class StoreRecovery : public testing::TestWithParam<BadFileCase> {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearCaptured();
    }
    void TearDown() override { Debug::SetEcho(true); }

    ScratchDir dir_;
    fs::path file_ = dir_ / "progress.db";
};

const std::chrono::system_clock::time_point kWhen = [] {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so the 4 below means May.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 30;
    t.tm_sec = 5;
    // Lets mktime work out daylight saving itself; a wrong fixed value could shift the hour and
    // with it the time stamp expected in the moved file's name.
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}();

std::unique_ptr<ProgressStore> OpenAt(const fs::path& file) {
    ProgressStore::FileOptions options;
    // The name of a moved file contains the time, so a fixed clock lets the tests spell it out in
    // full.
    options.clock = [] { return kWhen; };
    return ProgressStore::OpenFile(file, options);
}

TEST_P(StoreRecovery, MovesTheBadFileAsideAndStartsEmpty) {
    const BadFileCase& c = GetParam();
    // A bystander with unrelated content, compared at the end to show that recovery leaves other
    // files alone.
    WriteFile(dir_ / "notes.txt", "the player's own file");
    c.make(file_);
    // The bytes are recorded before the store opens the file, as afterwards there would be no
    // original to compare with.
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path p = fs::path(file_.string() + suffix);
        if (fs::exists(p)) {
            before[suffix] = ReadFile(p);
        }
    }
    // A case that created no file would otherwise pass the comparison loop below without checking
    // anything.
    ASSERT_FALSE(before.empty());

    auto store = OpenAt(file_);
    ASSERT_TRUE(store->IsPersistent());
    // Never another value: a key kept holds what was written, the rest are gone.
    const std::map<std::string, StoreValue> good = GoodValues();
    for (const StoreEntry& e : store->Keys()) {
        // Asserted first because at() on the next line throws for a key that is not in the map.
        ASSERT_TRUE(good.count(e.key) == 1) << e.key;
        EXPECT_EQ(good.at(e.key), e.value) << e.key;
    }
    // Where the damage makes the number of surviving keys hard to predict, kept is -1 and only the
    // loop above applies: any subset will do, but no altered value.
    if (c.kept >= 0) {
        EXPECT_EQ(store->Keys().size(), static_cast<std::size_t>(c.kept));
    }

    const std::string aside = "progress.db.corrupt-20240501-093005";
    for (const auto& [suffix, bytes] : before) {
        // The suffix goes after the new name, so SQLite still finds the moved -wal as the log of
        // the moved database.
        const fs::path moved = dir_ / (aside + suffix);
        ASSERT_TRUE(fs::exists(moved)) << moved;
        // The -shm file is only an index that SQLite rebuilds from the -wal on every open.
        if (std::string(suffix) != "-shm") {
            // EXPECT_TRUE on the comparison keeps a failure from printing whole binary files, as
            // EXPECT_EQ would.
            EXPECT_TRUE(ReadFile(moved) == bytes) << moved << " must be kept exactly as found";
        }
    }
    // Besides the moved files (with any -wal/-shm SQLite made while looking at them) there is
    // only the fresh store and the player's own file.
    const std::set<std::string> allowed = {"notes.txt",       "progress.db", "progress.db-wal",
                                           "progress.db-shm", aside,         aside + "-wal",
                                           aside + "-shm"};
    // The names are a list of what may exist, not of what must, since SQLite makes and removes its
    // log files itself.
    for (const std::string& name : dir_.Names()) {
        EXPECT_TRUE(allowed.count(name) == 1) << "unexpected file " << name;
    }
    EXPECT_EQ(ReadFile(dir_ / "notes.txt"), "the player's own file");

    ASSERT_EQ(Debug::CountContaining("[store] cannot read " + file_.string()), 1u);
    // Taking the last captured line also checks that nothing was logged after the error.
    const std::string& line = Debug::Captured().back().text;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    EXPECT_NE(line.find((dir_ / aside).string()), std::string::npos) << line;
    EXPECT_NE(line.find(store->Keys().empty()
                            ? "started an empty store"
                            : "started a new store with the " +
                                  std::to_string(store->Keys().size()) + " keys that verified"),
              std::string::npos)
        << line;
    EXPECT_EQ(Debug::Captured().back().level, LogLevel::Error);

    // The fresh store works and persists.
    const std::size_t kept = store->Keys().size() + (store->HasKey("Cash") ? 0 : 1);
    store->SetInt("Cash", 5);
    store.reset();
    store = OpenAt(file_);
    EXPECT_EQ(store->GetInt("Cash"), 5);
    EXPECT_EQ(store->Keys().size(), kept) << "the kept keys persist";
    // Still one: the second open found the new store readable and moved nothing.
    EXPECT_EQ(Debug::CountContaining("[store] cannot read"), 1u);
}

const BadFileCase kBadFiles[] = {
    {"TextFile",
     [](const fs::path& f) { WriteFile(f, std::string(200, 'x') + "\nnot a database\n"); },
     "not a database"},
    {"ShortFile", [](const fs::path& f) { WriteFile(f, "SQLite format 3"); }, "not a database"},
    {"ZeroedHeader",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // Clears exactly the 100-byte header every SQLite database begins with; the pages after
         // it stay as written.
         Overwrite(f, 0, std::string(100, '\0'));
     },
     "not a database"},
    {"TruncatedToHalf",
     [](const fs::path& f) {
         MakeGoodStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "malformed", -1},
    {"TruncatedMidPage",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // Leaves 5096 bytes: with pages of 4096 bytes, SQLite's usual size, the first is whole
         // and the second ends after 1000.
         fs::resize_file(f, 4096 + 1000);
     },
     "", -1},
    {"TruncatedByOneByte",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // The smallest possible cut, which a check of page contents alone could miss if the lost
         // byte is on a page nobody reads.
         fs::resize_file(f, fs::file_size(f) - 1);
     },
     "cut short", -1},
    {"GarbageInAPage",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // Starts at byte 8194, two bytes into the third page of 4096, and covers 300 bytes. The
         // file header is untouched, so the damage only shows once that page is read.
         Overwrite(f, 4096 * 2 + 2, std::string(300, '\xA5'));
     },
     "", -1},
    {"AnotherProgramsDatabase",
     [](const fs::path& f) {
         // A healthy SQLite database with somebody else's table: readable, but not to be used or
         // altered as a store.
         RawExec(f, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1);");
     },
     "unknown layout"},
    {"NewerSchemaVersion",
     [](const fs::path& f) {
         MakeGoodStore(f);
         RawExec(f, "PRAGMA user_version = 9;");
     },
     "schema version 9"},
    {"TableMissing",
     [](const fs::path& f) {
         MakeGoodStore(f);
         RawExec(f, "DROP TABLE prefs; CREATE TABLE other(x);");
     },
     "unknown layout"},
    {"RowOfUnknownKind",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // One row is spoiled, so the other 400 of the 401 keys are carried over.
         RawExec(f, "UPDATE prefs SET kind = 7 WHERE key = 'Cash';");
     },
     "has kind 7", 400},
    {"IntValueStoredAsText",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // The kind still says int while the value is text, so the two have to be checked against
         // each other.
         RawExec(f, "UPDATE prefs SET value = 'lots' WHERE key = 'Cash';");
     },
     "\"Cash\"", 400},
    {"ValueChangedBehindTheChecksum",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // 768 is a valid int in a row of the right kind, so only the checksum reveals that it is
         // not the value written.
         RawExec(f, "UPDATE prefs SET value = 768 WHERE key = 'Cash';");
     },
     "\"Cash\" does not match its checksum", 400},
    {"ATriggerBesideTheTable",
     [](const fs::path& f) {
         MakeGoodStore(f);
         // All rows verify, hence 401 kept, but this trigger would empty the table at the first
         // insert. The rows therefore move to a new file that does not have it.
         RawExec(f, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
     },
     "1 schema objects beside the table prefs", 401},
    {"CorruptWithItsLogFiles",
     [](const fs::path& f) {
         WriteFile(f, std::string(4096, 'z'));
         WriteFile(fs::path(f.string() + "-wal"), std::string(5000, 'w'));
         // All three files are filled with junk, so the test sees whether they are moved together.
         WriteFile(fs::path(f.string() + "-shm"), std::string(32768, 's'));
     },
     "not a database"},
    {"StrayLogWithoutDatabase",
     [](const fs::path& f) {
         WriteFile(fs::path(f.string() + "-wal"), std::string(5000, 'w'));
         WriteFile(fs::path(f.string() + "-shm"), std::string(32768, 's'));
     },
     "without its database"},
    {"StrayLogBesideEmptyDatabase",
     [](const fs::path& f) {
         WriteFile(f, "");
         WriteFile(fs::path(f.string() + "-wal"), std::string(5000, 'w'));
     },
     "empty database"},
};

INSTANTIATE_TEST_SUITE_P(BadFiles, StoreRecovery, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFileCase>& info) {
                             // gtest builds the test name from this, so case names must be unique
                             // and contain only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

class StoreRecoveryNaming : public testing::Test {
protected:
    // Unlike StoreRecovery, this fixture does not clear the captured log; a test that counts
    // messages has to do it itself.
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override { Debug::SetEcho(true); }
    ScratchDir dir_;
    fs::path file_ = dir_ / "progress.db";
};

TEST_F(StoreRecoveryNaming, ASecondBadFileInTheSameSecondGetsACounter) {
    // The clock is fixed, so all three rounds ask for the same name. The first gets it plain, the
    // next two get -2 and -3.
    for (int round = 0; round < 3; ++round) {
        // The round number sits within the first five bytes, which is how the checks below tell
        // that no moved file was overwritten by a later one.
        WriteFile(file_, "bad " + std::to_string(round) + std::string(200, '!'));
        auto store = OpenAt(file_);
        ASSERT_TRUE(store->IsPersistent());
    }
    const std::string base = "progress.db.corrupt-20240501-093005";
    EXPECT_EQ(ReadFile(dir_ / base).substr(0, 5), "bad 0");
    EXPECT_EQ(ReadFile(dir_ / (base + "-2")).substr(0, 5), "bad 1");
    EXPECT_EQ(ReadFile(dir_ / (base + "-3")).substr(0, 5), "bad 2");
}

TEST_F(StoreRecoveryNaming, UnknownLeftoverLogFilesBesideAGoodStoreAreHarmless) {
    MakeGoodStore(file_);
    // The junk does not begin with a valid log header, so SQLite ignores it and reads the database
    // file alone.
    WriteFile(fs::path(file_.string() + "-wal"), std::string(5000, 'w'));
    WriteFile(fs::path(file_.string() + "-shm"), std::string(32768, 's'));
    // Cleared after the setup, so the count of 0 below covers just this one open.
    Debug::ClearCaptured();
    auto store = OpenAt(file_);
    EXPECT_EQ(store->GetInt("Cash"), 1000);
    EXPECT_EQ(store->Keys().size(), 401u);
    EXPECT_EQ(Debug::CountContaining("[store]"), 0u);
}

}  // namespace
}  // namespace kestrel
