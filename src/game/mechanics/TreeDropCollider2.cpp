/*
 * Puts the station's objects into their waiting state at the start, then handles the one button
 * press that ends it. The press releases the log, raises the level-clear flag, hides the button
 * and arrows and hands back the excavator.
 */
#include "game/mechanics/TreeDropCollider2.h"

#include "game/levels/SceneRefs.h"
#include "game/mission/GameManagerzz.h"

using namespace kestrel;

void TreeDropCollider2::Start() {
    SetShown(TreeDropBtn, false, *this);
    SetShown(TreeChild, true, *this);
    SetShown(TreeDrop, false, *this);
    SetShown(LevelClearCollider, false, *this);
    SetShown(ParkMsg, false, *this);
}

void TreeDropCollider2::TreeDropBtnClick() {
    LetTheLogGo();
    SetShown(TreeChild, false, *this);
    // A static flag, so its readers need no reference to this station.
    GameManagerzz::LevelClear = true;
    SetShown(TreeDropBtn, false, *this);
    SetShown(ArrowPick, false, *this);
    SetShown(ArrowDrop, false, *this);
    ReleaseExcavator();
    gameObject()->SetActive(false);
}

void TreeDropCollider2::Reflect(Reflector& r) {
    LogDropStation::Reflect(r);
    KESTREL_FIELD(LevelClearCollider);
    KESTREL_FIELD(ParkMsg);
    KESTREL_METHOD(TreeDropBtnClick);
}
