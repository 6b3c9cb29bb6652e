/*
 * Keeps typed key/value pairs in memory and writes the changed ones to a SQLite file in one
 * transaction per commit. KeyIndex turns a key into an id, and slots_ and strings_ hold the value
 * at that id; setters change memory and list the id in dirty_, which CommitFrame writes out and
 * empties. Opening goes through Attach, TryOpen and CheckAndLoad, which checks the file before
 * anything writes to it and salvages the rows that verify when it is damaged. When the file cannot
 * be opened or written, the store goes on from memory and later commits try again.
 */
#include "engine/store/progress_store.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <type_traits>

#include "engine/core/log.h"

namespace kestrel {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("KSTR"), so that another program's database is never taken for a
// store; the schema version changes whenever the table layout does.
constexpr int kApplicationId = 0x4B535452;
// A new version also needs its place in CheckAndLoad's list of accepted versions, a column list to
// compare with and a step in Upgrade.
constexpr int kSchemaVersion = 2;

// The low byte of an extended result code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
// The answer decides a file's fate, since unreadable files are moved aside while other errors
// leave the file in place for another try.
bool IsUnreadableCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Without a connection there is no message to ask for, so the text comes from the code alone. With
// one, the message belongs to the latest call on `db`, so this has to run before any further call
// on it.
std::string DbProblem(sqlite3* db, std::string_view what, int rc) {
    std::string text(what);
    text += ": ";
    text += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    text += " (code " + std::to_string(rc) + ")";
    return text;
}

// Local time to the second, 15 characters. Two calls within one second give the same text, so
// MoveAside adds a counter when the name is taken.
std::string Stamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Appends to the file name itself, as SQLite does for its side files: "store.db" gives
// "store.db-wal". The path's / operator would add a directory level instead.
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// Looks at a symbolic link itself, not at its target, so a dangling link still counts as present.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

std::string_view KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
    }
    // Reached when the enum holds a number outside its named values.
    return "?";
}

// sqlite3_close refuses to close while statements are still open, so they have to be finalized
// first; CloseDb keeps that order.
void ProgressStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}
void ProgressStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

std::unique_ptr<ProgressStore> ProgressStore::InMemory() {
    return std::unique_ptr<ProgressStore>(new ProgressStore());
}

std::unique_ptr<ProgressStore> ProgressStore::OpenFile(const fs::path& path) {
    return OpenFile(path, FileOptions{});
}

// Returns a store in every case, never null. When the file cannot be used, the store runs from
// memory, so a caller that cares has to ask the store whether it is persistent.
std::unique_ptr<ProgressStore> ProgressStore::OpenFile(const fs::path& path,
                                                       const FileOptions& options) {
    std::unique_ptr<ProgressStore> store = InMemory();
    store->path_ = path;
    store->options_ = options;
    if (path.empty()) {
        // SQLite would open a temporary file that vanishes on close.
        Debug::LogError("[store] no store file given; progress is kept in memory only");
        return store;
    }
    if (options.readOnly) {
        store->AttachReadOnly();
    } else {
        // Stays true when Attach fails, and that is what makes CommitFrame try the file again. A
        // plain in-memory or read-only store does not set it, so its commits merely clear the
        // marks.
        store->wantsFile_ = true;
        if (!store->Attach()) {
            // Tried again at the first commit that has something to write.
            store->lastCommitFailed_ = true;
        }
    }
    return store;
}

// Opens the file, and if its content is bad, moves it aside and opens a new one in its place. True
// means that db_ is open and the keys are loaded; on false the keys that verified, if any, are in
// memory and marked dirty.
bool ProgressStore::Attach() {
    if (!MoveAsideStrayLog()) {
        return false;  // memory only; logged
    }
    std::string problem;
    OpenOutcome outcome = TryOpen(problem);
    // The rows that verified in a damaged file: they go into the new file, or stay in memory.
    std::vector<StoreEntry> kept;
    if (outcome == OpenOutcome::Unreadable || outcome == OpenOutcome::Damaged) {
        kept = std::move(salvaged_);
        // A moved-from vector has no promised content, so it is emptied explicitly before the next
        // open.
        salvaged_.clear();
        if (!MoveAside(problem, kept.size())) {
            // The file stays where it is; what verified is kept in memory for this run.
            ClearKeys();
            for (StoreEntry& e : kept) {
                Set(e.key, std::move(e.value));
            }
            return false;
        }
        problem.clear();
        // The path is free now, so this creates a new database. A second failure of any kind ends
        // the attempt, so files are not moved aside in a loop.
        outcome = TryOpen(problem);
    }
    if (outcome != OpenOutcome::Ok) {
        CloseDb();
        ClearKeys();
        for (StoreEntry& e : kept) {
            Set(e.key, std::move(e.value));
        }
        Complain("[store] cannot open " + path_.string() + " (" + problem +
                 "): progress cannot be saved for now; it is kept in memory and the game tries "
                 "again at the next commit");
        return false;
    }
    // Taken after a successful open, because the open itself may have created the file.
    RememberFile();
    if (!kept.empty()) {
        for (StoreEntry& e : kept) {
            // Set marks the salvaged rows dirty, unlike rows loaded from a good file, so that the
            // commit below writes them into the new file.
            Set(e.key, std::move(e.value));
        }
        CommitFrame();
    }
    return true;
}

// Changes nothing on disk: a damaged file is neither moved nor replaced, and the rows that verify
// are simply shown. A plain open failure leaves the store empty, and only an unreadable or damaged
// file sets damaged_.
void ProgressStore::AttachReadOnly() {
    if (!Exists(path_)) {
        return;  // nothing stored yet: an empty store, and no file is made
    }
    std::string problem;
    const OpenOutcome outcome = TryOpen(problem);
    if (outcome == OpenOutcome::Ok) {
        return;
    }
    std::vector<StoreEntry> kept = std::move(salvaged_);
    salvaged_.clear();
    CloseDb();
    ClearKeys();
    if (outcome == OpenOutcome::Failed) {
        Debug::LogError("[store] cannot open " + path_.string() + " (" + problem + ")");
        return;
    }
    damaged_ = true;
    Debug::LogError("[store] cannot read all of " + path_.string() + " (" + problem + "); " +
                    std::to_string(kept.size()) +
                    " keys verified and are shown; the file is left as it is");
    for (StoreEntry& e : kept) {
        Set(e.key, std::move(e.value));
    }
    CommitFrame();  // no file: clears the marks
}

