/*
 * Chooses a camera's far plane from platform, memory and scene, and applies it when the object is
 * enabled. The choice is a static function without side effects, so it can be checked without a
 * device; OnEnable feeds it the live values.
 */
#include "game/cameras/CameraFarScript.h"

#include "engine/render/camera.h"

std::optional<float> CameraFarScript::FarPlaneFor(kestrel::RuntimePlatform platform, int memoryMb,
                                                  int buildIndex) {
    using kestrel::RuntimePlatform;
    // Both ends are inclusive, so the bands below must meet without gaps: on Android 1548 gives
    // 100 and 1549 gives 200.
    const auto within = [memoryMb](int low, int high) {
        return memoryMb >= low && memoryMb <= high;
    };
    switch (platform) {
        case RuntimePlatform::Android:
            if (within(1, 1024))
                return buildIndex == 25 ? 60.0f : 80.0f;
            if (within(1025, 1548))
                return 100.0f;
            if (within(1549, 2000))
                return 200.0f;
            if (within(2001, 3000))
                return 350.0f;
            return 500.0f;
        // There is no separate band above 2000 here: 2500 MB gives 500, where Android gives 350.
        case RuntimePlatform::IPhonePlayer:
            if (within(1, 512))
                return 150.0f;
            if (within(513, 1548))
                return 200.0f;
            if (within(1549, 2000))
                return 300.0f;
            return 500.0f;
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::OSXPlayer:
        case RuntimePlatform::WindowsEditor:
            if (within(1, 512))
                return 110.0f;
            if (within(513, 1548))
                return 150.0f;
            if (within(1549, 2000))
                return 200.0f;
            if (within(2001, 3000))
                return 350.0f;
            return 500.0f;
        case RuntimePlatform::LinuxPlayer:
            break;
    }
    // No value means the caller leaves the camera's far plane alone.
    return std::nullopt;
}

void CameraFarScript::OnEnable() {
    auto* camera = GetComponent<kestrel::Camera>();
    if (!camera)
        return;
    if (const auto far =
            FarPlaneFor(kestrel::Application::platform(), kestrel::SystemInfo::systemMemorySize(),
                        kestrel::SceneManager::activeBuildIndex()))
        camera->farClipPlane = *far;
}

void CameraFarScript::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
}
