/*
 * Sets a referenced object's active state, or logs the owner's type and object name when the
 * reference yields no object.
 */
#include "game/levels/SceneRefs.h"

#include <string>

void SetShown(const kestrel::Ref<kestrel::GameObject>& target, bool shown,
              const kestrel::Component& owner) {
    if (kestrel::GameObject* object = target.get()) {
        object->SetActive(shown);
        return;
    }
    kestrel::Debug::LogWarning(std::string("[levels] ") + owner.TypeName() + " on '" +
                               owner.name() + "': a referenced scene object is missing");
}