// Device and inode number together identify the file, whatever name it has. FileStillThere
// compares them before a commit that has changes.
void ProgressStore::RememberFile() {
    struct stat st {};
    fileKnown_ = ::stat(path_.c_str(), &st) == 0;
    fileDevice_ = fileKnown_ ? static_cast<std::uint64_t>(st.st_dev) : 0;
    fileInode_ = fileKnown_ ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

// The file the connection writes is still the one at the path: a data directory removed (or a
// file replaced) under a running game would otherwise take every later commit into a file
// that no longer has a name.
bool ProgressStore::FileStillThere() const {
    // With no recorded identity there is nothing to compare, so the file is taken to be in place.
    if (!fileKnown_) {
        return true;
    }
    struct stat st {};
    return ::stat(path_.c_str(), &st) == 0 &&
           static_cast<std::uint64_t>(st.st_dev) == fileDevice_ &&
           static_cast<std::uint64_t>(st.st_ino) == fileInode_;
}

ProgressStore::~ProgressStore() {
    // A store without a connection is not flushed. CloseDb is called explicitly so that the
    // statements go before the connection, however the members are declared.
    if (db_) {
        Flush();
    }
    CloseDb();
}

// A -wal or -shm file without its database (or next to an empty one) is left over from some
// other file: SQLite would silently delete such a log when it creates the new database, so it
// is moved aside like an unreadable file instead.
bool ProgressStore::MoveAsideStrayLog() {
    std::error_code ec;
    const bool mainMissing = !Exists(path_);
    const bool mainEmpty =
        !mainMissing && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec;
    // A database with content owns the log beside it, and SQLite has to see both, so nothing is
    // moved.
    if (!mainMissing && !mainEmpty) {
        return true;
    }
    if (!Exists(WithSuffix(path_, "-wal")) && !Exists(WithSuffix(path_, "-shm"))) {
        return true;
    }
    // An empty main file is moved along with its logs, since MoveAside takes whichever of the
    // three files exist.
    return MoveAside(mainMissing ? "found a -wal/-shm file without its database"
                                 : "found an empty database with a -wal/-shm file");
}

namespace {

// Runs a statement that returns at most one row of one column; `rc` gets the result code.
template <class T>
bool QueryOne(sqlite3* db, const char* sql, T& out, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) {
        return false;
    }
    // A statement that returns no row counts as success and leaves `out` as the caller set it, so
    // callers give it a meaningful starting value. On success `rc` is reset to SQLITE_OK rather
    // than left at the row or done code.
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        if constexpr (std::is_same_v<T, std::string>) {
            const unsigned char* text = sqlite3_column_text(raw, 0);
            // Copied at once, because SQLite's text goes away when the statement is finalized on
            // return.
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        } else {
            out = sqlite3_column_int(raw, 0);
        }
        rc = SQLITE_OK;
        return true;
    }
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        return true;
    }
    return false;
}

}  // namespace

