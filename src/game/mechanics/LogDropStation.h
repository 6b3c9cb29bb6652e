#pragma once
/// What the two log drop stations share (TreeDropCollider and TreeDropCollider2): a volume the
/// drive-mode excavator carrying a log drives into. The excavator that entered last is frozen
/// and remembered and the drop button shows; leaving hides the button (the freeze stays). The
/// press lets the log go where it hangs, releases the remembered excavator and ends the
/// station; what else it opens is each station's own.

#include "engine/engine.h"

class LogDropStation : public kestrel::Behaviour {
public:
    kestrel::Ref<kestrel::GameObject> TreeDropBtn;
    /// The carried log and the dropped log.
    kestrel::Ref<kestrel::GameObject> TreeChild, TreeDrop;
    kestrel::Ref<kestrel::GameObject> ArrowPick, ArrowDrop;

    void OnTriggerEnter(kestrel::Collider* other) override;
    void OnTriggerExit(kestrel::Collider* other) override;

    void Reflect(kestrel::Reflector& r) override;

protected:
    LogDropStation() = default;
    LogDropStation(const LogDropStation&) = default;

    /// Shows the dropped log and detaches it from its parent, keeping its pose in the world.
    void LetTheLogGo();
    /// Lifts every constraint of the remembered excavator (if one entered).
    void ReleaseExcavator();

    /// The excavator that entered last.
    kestrel::Ref<kestrel::GameObject> ExcuvatorCarControls;
};
