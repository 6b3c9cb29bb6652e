#pragma once
/// Showing and hiding the scene objects a level behaviour refers to.

#include "engine/engine.h"

/// Shows or hides `target`. A reference the scene left empty (or whose object is gone) is
/// skipped with a warning naming the behaviour, so a broken scene never stops the mission.
void SetShown(const kestrel::Ref<kestrel::GameObject>& target, bool shown,
              const kestrel::Component& owner);