namespace {

// A file: URI for `path`, every byte but unreserved ones and '/' percent-encoded.
std::string FileUri(const fs::path& path, std::string_view query) {
    // A bare '?', '#' or '%' in a path would be read as URI syntax. "/data/my save" with the query
    // "mode=ro" becomes "file:/data/my%20save?mode=ro".
    std::string uri = "file:";
    for (const char ch : path.string()) {
        // isalnum is undefined for negative values, and a plain char can be negative for bytes
        // above 127. The unsigned value also keeps the hex form at two digits.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            uri += ch;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

}  // namespace

// Opens the connection and loads the keys. On any outcome but Ok the connection may still be open
// in db_, and the caller closes it through MoveAside or CloseDb. SQLITE_OPEN_NOMUTEX means SQLite
// does no locking of its own for this connection, so two threads must not use the store at once.
ProgressStore::OpenOutcome ProgressStore::TryOpen(std::string& problem) {
    sqlite3* raw = nullptr;
    int openRc = SQLITE_OK;
    if (options_.readOnly) {
        // Read-only: a store on read-only media can still be listed. Without a log beside it
        // the file alone holds everything and is read as immutable, which makes no -shm or
        // -wal file; with one, through SQLite's read-only mode, which sees the log.
        const bool withLog = Exists(WithSuffix(path_, "-wal"));
        const std::string uri = FileUri(path_, withLog ? "mode=ro" : "immutable=1");
        openRc =
            sqlite3_open_v2(uri.c_str(), &raw,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (openRc == SQLITE_OK) {
            int probe = 0;
            int probeRc = SQLITE_OK;
            db_.reset(raw);
            // Opening does not yet read the file, so a small query makes SQLite touch it. Only a
            // failure that is not corruption leads to the immutable retry; a corrupt file keeps
            // its connection, and CheckAndLoad then reports it.
            if (!QueryOne(raw, "SELECT count(*) FROM sqlite_schema", probe, probeRc) &&
                !IsUnreadableCode(probeRc)) {
                // WAL mode on media that cannot hold the -shm index: read the file as it is.
                db_.reset();
                raw = nullptr;
                const std::string immutable = FileUri(path_, "immutable=1");
                openRc = sqlite3_open_v2(
                    immutable.c_str(), &raw,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
            } else {
                // Given back without closing, because db_.reset(raw) below would otherwise close
                // the very connection it is about to hold.
                raw = db_.release();
            }
        }
    } else {
        openRc = sqlite3_open_v2(path_.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
    }
    // SQLite usually hands out a connection even when opening fails, and it has to be closed too,
    // so db_ takes it before the result is checked.
    db_.reset(raw);
    if (openRc != SQLITE_OK) {
        problem = DbProblem(raw, "open", openRc);
        return IsUnreadableCode(openRc) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    }
    sqlite3* db = db_.get();
    sqlite3_extended_result_codes(db, 1);
    // Until the file is known to be good, closing must not checkpoint: a bad file and its log
    // are moved aside exactly as they were found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Set before the first read, so that a lock held by another process is waited for during
    // loading as well.
    sqlite3_busy_timeout(db, options_.busyTimeoutMs);

    OpenOutcome outcome = OpenOutcome::Ok;
    if (!CheckAndLoad(problem, outcome)) {
        return outcome;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Ok;
}

namespace {

// The columns of the table, by schema version.
const std::vector<std::string> kColumnsV1 = {"key", "kind", "value"};
// Names and order both have to match. Upgrade adds sum as the last column, so an upgraded table
// compares equal to a newly created one.
const std::vector<std::string> kColumnsV2 = {"key", "kind", "value", "sum"};

std::vector<std::string> ColumnsOf(sqlite3* db, const char* table) {
    std::vector<std::string> names;
    sqlite3_stmt* raw = nullptr;
    const std::string sql = std::string("SELECT name FROM pragma_table_info('") + table + "')";
    // A failed prepare gives an empty list, which matches neither known layout, so the caller
    // reports the file as unreadable. The table name goes into the SQL text as it is, so it has to
    // be a plain literal.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return names;
    }
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        names.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(raw);
    return names;
}

// Failure counts as size 0, so an absent log and an empty one look the same to the caller.
std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

// Takes the value apart for the overload below, which sums a slot's raw bits directly, so that a
// commit needs no StoreValue per key.
std::int64_t ProgressStore::RowSum(std::string_view key, const StoreValue& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
        return RowSum(key, ValueKind::String, 0, *text);
    }
    if (const float* f = std::get_if<float>(&value)) {
        return RowSum(key, ValueKind::Float, std::bit_cast<std::uint32_t>(*f), {});
    }
    return RowSum(key, ValueKind::Int, std::bit_cast<std::uint32_t>(std::get<std::int32_t>(value)),
                  {});
}

std::int64_t ProgressStore::RowSum(std::string_view key, ValueKind kind, std::uint32_t bits,
                                   std::string_view text) {
    // FNV-1a, 64 bits, over the kind, the key's length and bytes and the value's bytes: a
    // damaged row (one flipped bit anywhere in it) no longer matches its sum. Floats are
    // summed as they read back: every NaN as one NaN, -0 as 0.
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The stored sums depend on these constants, on the order of the mix calls and on the
    // machine's byte order. A change to any of them makes the rows of existing files fail their
    // check.
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 0x100000001b3ull;
        }
    };
    const auto kindByte = static_cast<std::uint8_t>(kind);
    mix(&kindByte, 1);
    // The length marks where the key ends: without it, key "ab" with text "c" and key "a" with
    // text "bc" would feed the same bytes.
    const auto keySize = static_cast<std::uint64_t>(key.size());
    mix(&keySize, sizeof keySize);
    mix(key.data(), key.size());
    if (kind == ValueKind::String) {
        mix(text.data(), text.size());
    } else {
        // `bits` is a copy, so the slot keeps its exact value. For -0.0f, 0x80000000 becomes 0
        // here; NaNs share one pattern because SQLite stores them as NULL and their payload is
        // lost on reading.
        if (kind == ValueKind::Float) {
            const float f = std::bit_cast<float>(bits);
            if (std::isnan(f)) {
                bits = 0x7FC00000u;
            } else if (f == 0.0f) {
                bits = 0;
            }
        }
        mix(&bits, sizeof bits);
    }
    // SQLite integers are signed, so the 64 bits are kept unchanged under a signed type.
    return std::bit_cast<std::int64_t>(h);
}

// Goes from reading to writing: header, table layout, file integrity, rows, and then, for a
// writable store, journal mode, schema and statements. False comes with `problem` and `outcome`
// set; salvaged_ is filled for Damaged only. Unreadable means that no row was taken, Failed that
// the file may be fine and should stay where it is.
bool ProgressStore::CheckAndLoad(std::string& problem, OpenOutcome& outcome) {
    sqlite3* db = db_.get();
    int rc = SQLITE_OK;
    // Reads `rc` through its reference, so `rc` has to hold the failing code before the call.
    // `what` may point into `problem` itself, since DbProblem finishes its text before the
    // assignment replaces it.
    auto fail = [&](std::string_view what) {
        problem = DbProblem(db, what, rc);
        outcome = IsUnreadableCode(rc) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
        return false;
    };
    auto unreadable = [&](std::string what) {
        problem = std::move(what);
        outcome = OpenOutcome::Unreadable;
        return false;
    };
    salvaged_.clear();

    // The header first, before anything could write to the file: a file that is not ours
    // must be moved aside exactly as it was found.
    int appId = 0;
    int version = 0;
    int objects = 0;
    if (!QueryOne(db, "PRAGMA application_id", appId, rc) ||
        !QueryOne(db, "PRAGMA user_version", version, rc) ||
        !QueryOne(db, "SELECT count(*) FROM sqlite_schema", objects, rc)) {
        return fail("read the header");
    }
    // A newly created or zero-length file reports 0 for all three. A database made by another
    // program normally has schema objects, so it is not mistaken for a new store.
    const bool fresh = appId == 0 && version == 0 && objects == 0;
    if (!fresh && (appId != kApplicationId || (version != 1 && version != kSchemaVersion))) {
        return unreadable("unknown layout: application id " + std::to_string(appId) +
                          ", schema version " + std::to_string(version) + ", " +
                          std::to_string(objects) + " schema objects");
    }
    if (fresh && options_.readOnly) {
        return true;  // an empty file: nothing to read
    }

    // From here on the file is ours. Anything wrong with it now is damage: the rows that still
    // verify are kept (salvaged_), the file is moved aside.
    std::string damage;
    if (!fresh) {
        const std::vector<std::string> columns = ColumnsOf(db, "prefs");
        const std::vector<std::string>& expected = version == 1 ? kColumnsV1 : kColumnsV2;
        if (columns != expected) {
            return unreadable("unknown layout: the table prefs is not as schema version " +
                              std::to_string(version) + " has it");
        }
        // Exactly one object is expected: a WITHOUT ROWID table keeps its primary key in the table
        // itself, so no automatic index is listed beside it.
        if (objects != 1) {
            // A trigger, an index or a view beside the table is not ours: a trigger could turn
            // one write into the loss of every key.
            damage = "unknown layout: " + std::to_string(objects - 1) +
                     " schema objects beside the table prefs";
        }
        // The first row is enough, because quick_check answers with the single row "ok" when it
        // finds nothing wrong.
        std::string check;
        if (!QueryOne(db, "PRAGMA quick_check", check, rc)) {
            if (!IsUnreadableCode(rc)) {
                return fail("integrity check");
            }
            // Corruption that stops the check itself is treated like a bad result, so the rows are
            // still read for salvage. Other errors, such as a lock, leave the file alone.
            check = sqlite3_errmsg(db);
        }
        if (check != "ok" && damage.empty()) {
            damage = "integrity check failed: " + check;
        }
        // A file cut short: its size is not a whole number of pages, or (with nothing in the
        // log) smaller than the pages the database counts.
        int pageSize = 0;
        int pageCount = 0;
        if (damage.empty() && QueryOne(db, "PRAGMA page_size", pageSize, rc) &&
            QueryOne(db, "PRAGMA page_count", pageCount, rc) && pageSize > 0) {
            // Five pages of 4096 bytes need 20480. A file of 18000 bytes fails the first test
            // (remainder 1616), one of 16384 the second. The second holds only without a log,
            // because pages still in the log count in page_count before the main file has grown to
            // hold them.
            const std::uintmax_t size = SizeOf(path_);
            const bool logHasFrames = SizeOf(WithSuffix(path_, "-wal")) > 0;
            if (size % static_cast<std::uintmax_t>(pageSize) != 0 ||
                (!logHasFrames && size < static_cast<std::uintmax_t>(pageSize) *
                                             static_cast<std::uintmax_t>(pageCount))) {
                damage = "the file is cut short (" + std::to_string(size) + " bytes for " +
                         std::to_string(pageCount) + " pages of " + std::to_string(pageSize) + ")";
            }
        }
    }

    if (!fresh) {
        const bool summed = version == kSchemaVersion;
        const char* sql = summed ? "SELECT key, kind, value, sum FROM prefs"
                                 : "SELECT key, kind, value FROM prefs";
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        // Lives to the end of this block, so the statement is finalized before the journal mode is
        // changed and before the connection can be closed.
        Statement select(raw);
        if (rc != SQLITE_OK) {
            if (!IsUnreadableCode(rc)) {
                return fail("read the keys");
            }
            damage = DbProblem(db, "read the keys", rc);
        }
        // Whatever was in memory is dropped here, so Reattach copies its keys before it calls
        // Attach.
        ClearKeys();
        std::size_t lost = 0;
        std::string firstBad;
        // A bad row is counted and skipped and the loop goes on, so one damaged row does not cost
        // the rows after it. If the prepare failed, `raw` is null and nothing is read.
        while (raw != nullptr && (rc = sqlite3_step(raw)) == SQLITE_ROW) {
            std::string why;
            std::string key;
            StoreValue value;
            // The stored types are asked first, because reading a column as text can convert it
            // and make a later type answer meaningless.
            if (sqlite3_column_type(raw, 0) != SQLITE_TEXT ||
                sqlite3_column_type(raw, 1) != SQLITE_INTEGER) {
                why = "a row with a malformed key or kind";
            } else {
                const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
                // The explicit length keeps keys that contain zero bytes whole.
                key.assign(keyText, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
                const sqlite3_int64 kind = sqlite3_column_int64(raw, 1);
                const int type = sqlite3_column_type(raw, 2);
                if (kind == static_cast<int>(ValueKind::Int) && type == SQLITE_INTEGER) {
                    const sqlite3_int64 v = sqlite3_column_int64(raw, 2);
                    // SQLite integers have 64 bits, so a value that does not fit is reported as
                    // damage instead of being cut to 32 bits.
                    if (v < std::numeric_limits<std::int32_t>::min() ||
                        v > std::numeric_limits<std::int32_t>::max()) {
                        why = "key \"" + key + "\" holds an int out of range";
                    } else {
                        value = static_cast<std::int32_t>(v);
                    }
                } else if (kind == static_cast<int>(ValueKind::Float) && type == SQLITE_FLOAT) {
                    // Exact, because WriteUpserts stored a float widened to double, and narrowing
                    // that gives the same float back.
                    value = static_cast<float>(sqlite3_column_double(raw, 2));
                } else if (kind == static_cast<int>(ValueKind::Float) && type == SQLITE_NULL) {
                    // SQLite stores a NaN as NULL.
                    value = std::numeric_limits<float>::quiet_NaN();
                } else if (kind == static_cast<int>(ValueKind::String) && type == SQLITE_TEXT) {
                    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
                    value =
                        std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
                } else {
                    why = "key \"" + key + "\" has kind " + std::to_string(kind) +
                          " with a value of SQLite type " + std::to_string(type);
                }
                // The sum is taken over the decoded value, as it was at commit time. Rows of
                // schema version 1 have no sum column and skip this test.
                if (why.empty() && summed &&
                    (sqlite3_column_type(raw, 3) != SQLITE_INTEGER ||
                     sqlite3_column_int64(raw, 3) != RowSum(key, value))) {
                    why = "key \"" + key + "\" does not match its checksum";
                }
            }
            if (!why.empty()) {
                ++lost;
                if (firstBad.empty()) {
                    firstBad = why;
                }
                continue;
            }
            bool added = false;
            // The first row with a given key is kept, and a later one counts as lost.
            const std::uint32_t id = index_.Insert(key, added);
            if (!added) {
                // A key twice: the table's key is unique, so the index of the file is damaged.
                ++lost;
                if (firstBad.empty()) {
                    firstBad = "key \"" + key + "\" appears twice";
                }
                continue;
            }
            // Assign and not Set, so that loaded rows start clean and are not written back by the
            // next commit.
            Assign(id, std::move(value));
        }
        // The loop ends on any code but a row, so the reason is sorted out here. An error that is
        // not corruption drops the partly loaded keys and reports Failed, because the file may be
        // readable in full next time.
        if (raw != nullptr && rc != SQLITE_DONE) {
            if (!IsUnreadableCode(rc)) {
                ClearKeys();
                return fail("read the keys");
            }
            if (damage.empty()) {
                damage = DbProblem(db, "read the keys", rc);
            }
        }
        if (damage.empty() && !firstBad.empty()) {
            damage = firstBad;
        }
        if (!damage.empty()) {
            // The count is added when something other than a bad row was the main finding. If the
            // first bad row is itself the reason, the text stands alone.
            if (lost > 0 && damage != firstBad) {
                damage += "; " + std::to_string(lost) + " damaged rows";
            }
            // Keys() copies the verified rows out, and the memory is then cleared, so a damaged
            // open leaves no keys behind except through salvaged_.
            salvaged_ = Keys();
            ClearKeys();
            problem = std::move(damage);
            outcome = OpenOutcome::Damaged;
            return false;
        }
    }

    // Stops before the first step that writes. No commit statements are prepared for a read-only
    // store.
    if (options_.readOnly) {
        return true;
    }

    std::string mode;
    if (!QueryOne(db, "PRAGMA journal_mode=WAL", mode, rc)) {
        ClearKeys();
        return fail("set journal mode");
    }
    if (mode != "wal") {
        Debug::LogWarning("[store] " + path_.string() + " cannot use WAL mode (journal mode is " +
                          mode + "); commits still go through a journal");
    }
    // In WAL mode this syncs at checkpoints and not at each commit. A power cut can lose the
    // latest commits but does not corrupt the file, and Flush checkpoints when the data has to
    // reach the disk.
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        rc = sqlite3_errcode(db);
        ClearKeys();
        return fail("set synchronous mode");
    }
    if (fresh && !CreateSchema(problem)) {
        rc = sqlite3_errcode(db);
        return fail(problem);
    }
    // Comes after the rows are loaded, since Upgrade computes the sums from the keys in memory.
    if (!fresh && version == 1 && !Upgrade(problem)) {
        rc = sqlite3_errcode(db);
        ClearKeys();
        return fail(problem);
    }

    // Has to follow schema creation and upgrade: the insert statements name the sum column, which
    // a version 1 table lacks.
    if (!Prepare(problem)) {
        rc = sqlite3_errcode(db);
        ClearKeys();
        return fail(problem);
    }
    return true;
}

// Schema version 1 had no checksums: its rows are taken as they are (the file passed SQLite's
// own check) and summed now, in one transaction with the new column and version.
bool ProgressStore::Upgrade(std::string& problem) {
    sqlite3* db = db_.get();
    // The message is built before the rollback, which would replace the connection's error. Some
    // errors make SQLite roll back by itself; autocommit is then on again and a second rollback is
    // skipped.
    auto failed = [&](const char* what) {
        problem = DbProblem(db, std::string("upgrade to schema version 2: ") + what,
                            sqlite3_extended_errcode(db));
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    };
    // Schema changes are part of the transaction too, so a crash or error before the commit leaves
    // a whole version 1 file that can be upgraded at the next open.
    if (sqlite3_exec(db,
                     "BEGIN IMMEDIATE;"
                     "ALTER TABLE prefs ADD COLUMN sum INTEGER NOT NULL DEFAULT 0;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed("add the checksum column");
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "UPDATE prefs SET sum = ?2 WHERE key = ?1", -1, &raw, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(raw);
        return failed("prepare");
    }
    Statement update(raw);
    for (std::uint32_t id = 0; id < index_.IdLimit(); ++id) {
        if (!index_.IsLive(id)) {
            continue;
        }
        const std::string_view key = index_.Key(id);
        // SQLITE_STATIC means SQLite keeps the pointer without copying. That holds because the
        // index does not change in this loop and the statement has run before the next key is
        // bound.
        sqlite3_bind_text(raw, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(raw, 2, RowSum(key, ValueOf(id)));
        const int rc = sqlite3_step(raw);
        // Reset before the result is checked, so that no running statement is in the way of the
        // commit or the rollback.
        sqlite3_reset(raw);
        if (rc != SQLITE_DONE) {
            return failed("sum the rows");
        }
    }
    const std::string finish = "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    if (sqlite3_exec(db, finish.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed("commit");
    }
    Debug::Log("[store] upgraded " + path_.string() + " to schema version 2 (row checksums), " +
               std::to_string(index_.size()) + " keys kept");
    return true;
}

bool ProgressStore::CreateSchema(std::string& problem) {
    // One transaction for table, application id and version: an interrupted creation leaves an
    // empty file, which counts as fresh at the next open, and not a table without its id, which
    // would be moved aside as unknown. The value column has no declared type, so SQLite keeps what
    // was bound: 1.0 stays a float instead of becoming an integer, which the loader would reject.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value,"
        " sum INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;"
        "PRAGMA application_id=" +
        std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
        ";COMMIT;";
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        problem = "create the table";
        if (!sqlite3_get_autocommit(db_.get())) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return false;
    }
    return true;
}

namespace {

// INSERT of `rows` rows (parameters key, kind, value, sum of each in turn) that replaces the keys
// already stored. The key is the table's only constraint and nothing hangs off a row, so a
// replace is the upsert, and SQLite does it in one seek of the key instead of two.
std::string UpsertSql(std::size_t rows) {
    // `rows` has to be at least 1, since the statement is incomplete without a value group. Row r,
    // counted from 0, owns the parameters 4r + 1 to 4r + 4, which is what WriteUpserts binds.
    std::string sql = "INSERT OR REPLACE INTO prefs(key, kind, value, sum) VALUES";
    for (std::size_t r = 0; r < rows; ++r) {
        sql += r == 0 ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
    }
    return sql;
}

}  // namespace

bool ProgressStore::Prepare(std::string& problem) {
    struct Entry {
        Statement* stmt;
        std::string sql;
    };
    std::vector<Entry> entries = {
        {&begin_, "BEGIN IMMEDIATE"},       {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},           {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    // upserts_[b] writes 2^b rows: b = 0 is the single-row statement and b = 3 takes eight.
    for (std::size_t b = 0; b < kUpsertSizes; ++b) {
        entries.push_back({&upserts_[b], UpsertSql(std::size_t{1} << b)});
    }
    for (const Entry& e : entries) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(db_.get(), e.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                          &raw, nullptr);
        // The member takes the statement before the result is checked; on failure it becomes null.
        // Statements prepared before the failing one stay in their members until CloseDb.
        e.stmt->reset(raw);
        if (rc != SQLITE_OK) {
            problem = "prepare \"" + e.sql.substr(0, 60) + "\": " + sqlite3_errmsg(db_.get());
            return false;
        }
    }
    return true;
}

// Statements first, then the connection, because SQLite refuses to close while any are open.
// Calling it on a closed store does nothing.
void ProgressStore::CloseDb() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    for (Statement& upsert : upserts_) {
        upsert.reset();
    }
    delete_.reset();
    deleteAll_.reset();
    db_.reset();
}

bool ProgressStore::MoveAside(const std::string& problem, std::size_t kept) {
    // The connection has to let go of the files before they are renamed. After a failed TryOpen,
    // checkpointing on close is still switched off, so the log is left as it was.
    CloseDb();
    const auto now = options_.clock ? options_.clock() : std::chrono::system_clock::now();
    const std::string base = path_.string() + ".corrupt-" + Stamp(now);
    std::string aside = base;
    // All three names have to be free, because a rename silently replaces an existing file. When
    // the plain stamp is taken, "-2", "-3" and so on are tried.
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::string withLogs;
    // The main file goes first. If a later rename fails, the main file is already away and the log
    // left behind is picked up by MoveAsideStrayLog at the next attempt.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = WithSuffix(path_, suffix);
        if (!Exists(from)) {
            continue;
        }
        const fs::path to = aside + suffix;
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            // Never start a fresh file beside leftovers of the old one: SQLite could replay or
            // delete them. Keep everything where it is and run from memory.
            Complain("[store] cannot read " + path_.string() + " (" + problem + ") and moving " +
                     from.string() + " aside failed (" + ec.message() +
                     "); stopped there, progress is kept in memory until it can be moved");
            return false;
        }
        if (*suffix != '\0') {
            withLogs += withLogs.empty() ? " (with its " : ", ";
            withLogs += suffix;
        }
    }
    if (!withLogs.empty()) {
        withLogs += ")";
    }
    Debug::LogError("[store] cannot read " + path_.string() + " (" + problem +
                    "); moved it aside to " + aside + withLogs +
                    (kept == 0 ? std::string(" and started an empty store")
                               : " and started a new store with the " + std::to_string(kept) +
                                     " keys that verified"));
    return true;
}

// strings_ runs parallel to slots_, so the slot's distance from the start of slots_ is the id of
// its text. A key of another kind gives an empty string, just as an absent key does.
std::string ProgressStore::GetString(std::string_view key) const {
    const Slot* slot = FindSlot(key);
    return slot != nullptr && slot->kind == ValueKind::String
               ? strings_[static_cast<std::size_t>(slot - slots_.data())]
               : std::string();
}

std::optional<StoreValue> ProgressStore::Find(std::string_view key) const {
    const Slot* slot = FindSlot(key);
    if (slot == nullptr) {
        return std::nullopt;
    }
    return ValueOf(static_cast<std::uint32_t>(slot - slots_.data()));
}

bool ProgressStore::HasKey(std::string_view key) const {
    return FindSlot(key) != nullptr;
}

// Asks the index directly, so it is also true for a key that was deleted but not yet committed:
// the index keeps such a key until CommitFrame erases it.
bool ProgressStore::IsDirty(std::string_view key) const {
    const std::uint32_t id = index_.Find(key);
    return id != KeyIndex::kNone && slots_[id].dirty;
}

void ProgressStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, value);
}
void ProgressStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}
void ProgressStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}
void ProgressStore::Set(std::string_view key, StoreValue value) {
    Write(key, std::move(value));
}

