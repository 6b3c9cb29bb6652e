/*
 * Polls the stored unlock keys each frame and shows or hides the matching lock marks, so a level
 * unlocked while the menu is open loses its lock by the next frame. The position in the list, not
 * the field's name, decides which key a lock follows.
 */
#include "game/menu/LevelUnlock.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/store/player_prefs.h"

void LevelUnlock::Update() {
    // Slot k holds the lock of level k + 2.
    const std::array<const kestrel::Ref<kestrel::GameObject>*, 30> locks = {
        &LockLevel2,  &LockLevel3,  &LockLevel4,  &LockLevel5,  &LockLevel6,         &LockLevel7,
        &LockLevel8,  &LockLevel9,  &LockLevel10, &LockLevel11, &LockLevel12,        &LockLevel13,
        &LockLevel14, &LockLevel15, &LockLevel16, &LockLevel17, &LockCityRescueMode, &LockLevel19,
        &LockLevel20, &LockLevel21, &LockLevel22, &LockLevel23, &LockLevel24,        &LockLevel25,
        &LockLevel26, &LockLevel27, &LockLevel28, &LockLevel29, &LockLevel30,        &LockLevel31};
    for (std::size_t k = 0; k < locks.size(); ++k) {
        // Every slot must be filled: a shorter list would leave null pointers at the end of the
        // array, and they are dereferenced here unchecked.
        const kestrel::Ref<kestrel::GameObject>& lock = *locks[k];
        if (!lock)
            continue;
        // For example, k = 0 gives level 2, and k = 16, LockCityRescueMode, gives level 18.
        const int level = static_cast<int>(k) + 2;
        lock->SetActive(kestrel::PlayerPrefs::GetInt("UnlockedLevel" + std::to_string(level)) != 1);
    }
}

// A further lock needs an entry here as well as a slot in Update's list.
void LevelUnlock::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(LockLevel2);
    KESTREL_FIELD(LockLevel3);
    KESTREL_FIELD(LockLevel4);
    KESTREL_FIELD(LockLevel5);
    KESTREL_FIELD(LockLevel6);
    KESTREL_FIELD(LockLevel7);
    KESTREL_FIELD(LockLevel8);
    KESTREL_FIELD(LockLevel9);
    KESTREL_FIELD(LockLevel10);
    KESTREL_FIELD(LockLevel11);
    KESTREL_FIELD(LockLevel12);
    KESTREL_FIELD(LockLevel13);
    KESTREL_FIELD(LockLevel14);
    KESTREL_FIELD(LockLevel15);
    KESTREL_FIELD(LockLevel16);
    KESTREL_FIELD(LockLevel17);
    KESTREL_FIELD(LockCityRescueMode);
    KESTREL_FIELD(LockLevel19);
    KESTREL_FIELD(LockLevel20);
    KESTREL_FIELD(LockLevel21);
    KESTREL_FIELD(LockLevel22);
    KESTREL_FIELD(LockLevel23);
    KESTREL_FIELD(LockLevel24);
    KESTREL_FIELD(LockLevel25);
    KESTREL_FIELD(LockLevel26);
    KESTREL_FIELD(LockLevel27);
    KESTREL_FIELD(LockLevel28);
    KESTREL_FIELD(LockLevel29);
    KESTREL_FIELD(LockLevel30);
    KESTREL_FIELD(LockLevel31);
}
