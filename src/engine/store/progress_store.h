#pragma once
/// The progress store: a persistent key-value store of 32-bit ints, 32-bit floats and strings.
///
/// - Keys are exact byte strings: case and spaces matter ("Sound Status" != "sound status").
/// - A key holds one kind. Writing a key with another kind replaces the old value. A key that
///   was never written, or that holds another kind than the one asked for, reads as the zero
///   value of the asked kind (0, 0.0f, "").
/// - Reads come from memory; writes are visible at once. A write that changes a value (or its
///   kind) marks the key dirty; writing the value a key already holds changes nothing.
/// - CommitFrame() writes every dirty key to the SQLite file in one transaction. Flush()
///   commits and then checkpoints the write-ahead log with a sync, so the data is on disk.
/// - The file is SQLite in WAL mode with synchronous=NORMAL: a killed process loses at most
///   the frame it was in and never leaves a file that cannot be opened.
/// - A file that cannot be read (not a database, corrupt, truncated, unknown layout or schema
///   version) is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" (plus "-N" if that exists)
///   together with its -wal and -shm files, the log says so, and an empty store is started.
///   Nothing is ever deleted.
/// - A failed commit (disk full, I/O error, locked by another process) is logged and the
///   dirty keys stay dirty, so the next commit writes them.
///
/// Single-threaded: every call comes from the engine's main thread.

#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/key_index.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kestrel {

enum class ValueKind : std::uint8_t { Int = 0, Float = 1, String = 2 };

/// "int", "float" or "string".
std::string_view KindName(ValueKind kind);

/// One stored value; the alternative index equals the ValueKind.
using StoreValue = std::variant<std::int32_t, float, std::string>;

inline ValueKind KindOf(const StoreValue& value) {
    return static_cast<ValueKind>(value.index());
}

struct StoreEntry {
    std::string key;
    StoreValue value;

    ValueKind kind() const { return KindOf(value); }
    bool operator==(const StoreEntry&) const = default;
};

class ProgressStore {
public:
    struct FileOptions {
        /// How long a commit waits for another process (e.g. the store tool) holding the lock.
        int busyTimeoutMs = 1000;
        /// The clock used to name a file moved aside; the wall clock when empty.
        std::function<std::chrono::system_clock::time_point()> clock;
        /// Reads the file without writing anything: no file is made, a damaged file is left
        /// where it is (its verified rows are read), an old schema is not upgraded. For tools
        /// that only look, and for read-only media.
        bool readOnly = false;
    };

    /// Opens (or creates) the store file at `path`. Always returns a usable store: a file that
    /// cannot be read is moved aside and an empty store started; when the file cannot be
    /// created or opened at all, the store falls back to memory only (IsPersistent() false)
    /// and the log says why.
    static std::unique_ptr<ProgressStore> OpenFile(const std::filesystem::path& path);
    static std::unique_ptr<ProgressStore> OpenFile(const std::filesystem::path& path,
                                                   const FileOptions& options);
    /// A store with no file: commits only clear the dirty marks.
    static std::unique_ptr<ProgressStore> InMemory();

    /// Flushes and closes the file.
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Inline: these two are the per-frame read path.
    std::int32_t GetInt(std::string_view key) const {
        const Slot* slot = FindSlot(key);
        return slot != nullptr && slot->kind == ValueKind::Int
                   ? std::bit_cast<std::int32_t>(slot->bits)
                   : 0;
    }
    float GetFloat(std::string_view key) const {
        const Slot* slot = FindSlot(key);
        return slot != nullptr && slot->kind == ValueKind::Float ? std::bit_cast<float>(slot->bits)
                                                                 : 0.0f;
    }
    std::string GetString(std::string_view key) const;
    /// The stored value, or nothing when the key is absent (for tools that need the kind).
    std::optional<StoreValue> Find(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, StoreValue value);

    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Every key with its value, sorted by key (byte order).
    std::vector<StoreEntry> Keys() const;

    /// Writes the dirty keys in one transaction. True when nothing was pending or the commit
    /// succeeded; false (logged, keys still dirty) when it failed.
    bool CommitFrame();
    /// CommitFrame() plus a synced checkpoint of the write-ahead log.
    bool Flush();

