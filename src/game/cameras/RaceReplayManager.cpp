/*
 * Exposes the replay flag to reflection; nothing here starts or stops a replay.
 */
#include "game/cameras/RaceReplayManager.h"

void RaceReplayManager::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(playing);
}
