/*
 * Gives the menu null-tolerant helpers for visibility and button state; ShowOnly builds on
 * SetShown, so empty entries in its list are skipped too.
 */
#include "game/menu/MenuObjects.h"

namespace MenuObjects {

void SetShown(const kestrel::Ref<kestrel::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void SetInteractable(const kestrel::Ref<kestrel::Button>& button, bool interactable) {
    if (button)
        button->SetInteractable(interactable);
}

void ShowOnly(std::initializer_list<const kestrel::Ref<kestrel::GameObject>*> models, int index) {
    if (index < 0 || index >= static_cast<int>(models.size()))
        return;
    int i = 0;
    // The position is compared before it is advanced: with index 1 of three, the calls are hide,
    // show, hide.
    for (const kestrel::Ref<kestrel::GameObject>* model : models)
        SetShown(*model, i++ == index);
}

}  // namespace MenuObjects
