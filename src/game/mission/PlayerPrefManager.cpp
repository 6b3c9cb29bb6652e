#include "game/mission/PlayerPrefManager.h"

#include "engine/store/player_prefs.h"

using kestrel::PlayerPrefs;

int PlayerPrefManager::GetCash() {
    return PlayerPrefs::GetInt("Cash");
}

void PlayerPrefManager::SetCash(int cash) {
    PlayerPrefs::SetInt("Cash", GetCash() + cash);
}

void PlayerPrefManager::SetRemCash(int cash) {
    PlayerPrefs::SetInt("Cash", cash);
}

void PlayerPrefManager::SetDaliyReward(int reward) {
    PlayerPrefs::SetInt("Cash", reward + GetCash());
}

int PlayerPrefManager::GetTruckSelection() {
    return PlayerPrefs::GetInt("Truck");
}

void PlayerPrefManager::SetTruckSelection(int index) {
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
