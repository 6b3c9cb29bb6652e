#pragma once
/// Tells the player in one line when an address could not be opened (the platform refused it
/// or has nothing to open it with): `panel` is shown with "cannot_open_link" and the address
/// on `label` for a few seconds after each failed open (OutboundLinks::Open). Sits on an object
/// that stays active, beside the panel.

#include "engine/engine.h"
#include "engine/ui/graphic.h"

namespace kestrel::scenes {

class LinkFailureNotice : public Behaviour {
    KESTREL_COMPONENT(LinkFailureNotice)
public:
    LinkFailureNotice() = default;
    LinkFailureNotice(const LinkFailureNotice&) = default;

    /// The line, hidden while there is nothing to say.
    Ref<GameObject> panel;
    Ref<Text> label;
    float showSeconds = 4.0f;

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    int seen_ = 0;
    float shownFor_ = 0.0f;
};

}  // namespace kestrel::scenes
