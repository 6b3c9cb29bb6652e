#pragma once
/// The first log drop station: the drop opens the second log's pick-up and tells `TreePick`
/// (through `Tree2PickBool`) that the next pick is the second log's.

#include "game/mechanics/LogDropStation.h"

class TreeDropCollider : public LogDropStation {
    KESTREL_COMPONENT(TreeDropCollider)
public:
    TreeDropCollider() = default;
    TreeDropCollider(const TreeDropCollider&) = default;

    /// The second pick-up station and the second pick-up volume.
    kestrel::Ref<kestrel::GameObject> TreePickCollider2, TreePick2AreaCollider2;
    /// The first log has been dropped.
    bool Tree2PickBool = false;

    void Start() override;
    void TreeDropBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};
