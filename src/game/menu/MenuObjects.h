#pragma once
/// Showing and hiding the scene objects the menu's behaviours refer to. A reference the scene
/// left empty is skipped.

#include <initializer_list>

#include "engine/engine.h"
#include "engine/ui/button.h"

namespace MenuObjects {

void SetShown(const kestrel::Ref<kestrel::GameObject>& object, bool shown);
void SetInteractable(const kestrel::Ref<kestrel::Button>& button, bool interactable);

/// Shows models[index] and hides the others. An index outside the list changes nothing.
void ShowOnly(std::initializer_list<const kestrel::Ref<kestrel::GameObject>*> models, int index);

}  // namespace MenuObjects
