#pragma once
/// Store check: when created, asks the platform whether the app store ("com.android.vending")
/// is installed; on its first frame writes the answer to "PServicesDB" (0 installed, 1 not,
/// or the query failed). "PServicesDB" = 1 switches the banner holder's show and hide off.

#include "engine/engine.h"

class PlayservicesChecker : public kestrel::Behaviour {
    KESTREL_COMPONENT(PlayservicesChecker)
public:
    static constexpr const char* kStorePackage = "com.android.vending";

    void Awake() override;
    void Start() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    bool isPlayStoreInstalled = false;
};