// The path all setters share. Writing the value a key already holds leaves it clean, so repeating
// a setter each frame causes no disk work. A key deleted since the last commit is still in the
// index under its old id; it fails the `present` test and is made present again.
void ProgressStore::Write(std::string_view key, StoreValue&& value) {
    bool added = false;
    const std::uint32_t id = index_.Insert(key, added);
    if (!added && slots_[id].present && Holds(id, value)) {
        return;
    }
    Assign(id, std::move(value));
    MarkDirty(id);
}

// Sets a key's value; a new id (or a reused one) starts as a clean present slot.
void ProgressStore::Assign(std::uint32_t id, StoreValue&& value) {
    // Ids are dense, so growing to id + 1 is enough. Both vectors grow together, since an id has
    // to be valid in both.
    if (id >= slots_.size()) {
        slots_.resize(id + 1);
        strings_.resize(id + 1);
    }
    Slot& slot = slots_[id];
    slot.kind = KindOf(value);
    slot.present = true;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        slot.bits = std::bit_cast<std::uint32_t>(*i);
        // Empties the text a string value may have left, so a number has no old string behind it.
        strings_[id] = std::string();
    } else if (const float* f = std::get_if<float>(&value)) {
        slot.bits = std::bit_cast<std::uint32_t>(*f);
        strings_[id] = std::string();
    } else {
        slot.bits = 0;
        strings_[id] = std::move(std::get<std::string>(value));
    }
}

