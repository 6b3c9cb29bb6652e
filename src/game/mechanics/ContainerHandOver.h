#pragma once
/// The press both container stations of the work-mode excavator open with (PickController,
/// DropController): the driving goes back to the drive-mode excavator.

#include "engine/engine.h"

namespace kestrel {
class Camera;
}

/// Shows the driving controls and the drive-mode excavator, puts it where the work-mode one
/// stands, enables the main camera, and hides the container as it was and the station's button.
void HandContainerToDriving(const kestrel::Ref<kestrel::GameObject>& controls,
                            const kestrel::Ref<kestrel::GameObject>& driveExcavator,
                            const kestrel::Ref<kestrel::GameObject>& workExcavator,
                            const kestrel::Ref<kestrel::Camera>& mainCam,
                            const kestrel::Ref<kestrel::GameObject>& containerBefore,
                            const kestrel::Ref<kestrel::GameObject>& button,
                            const kestrel::Component& owner);
