#pragma once
/// The loading routine every scene loader starts just before it loads a scene (the splash,
/// the menu and the mission manager each run the same one):
///
///     StartCoroutine(Load());
///     kestrel::SceneManager::LoadScene(buildIndex);
///
/// It sets the activity indicator to the small spinner, starts it, waits one frame and ends.
/// Nothing here stops the spinner: the first frame of the menu or of a mission does that.

#include "engine/core/routine.h"

kestrel::Routine Load();
