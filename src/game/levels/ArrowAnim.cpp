/*
 * Moves an object back and forth between two points, one step per frame, with counter holding the
 * current direction.
 */
#include "game/levels/ArrowAnim.h"

void ArrowAnim::Start() {
    counter = 1;
}

void ArrowAnim::Update() {
    const kestrel::Transform* t1 = Target1.get();
    const kestrel::Transform* t2 = Target2.get();
    if (!t1 || !t2)
        return;
    kestrel::Transform* me = transform();
    const float step = speed * kestrel::Time::deltaTime();
    if (counter == 1)
        me->SetPosition(kestrel::Vector3::MoveTowards(me->position(), t1->position(), step));
    // Exact comparison works because MoveTowards lands on the goal itself rather than passing it.
    // On arrival here the object also takes its first step back in the same frame.
    if (me->position() == t1->position())
        counter = 2;
    // On the way to Target2, or turned back at Target1 just now.
    if (counter == 2)
        me->SetPosition(kestrel::Vector3::MoveTowards(me->position(), t2->position(), step));
    if (me->position() == t2->position())
        counter = 1;
}

void ArrowAnim::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(Target1);
    KESTREL_FIELD(Target2);
    KESTREL_FIELD(speed);
    KESTREL_FIELD(counter);
}
