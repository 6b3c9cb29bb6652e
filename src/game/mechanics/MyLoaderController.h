#pragma once
/// A field volume that swaps the guidance arrows when the bulldozer's blade sensor (tagged
/// "StonePick") enters it.

#include "engine/engine.h"

class MyLoaderController : public kestrel::Behaviour {
    KESTREL_COMPONENT(MyLoaderController)
public:
    MyLoaderController() = default;
    MyLoaderController(const MyLoaderController&) = default;

    kestrel::Ref<kestrel::GameObject> arrows1, arrows2;

    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};
