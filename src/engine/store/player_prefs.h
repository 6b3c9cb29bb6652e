#pragma once
/// PlayerPrefs: the progress store as game code sees it (static calls, one store per process).
///
/// Who calls what, by phase of the frame:
/// - game code, any phase: GetInt/SetInt, GetFloat/SetFloat, GetString/SetString, HasKey,
///   DeleteKey, DeleteAll. Writes are visible to the next read at once.
/// - game code, any phase: Save() for an explicit flush (the menu after a settings change).
/// - the app at start-up, before the first frame: Open(DataDir::StoreFile()).
/// - the frame loop, at the very end of every frame (after the removal of destroyed objects):
///   CommitFrame(), which writes the keys changed during the frame in one transaction.
/// - the app when it goes to the background: Save(); on quit: Close().
///
/// Before any Open() (and after Close()) the store lives in memory only, so game unit tests
/// need no set-up; tests that want a clean slate call OpenInMemory().

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/progress_store.h"

namespace kestrel {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Commits every pending change and flushes the file to disk.
    static void Save();

    /// Replaces the current store (flushed and closed first) by the file at `path`. False
    /// when the file could not be used and the store runs from memory (logged).
    static bool Open(const std::filesystem::path& path);
    /// Replaces the current store (flushed and closed first) by an empty in-memory one.
    static void OpenInMemory();
    /// End of frame: writes the keys changed during the frame.
    static void CommitFrame();
    /// Flushes and closes the store; later calls use a fresh in-memory store.
    static void Close();
    /// The current store (created in memory on first use).
    static ProgressStore& Store();
};

static_assert(sizeof(int) == sizeof(std::int32_t), "stored ints are 32-bit");

}  // namespace kestrel
