#pragma once
/// An obstacle volume cleared by the excavator's bucket: a collider tagged "TerrainRemover"
/// entering hides `removeAbleObj` and is retagged "Awin", so it never counts again.

#include "engine/engine.h"

class MyPlayerController : public kestrel::Behaviour {
    KESTREL_COMPONENT(MyPlayerController)
public:
    MyPlayerController() = default;
    MyPlayerController(const MyPlayerController&) = default;

    kestrel::Ref<kestrel::GameObject> removeAbleObj;

    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};
