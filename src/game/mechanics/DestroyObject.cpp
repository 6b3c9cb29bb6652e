/*
 * Awake queues DestroyMsg by name, so renaming the method means changing that string too.
 */
#include "game/mechanics/DestroyObject.h"

void DestroyObject::Awake() {
    Invoke("DestroyMsg", kLifetime);
}

void DestroyObject::DestroyMsg() {
    kestrel::Destroy(gameObject());
}

void DestroyObject::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_METHOD(DestroyMsg);
}
