/*
 * Prepares the first log's drop and, on the button press, releases the log and opens the second
 * pick-up.
 */
#include "game/mechanics/TreeDropCollider.h"

#include "game/levels/SceneRefs.h"

using namespace kestrel;

void TreeDropCollider::Start() {
    SetShown(TreeDropBtn, false, *this);
    SetShown(TreeChild, true, *this);
    SetShown(TreeDrop, false, *this);
    // Kept hidden until the first drop, so the second log's volume is not available early.
    SetShown(TreePick2AreaCollider2, false, *this);
}

void TreeDropCollider::TreeDropBtnClick() {
    LetTheLogGo();
    SetShown(TreeChild, false, *this);
    SetShown(TreePickCollider2, true, *this);
    SetShown(TreePick2AreaCollider2, true, *this);
    SetShown(ArrowPick, true, *this);
    SetShown(ArrowDrop, false, *this);
    Tree2PickBool = true;
    SetShown(TreeDropBtn, false, *this);
    ReleaseExcavator();
    // Comes last, once the log and the excavator are released, and takes the station out of play.
    gameObject()->SetActive(false);
}

void TreeDropCollider::Reflect(Reflector& r) {
    // The base class reflects its own members; only the additions are listed here.
    LogDropStation::Reflect(r);
    KESTREL_FIELD(TreePickCollider2);
    KESTREL_FIELD(TreePick2AreaCollider2);
    KESTREL_FIELD(Tree2PickBool);
    KESTREL_METHOD(TreeDropBtnClick);
}