// Floats compare by their bits, so that -0.0f against 0.0f and NaN payloads count as changes.
bool ProgressStore::Holds(std::uint32_t id, const StoreValue& value) const {
    const Slot& slot = slots_[id];
    // A change of kind is a change even when the numbers agree: int 0 and float 0.0f have the same
    // bits but are different values.
    if (slot.kind != KindOf(value)) {
        return false;
    }
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        return slot.bits == std::bit_cast<std::uint32_t>(*i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        return slot.bits == std::bit_cast<std::uint32_t>(*f);
    }
    return strings_[id] == std::get<std::string>(value);
}

// For a deleted slot this gives the int 0 that DeleteKey left there, so callers have to check
// `present` first.
StoreValue ProgressStore::ValueOf(std::uint32_t id) const {
    const Slot& slot = slots_[id];
    switch (slot.kind) {
        case ValueKind::Int:
            return std::bit_cast<std::int32_t>(slot.bits);
        case ValueKind::Float:
            return std::bit_cast<float>(slot.bits);
        case ValueKind::String:
            break;
    }
    return strings_[id];
}

// The flag and the list go together: an id is in dirty_ once, however often its key is written in
// a frame, so a commit writes just the last value.
void ProgressStore::MarkDirty(std::uint32_t id) {
    if (!slots_[id].dirty) {
        slots_[id].dirty = true;
        dirty_.push_back(id);
    }
}