    bool IsDirty(std::string_view key) const;
    std::size_t DirtyCount() const { return dirty_.size() + (clearPending_ ? 1 : 0); }
    /// A read-only store whose file is damaged: only the rows that verified were read.
    bool damaged() const { return damaged_; }
    /// True when backed by a file.
    bool IsPersistent() const { return db_ != nullptr; }
    /// The sum kept beside each row of the file (schema version 2), over its key, kind and
    /// value: a row that does not match it is damaged and never read as a value.
    static std::int64_t RowSum(std::string_view key, const StoreValue& value);
    static std::int64_t RowSum(std::string_view key, ValueKind kind, std::uint32_t bits,
                               std::string_view text);

    /// The file path (empty for an in-memory store).
    const std::filesystem::path& path() const { return path_; }

private:
    // A key's value: an int or a float (by its bits) in place, a string beside in strings_, so
    // that what a read touches stays small.
    struct Slot {
        std::uint32_t bits = 0;
        ValueKind kind = ValueKind::Int;
        bool present = true;  // false: deleted, the delete not yet committed
        bool dirty = false;
    };

    // Unreadable: not ours or not a database; Damaged: ours, with the rows that verified in
    // salvaged_; Failed: could not be opened now (busy, no permission, no space).
    enum class OpenOutcome { Ok, Unreadable, Damaged, Failed };

    ProgressStore() = default;
    bool Attach();
    void AttachReadOnly();
    /// Once the file is lost: keeps every key in memory, marked for the next file.
    void Detach(const std::string& why);
    /// Opens the file again (at most once a second) and writes this run's keys over it.
    bool Reattach();
    void RememberFile();
    bool FileStillThere() const;
    void Complain(std::string_view text) const;
    OpenOutcome TryOpen(std::string& problem);
    bool CreateSchema(std::string& problem);
    bool CheckAndLoad(std::string& problem, OpenOutcome& outcome);
    bool Upgrade(std::string& problem);
    bool Prepare(std::string& problem);
    void CloseDb();
    bool MoveAside(const std::string& problem, std::size_t kept = 0);
    bool MoveAsideStrayLog();

    const Slot* FindSlot(std::string_view key) const {
        const std::uint32_t id = index_.Find(key);
        return id != KeyIndex::kNone && slots_[id].present ? &slots_[id] : nullptr;
    }
    void Write(std::string_view key, StoreValue&& value);
    void Assign(std::uint32_t id, StoreValue&& value);
    bool Holds(std::uint32_t id, const StoreValue& value) const;
    StoreValue ValueOf(std::uint32_t id) const;
    void MarkDirty(std::uint32_t id);
    void ClearKeys();
    bool WriteDirty();
    bool WriteUpserts(std::string& failed);

    std::filesystem::path path_;
    FileOptions options_;
    KeyIndex index_;
    std::vector<Slot> slots_;           // by key id
    std::vector<std::string> strings_;  // by key id: the value of a key holding a string
    std::vector<std::uint32_t> dirty_;
    std::vector<std::uint32_t> upsertIds_;  // scratch of WriteDirty
    bool clearPending_ = false;
    bool lastCommitFailed_ = false;
    // A store of a file (not one made in memory): one that lost its file tries to get it back.
    bool wantsFile_ = false;
    bool damaged_ = false;
    bool quiet_ = false;
    std::chrono::steady_clock::time_point nextAttach_{};
    std::vector<StoreEntry> salvaged_;
    // The file opened (device and inode), to tell when it is gone.
    bool fileKnown_ = false;
    std::uint64_t fileDevice_ = 0;
    std::uint64_t fileInode_ = 0;

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

    // The connection is declared first so that the statements are finalized before it closes.
    std::unique_ptr<sqlite3, DbCloser> db_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    // Changed keys are written in statements of 64, 32, ..., 1 rows (upserts_[b] writes 2^b
    // rows): one statement of many rows costs far less than as many one-row statements.
    static constexpr std::size_t kUpsertSizes = 7;
    std::array<Statement, kUpsertSizes> upserts_;
    Statement delete_;
    Statement deleteAll_;
};

}  // namespace kestrel
