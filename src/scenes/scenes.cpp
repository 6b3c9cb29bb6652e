#include "scenes/scenes.h"

namespace kestrel {

// The scene builders register here as they are written.
void RegisterAllScenes() {}

}  // namespace kestrel