void ProgressStore::DeleteKey(std::string_view key) {
    const std::uint32_t id = index_.Find(key);
    if (id == KeyIndex::kNone || !slots_[id].present) {
        return;
    }
    // Assign also sets `present`, so the flag has to be cleared after it. The index entry stays,
    // because WriteDirty still needs the key's text for its DELETE; CommitFrame erases it once the
    // transaction is through.
    Assign(id, std::int32_t{0});
    slots_[id].present = false;
    MarkDirty(id);
}

void ProgressStore::DeleteAll() {
    // Changes not yet committed are dropped with the keys. Writes made after this call are kept,
    // because WriteDirty empties the table before it inserts.
    ClearKeys();
    clearPending_ = true;
}

// Clears memory only; the file and clearPending_ are untouched. The four go together, because ids
// start again from 0 and an old id in dirty_ would point at another key or past the end.
void ProgressStore::ClearKeys() {
    index_.Clear();
    slots_.clear();
    strings_.clear();
    dirty_.clear();
}

std::vector<StoreEntry> ProgressStore::Keys() const {
    std::vector<StoreEntry> out;
    out.reserve(index_.size());
    for (std::uint32_t id = 0; id < index_.IdLimit(); ++id) {
        if (index_.IsLive(id) && slots_[id].present) {
            out.push_back(StoreEntry{std::string(index_.Key(id)), ValueOf(id)});
        }
    }
    // Ids are reused, so their order says nothing useful; sorting by key bytes gives a stable
    // listing.
    std::sort(out.begin(), out.end(),
              [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return out;
}

namespace {

bool Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    // Resetting makes the statement ready for its next use and ends its hold on the database.
    // Bindings survive a reset, so callers bind all parameters again before the next run.
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

}  // namespace

// Writes upsertIds_ in batches, taking the largest power of two that still fits. With kUpsertSizes
// at 4, 13 keys go out as 8, 4 and 1. The inner loop stops at b = 0 at the latest, since at least
// one key is left.
bool ProgressStore::WriteUpserts(std::string& failed) {
    std::size_t done = 0;
    while (done < upsertIds_.size()) {
        std::size_t b = kUpsertSizes - 1;
        while ((std::size_t{1} << b) > upsertIds_.size() - done) {
            --b;
        }
        sqlite3_stmt* stmt = upserts_[b].get();
        const std::size_t rows = std::size_t{1} << b;
        for (std::size_t r = 0; r < rows; ++r) {
            const std::uint32_t id = upsertIds_[done + r];
            const std::string_view key = index_.Key(id);
            // SQLite counts parameters from 1: the third row of a batch (r = 2) starts at 9, with
            // its kind at 10, its value at 11 and its sum at 12.
            const int param = static_cast<int>(4 * r) + 1;
            // Bound without a copy, here and for the string value below. The key pool and strings_
            // therefore have to stay unchanged until Run returns, and nothing in this loop changes
            // them.
            sqlite3_bind_text(stmt, param, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            const Slot& slot = slots_[id];
            sqlite3_bind_int(stmt, param + 1, static_cast<int>(slot.kind));
            switch (slot.kind) {
                case ValueKind::Int:
                    sqlite3_bind_int(stmt, param + 2, std::bit_cast<std::int32_t>(slot.bits));
                    break;
                case ValueKind::Float:
                    // Widening to double loses nothing. A NaN becomes NULL in SQLite, which the
                    // loader turns back into a NaN.
                    sqlite3_bind_double(stmt, param + 2,
                                        static_cast<double>(std::bit_cast<float>(slot.bits)));
                    break;
                case ValueKind::String:
                    sqlite3_bind_text(stmt, param + 2, strings_[id].data(),
                                      static_cast<int>(strings_[id].size()), SQLITE_STATIC);
                    break;
            }
            sqlite3_bind_int64(
                stmt, param + 3,
                RowSum(key, slot.kind, slot.bits,
                       slot.kind == ValueKind::String ? std::string_view(strings_[id])
                                                      : std::string_view()));
        }
        if (!Run(stmt)) {
            failed = "write " + std::to_string(rows) + " keys from \"" +
                     std::string(index_.Key(upsertIds_[done])) + "\"";
            return false;
        }
        done += rows;
    }
    return true;
}

// Runs one transaction: empty the table if asked, delete keys, insert the rest, commit. Either all
// of it reaches the file or none does. dirty_ and clearPending_ are left as they are in both
// cases, so after a failure the next commit starts again from the same state.
bool ProgressStore::WriteDirty() {
    sqlite3* db = db_.get();
    upsertIds_.clear();
    std::string failed;
    if (!Run(begin_.get())) {
        // Comes before the single writes, so that keys set after DeleteAll survive it.
        failed = "begin";
    } else if (clearPending_ && !Run(deleteAll_.get())) {
        failed = "delete all keys";
    } else {
        // Deletes run at once while present keys are collected for batching. The order between
        // them does not matter, since an id is in dirty_ once and its key is either deleted or
        // written.
        for (const std::uint32_t id : dirty_) {
            if (slots_[id].present) {
                upsertIds_.push_back(id);
                continue;
            }
            const std::string_view key = index_.Key(id);
            sqlite3_bind_text(delete_.get(), 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_STATIC);
            if (!Run(delete_.get())) {
                failed = "delete \"" + std::string(key) + "\"";
                break;
            }
        }
        // WriteUpserts fills `failed` itself; the commit runs only when everything before it went
        // through.
        if (failed.empty() && WriteUpserts(failed) && !Run(commit_.get())) {
            failed = "commit";
        }
    }
    if (failed.empty()) {
        return true;
    }
    // Code and message are read before the rollback, which would overwrite them.
    const int rc = sqlite3_extended_errcode(db);
    const std::string problem = DbProblem(db, failed, rc);
    // Autocommit is on when the BEGIN failed or SQLite has already rolled back by itself, and then
    // there is nothing to undo.
    if (!sqlite3_get_autocommit(db)) {
        Run(rollback_.get());
    }
    // Logged for the first failure of a series; CommitFrame sets the flag afterwards, so a disk
    // that stays full does not fill the log on every commit.
    if (!lastCommitFailed_) {
        Debug::LogError("[store] commit to " + path_.string() + " failed (" + problem +
                        "): progress cannot be saved for now; " + std::to_string(DirtyCount()) +
                        " changed keys are kept and written by the next commit");
    }
    return false;
}

void ProgressStore::Detach(const std::string& why) {
    if (!lastCommitFailed_) {
        Debug::LogError("[store] " + why +
                        ": progress cannot be saved for now; the game goes on with every key "
                        "kept and tries again at the next commit");
    }
    lastCommitFailed_ = true;
    CloseDb();
    fileKnown_ = false;
    // Every key goes into the file that is made next.
    for (std::uint32_t id = 0; id < index_.IdLimit(); ++id) {
        // Covers deleted keys that still wait for their commit as well, because they stay live in
        // the index.
        if (index_.IsLive(id)) {
            MarkDirty(id);
        }
    }
}

// Opens the file again and merges this run's keys over what the file holds. True means that db_ is
// open and the differences are marked dirty for the caller to write.
bool ProgressStore::Reattach() {
    const auto now = std::chrono::steady_clock::now();
    // At most one attempt a second, on a clock that does not jump with the system time. The next
    // time is set before the attempt, so a failed one counts too; commits in between return false
    // without touching the disk.
    if (now < nextAttach_) {
        return false;
    }
    nextAttach_ = now + std::chrono::seconds(1);
    // What this run holds wins over what the file holds: kept aside while the file is read.
    std::vector<StoreEntry> mine = Keys();
    // Collected apart from `mine`, because Keys() leaves out slots that are not present.
    std::vector<std::string> deleted;
    for (const std::uint32_t id : dirty_) {
        if (!slots_[id].present) {
            deleted.emplace_back(index_.Key(id));
        }
    }
    // Copied now, because Attach may commit salvaged rows, and that commit resets clearPending_.
    const bool clear = clearPending_;
    std::error_code ec;
    // An empty parent means a bare file name in the working directory, where there is nothing to
    // create. An error here is not handled on its own: the open below then fails.
    if (!path_.parent_path().empty() && !fs::is_directory(path_.parent_path(), ec)) {
        // The data directory was removed: made again, private as DataDir makes it.
        fs::create_directories(path_.parent_path(), ec);
        if (!ec) {
            fs::permissions(path_.parent_path(), fs::perms::owner_all, ec);
        }
    }
    // Silences Complain during the retry, since CommitFrame reports the first failure of a series
    // itself.
    quiet_ = true;
    const bool attached = Attach();
    quiet_ = false;
    if (!attached) {
        ClearKeys();
    } else if (clear) {
        DeleteAll();
    }
    // After a successful attach, a key whose value equals the file's stays clean and a different
    // one is marked dirty. Keys that only the file has are kept, unless a clear was pending.
    for (StoreEntry& e : mine) {
        Set(e.key, std::move(e.value));
    }
    for (const std::string& key : deleted) {
        DeleteKey(key);
    }
    if (!attached) {
        // Every key stays dirty, to be written once a file can be made.
        for (std::uint32_t id = 0; id < index_.IdLimit(); ++id) {
            if (index_.IsLive(id)) {
                MarkDirty(id);
            }
        }
        clearPending_ = clearPending_ || clear;
    }
    return attached;
}

void ProgressStore::Complain(std::string_view text) const {
    if (!quiet_) {
        Debug::LogError(text);
    }
}

// Writes the pending changes, or just clears the marks for a store without a file. The marks are
// cleared only after the write has succeeded, so false means that the changes are still in memory
// for the next commit.
bool ProgressStore::CommitFrame() {
    // The usual frame ends here, without a disk access.
    if (dirty_.empty() && !clearPending_) {
        return true;
    }
    // Checked before writing, because writes to a file whose name is gone still succeed. Detach
    // closes the connection, so the block below tries to open the path again at once.
    if (db_ && !FileStillThere()) {
        Detach("the store file " + path_.string() +
               " is gone (its directory was removed or the "
               "file replaced)");
    }
    if (!db_ && wantsFile_) {
        if (!Reattach()) {
            if (!lastCommitFailed_) {
                Debug::LogError("[store] cannot open " + path_.string() +
                                ": progress cannot be saved for now; the game goes on with every "
                                "key kept and tries again at the next commit");
            }
            lastCommitFailed_ = true;
            return false;
        }
    }
    if (db_ && !WriteDirty()) {
        lastCommitFailed_ = true;
        return false;
    }
    // The first success after a failure is logged once and ends the series, so that a later
    // failure is reported again.
    if (lastCommitFailed_) {
        Debug::LogWarning("[store] commit to " + path_.string() +
                          " succeeded again; the kept keys are written and progress is saved");
        lastCommitFailed_ = false;
    }
    // Erase comes after the transaction, whose DELETE needed the key's text. The dirty flag is
    // cleared first because the id may go to another key, whose slot has to start clean.
    for (const std::uint32_t id : dirty_) {
        slots_[id].dirty = false;
        if (!slots_[id].present) {
            index_.Erase(id);  // its id is free for the next new key
        }
    }
    dirty_.clear();
    clearPending_ = false;
    return true;
}

// Commits and then copies the log into the database file and syncs it, which a plain commit in WAL
// mode leaves for later. A store without a connection returns the commit's own result.
bool ProgressStore::Flush() {
    const bool committed = CommitFrame();
    if (!db_) {
        return committed;
    }
    int logFrames = 0;
    int checkpointed = 0;
    // A full checkpoint waits for other connections up to the busy timeout. If it fails, what was
    // committed is still in the log, but the result is false because the flush was not completed.
    const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_FULL, &logFrames,
                                             &checkpointed);
    if (rc != SQLITE_OK) {
        Debug::LogWarning("[store] " + DbProblem(db_.get(), "checkpoint of " + path_.string(), rc));
        return false;
    }
    return committed;
}

}  // namespace kestrel
