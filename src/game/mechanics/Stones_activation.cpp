/*
 * Starts a coroutine that reveals seven stones in a fixed order, pausing before each one.
 */
#include "game/mechanics/Stones_activation.h"

#include "game/levels/SceneRefs.h"

using namespace kestrel;

void Stones_activation::Start() {
    StartCoroutine(Fall());
}

Routine Stones_activation::Fall() {
    // Pointers to the members, not copies, so each stone is looked up when its turn comes.
    const Ref<GameObject>* falling[] = {&Stone16, &Stone17, &Stone18, &Stone19,
                                        &Stone20, &Stone21, &Stone22};
    for (const Ref<GameObject>* stone : falling) {
        // The wait comes before the reveal, so nothing shows at time zero: the first stone appears
        // at 0.3 s and the fourth at 1.2 s.
        co_await WaitForSeconds{0.3f};
        SetShown(*stone, true, *this);
    }
}

void Stones_activation::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Stone1);
    KESTREL_FIELD(Stone2);
    KESTREL_FIELD(Stone3);
    KESTREL_FIELD(Stone4);
    KESTREL_FIELD(Stone5);
    KESTREL_FIELD(Stone6);
    KESTREL_FIELD(Stone7);
    KESTREL_FIELD(Stone8);
    KESTREL_FIELD(Stone9);
    KESTREL_FIELD(Stone10);
    KESTREL_FIELD(Stone11);
    KESTREL_FIELD(Stone12);
    KESTREL_FIELD(Stone13);
    KESTREL_FIELD(Stone14);
    KESTREL_FIELD(Stone15);
    KESTREL_FIELD(Stone16);
    KESTREL_FIELD(Stone17);
    KESTREL_FIELD(Stone18);
    KESTREL_FIELD(Stone19);
    KESTREL_FIELD(Stone20);
    KESTREL_FIELD(Stone21);
    KESTREL_FIELD(Stone22);
}
