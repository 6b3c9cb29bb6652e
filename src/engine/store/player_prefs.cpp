/*
 * Forwards static calls to one process-wide ProgressStore held by Current(). Store() makes an
 * in-memory store on demand, so calls work before Open and after Close, while Open and
 * OpenInMemory swap the store under the same accessors. A reference taken from Store() ends with
 * the next Open, OpenInMemory or Close.
 */
#include "engine/store/player_prefs.h"

#include <memory>

namespace kestrel {
namespace {

std::unique_ptr<ProgressStore>& Current() {
    static std::unique_ptr<ProgressStore> store;
    return store;
}

}  // namespace

ProgressStore& PlayerPrefs::Store() {
    std::unique_ptr<ProgressStore>& store = Current();
    if (!store) {
        store = ProgressStore::InMemory();
    }
    return *store;
}

int PlayerPrefs::GetInt(std::string_view key) {
    return Store().GetInt(key);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key) {
    return Store().GetFloat(key);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key) {
    return Store().GetString(key);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Flush();
}

bool PlayerPrefs::Open(const std::filesystem::path& path) {
    // The old store goes first: the assignment below would destroy it after OpenFile has run,
    // leaving two connections open at once, perhaps on the same file.
    Close();
    Current() = ProgressStore::OpenFile(path);
    return Current()->IsPersistent();
}

void PlayerPrefs::OpenInMemory() {
    Close();
    Current() = ProgressStore::InMemory();
}

void PlayerPrefs::CommitFrame() {
    Store().CommitFrame();
}

void PlayerPrefs::Close() {
    Current().reset();
}

}  // namespace kestrel
