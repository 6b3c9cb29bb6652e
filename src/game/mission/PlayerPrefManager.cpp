/*
 * Reads and writes four integer progress values directly in PlayerPrefs and keeps no copy, so a
 * getter returns what its key holds at that moment; only the two cash additions read before they
 * write.
 */
#include "game/mission/PlayerPrefManager.h"

#include <algorithm>
#include <climits>

#include "engine/store/player_prefs.h"

using kestrel::PlayerPrefs;

namespace {

// Cash + amount, held at the int limits: a balance never wraps from rich to deep in debt.
int AddCash(int amount) {
    // The cast precedes the addition, so the sum is formed in the wider type: 2147483600 + 100
    // gives 2147483700, which the clamp lowers to 2147483647.
    const long long sum = static_cast<long long>(PlayerPrefManager::GetCash()) + amount;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

int PlayerPrefManager::GetCash() {
    return PlayerPrefs::GetInt("Cash");
}

void PlayerPrefManager::SetCash(int cash) {
    PlayerPrefs::SetInt("Cash", AddCash(cash));
}

void PlayerPrefManager::SetRemCash(int cash) {
    PlayerPrefs::SetInt("Cash", cash);
}

void PlayerPrefManager::SetDaliyReward(int reward) {
    PlayerPrefs::SetInt("Cash", AddCash(reward));
}

int PlayerPrefManager::GetTruckSelection() {
    return PlayerPrefs::GetInt("Truck");
}

void PlayerPrefManager::SetTruckSelection(int index) {
    // Stored unchecked; MyGameManager::Start tests the index against its truck list before using
    // it.
    PlayerPrefs::SetInt("Truck", index);
}

int PlayerPrefManager::GetGraphicsQuality() {
    return PlayerPrefs::GetInt("Quality");
}

void PlayerPrefManager::SetGraphicsQuality(int q) {
    PlayerPrefs::SetInt("Quality", q);
}

int PlayerPrefManager::GetLangauge() {
    return PlayerPrefs::GetInt("Language");
}

void PlayerPrefManager::SetLanguage(int l) {
    PlayerPrefs::SetInt("Language", l);
}
