/*
 * Polls a running count of failed opens and shows a panel for a while whenever the count differs
 * from the last one seen. Start takes the current count as its baseline, so earlier failures raise
 * no notice.
 */
#include "scenes/builders/link_failure_notice.h"

#include <string>

#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "game/config/OutboundLinks.h"
#include "scenes/builders/scene_strings.h"

namespace kestrel::scenes {

void LinkFailureNotice::Start() {
    seen_ = OutboundLinks::FailedOpens();
    if (GameObject* p = panel.get())
        p->SetActive(false);
}

void LinkFailureNotice::Update() {
    const int failed = OutboundLinks::FailedOpens();
    GameObject* p = panel.get();
    if (failed != seen_) {
        seen_ = failed;
        shownFor_ = 0.0f;
        if (Text* t = label.get()) {
            t->text =
                std::string(
                    SceneStrings::Get("cannot_open_link").In(PlayerPrefs::GetInt("Language"))) +
                " " + OutboundLinks::LastFailedAddress();
        }
        if (p)
            p->SetActive(true);
        // A new failure restarts the countdown, even with the panel already up, and the frame that
        // shows it adds no time.
        return;
    }
    if (!p || !p->activeSelf())
        return;
    // Unscaled time, so the line still goes away under a zero time scale.
    shownFor_ += Time::unscaledDeltaTime();
    if (shownFor_ >= showSeconds)
        p->SetActive(false);
}

void LinkFailureNotice::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(panel);
    KESTREL_FIELD(label);
    KESTREL_FIELD(showSeconds);
}

}  // namespace kestrel::scenes
