#pragma once
/// Sets the view distance (far plane) of the camera on its object, when the object is enabled,
/// from the platform and the device's memory: small phones draw less far. Build index 25 on
/// an Android phone of 1 GB or less draws 60 units; a platform other than Android, iOS,
/// Windows or macOS keeps the scene's far plane.

#include <optional>

#include "engine/engine.h"

class CameraFarScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(CameraFarScript)
public:
    /// The far plane for a device, or nothing where the platform keeps the scene's.
    static std::optional<float> FarPlaneFor(kestrel::RuntimePlatform platform, int memoryMb,
                                            int buildIndex);

    void OnEnable() override;
    void Reflect(kestrel::Reflector& r) override;
};
