/*
 * Polls two destination and arrow pairs every frame and copies each destination's state onto its
 * arrow, so code that switches a destination need not touch the arrow.
 */
#include "game/levels/CheckArrowDestination.h"

namespace {

void ShowWhileActive(const kestrel::Ref<kestrel::GameObject>& destination,
                     const kestrel::Ref<kestrel::GameObject>& arrow) {
    kestrel::GameObject* a = arrow.get();
    if (!a)
        return;
    const kestrel::GameObject* d = destination.get();
    const bool shown = d && d->activeInHierarchy();
    // Compares the arrow's own flag, so SetActive runs only on a change, even when the arrow sits
    // under an inactive parent.
    if (a->activeSelf() != shown)
        a->SetActive(shown);
}

}  // namespace

void CheckArrowDestination::Update() {
    ShowWhileActive(Destination1, DestinationArrow1);
    ShowWhileActive(Destination2, DestinationArrow2);
}

void CheckArrowDestination::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Destination1);
    KESTREL_FIELD(Destination2);
    KESTREL_FIELD(DestinationArrow1);
    KESTREL_FIELD(DestinationArrow2);
}
