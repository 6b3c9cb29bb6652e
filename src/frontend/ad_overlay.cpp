/*
 * Turns what an ad service shows into plain rectangles, colours and labels, and decides which
 * input counts as closing a full-screen ad. CurrentAdScreen asks the installed source for a
 * snapshot, and LayoutAdLayer turns that into banner strips and one overlay, with y growing
 * upwards. The layout functions keep no state, so the same input gives the same picture. State
 * lives in two places: the installed source, and the pointer that AdCloseButton remembers between
 * a press and its release. Feed needs the closeButton rectangle of the layout on screen, or clicks
 * and picture drift apart.
 */
#include "frontend/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace kestrel::frontend {

namespace {

/// Fingertip size: the close button is never smaller.
constexpr float kMinimumButton = 48.0f;

// The function-local static is built on first use, so a source can be installed during start-up
// whatever order other globals are built in.
std::function<AdScreen()>& Source() {
    static std::function<AdScreen()> source;
    return source;
}

// Sizes and offsets are rounded to whole pixels so that scaled edges do not fall between two
// pixels.
float Whole(float v) {
    return std::round(v);
}

}  // namespace

// A negative count reads as 0, so an overrun timer takes the finished wording instead of showing a
// minus sign.
std::string AdCountdownText(const AdOverlay& overlay) {
    const std::string seconds = std::to_string(std::max(0, overlay.secondsLeft));
    if (overlay.kind == AdOverlay::Kind::RewardedVideo)
        return overlay.secondsLeft > 0 ? "Reward in " + seconds + " s" : "Reward earned";
    return overlay.secondsLeft > 0 ? "Closes in " + seconds + " s" : "";
}

AdOverlayLayout LayoutAdOverlay(const AdOverlay& overlay, int width, int height) {
    AdOverlayLayout out;
    if (!overlay.visible || width <= 0 || height <= 0)
        return out;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Sizes are set for a 720-pixel short side and follow the screen.
    const float u = std::clamp(std::min(w, h) / 720.0f, 0.4f, 4.0f);
    // The clamp on u stops scaling at short sides of 288 and 2880 pixels. A 1280 × 720 screen
    // gives u = 1 and a margin of 24; a 200-pixel short side still gets u = 0.4 and a margin of
    // 10.
    const float margin = Whole(24.0f * u);

    out.visible = true;
    out.screen = Rect(0.0f, 0.0f, w, h);
    out.backdrop = Color(0.05f, 0.06f, 0.08f, 1.0f);

    // The top bar: the countdown on the left, the close button in the corner.
    const float bw = std::max(kMinimumButton, Whole(150.0f * u));
    // The minimum matters on small screens: with a short side of 540, u is 0.75 and the height
    // would be 42, so it becomes 48, while the width of 113 stays.
    const float bh = std::max(kMinimumButton, Whole(56.0f * u));
    // On 1280 × 720 this is x = 1280 - 24 - 150 = 1106 and y = 720 - 24 - 56 = 640. The countdown
    // and the panel are placed from this rectangle, so moving the button moves them too.
    out.closeButton = Rect(w - margin - bw, h - margin - bh, bw, bh);
    out.closeColor = Color(0.93f, 0.93f, 0.95f, 1.0f);
    out.closeLabel = AdLabel{overlay.closeLabel,
                             out.closeButton,
                             Whole(26.0f * u),
                             true,
                             Color(0.08f, 0.09f, 0.11f, 1.0f),
                             HorizontalAlign::Center};
    // Two margins come off the width, one at the screen's left edge and one before the button:
    // 1106 - 48 = 1058, so the text box ends at 1082. The max keeps the width from going negative
    // on a narrow screen.
    out.countdown = AdLabel{
        AdCountdownText(overlay),
        Rect(margin, out.closeButton.y, std::max(0.0f, out.closeButton.x - 2.0f * margin), bh),
        Whole(28.0f * u),
        true,
        Color(1.0f, 0.78f, 0.22f, 1.0f),
        HorizontalAlign::Left};

    // The "video" below the bar, with what it is in its middle.
    const float panelTop = out.closeButton.y - margin;
    // On 1280 × 720 the panel runs from y = 24 to 616, one margin below the button. On a very low
    // screen the height stops at 0 instead of turning negative.
    out.panel =
        Rect(margin, margin, std::max(0.0f, w - 2.0f * margin), std::max(0.0f, panelTop - margin));
    out.panelColor = Color(0.15f, 0.17f, 0.21f, 1.0f);
    const bool rewarded = overlay.kind == AdOverlay::Kind::RewardedVideo;
    const float headingSize = Whole(40.0f * u);
    const float headingHeight = Whole(150.0f * u);
    const float textX = out.panel.x + margin;
    const float textWidth = std::max(0.0f, out.panel.width - 2.0f * margin);
    const float middle = out.panel.center().y;
    // The heading box is centred 30 scaled pixels above the panel's middle, which leaves room for
    // the title. With the middle at 320 it starts at 320 - 75 + 30 = 275.
    out.heading = AdLabel{
        std::string(rewarded ? kRewardedHeading : kInterstitialHeading),
        Rect(textX, Whole(middle - headingHeight * 0.5f + 30.0f * u), textWidth, headingHeight),
        headingSize,
        true,
        Color::white(),
        HorizontalAlign::Center};
    const float titleHeight = Whole(40.0f * u);
    // With y growing upwards, subtracting puts the title under the heading: 275 - 8 - 40 = 227, so
    // its box ends at 267, 8 pixels below the heading's.
    out.title = AdLabel{
        overlay.title,
        Rect(textX, out.heading.box.y - Whole(8.0f * u) - titleHeight, textWidth, titleHeight),
        Whole(24.0f * u),
        false,
        Color(0.72f, 0.75f, 0.8f, 1.0f),
        HorizontalAlign::Center};
    return out;
}

std::optional<BannerStripLayout> LayoutBannerStrip(const ShownBanner& banner, int width,
                                                   int height) {
    if (width <= 0 || height <= 0 || banner.width <= 0 || banner.height <= 0)
        return std::nullopt;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Size is cut to the screen before placing, so w - bw and h - bh cannot go negative and the
    // strip stays within the screen at each anchor.
    const float bw = static_cast<float>(std::min(banner.width, width));
    const float bh = static_cast<float>(std::min(banner.height, height));
    // Both axes start out centred and the switch overrides only what an anchor fixes, so Top and
    // Bottom keep this x and Center keeps both. The floor settles odd gaps: a 320-wide banner on
    // 1281 pixels starts at 480, not 480.5.
    float x = std::floor((w - bw) * 0.5f);
    float y = std::floor((h - bh) * 0.5f);
    switch (banner.position) {
        case AdPosition::Top:
            y = h - bh;
            break;
        case AdPosition::Bottom:
            y = 0.0f;
            break;
        case AdPosition::Center:
            break;
        case AdPosition::TopLeft:
            x = 0.0f;
            y = h - bh;
            break;
        case AdPosition::TopRight:
            x = w - bw;
            y = h - bh;
            break;
        case AdPosition::BottomLeft:
            x = 0.0f;
            y = 0.0f;
            break;
        case AdPosition::BottomRight:
            x = w - bw;
            y = 0.0f;
            break;
    }
    BannerStripLayout out;
    out.rect = Rect(x, y, bw, bh);
    out.color = Color(0.92f, 0.92f, 0.86f, 1.0f);
    // A quarter of the width caps the inset, so at least half the strip is left for text: a
    // 16-pixel banner gets 4 on each side and a label box of 8.
    const float inset = std::min(8.0f, bw * 0.25f);
    out.label = AdLabel{std::string(kBannerLabel),
                        Rect(x + inset, y, bw - 2.0f * inset, bh),
                        std::clamp(Whole(bh * 0.42f), 10.0f, 28.0f),
                        false,
                        Color(0.25f, 0.25f, 0.28f, 1.0f),
                        HorizontalAlign::Center};
    return out;
}

AdLayerLayout LayoutAdLayer(const AdScreen& screen, int width, int height) {
    AdLayerLayout out;
    for (const ShownBanner& banner : screen.banners) {
        // Banners without area are skipped and the rest keep their order, so an index here need
        // not match the index in screen.banners.
        if (auto strip = LayoutBannerStrip(banner, width, height))
            out.banners.push_back(std::move(*strip));
    }
    out.overlay = LayoutAdOverlay(screen.overlay, width, height);
    return out;
}

// One pointer at a time owns the press. A second finger that lands meanwhile is ignored, and its
// release or cancel leaves the first press alone.
bool AdCloseButton::Feed(const InputState::PointerEvent& event, const Rect& button) {
    using Kind = InputState::PointerEvent::Kind;
    switch (event.kind) {
        case Kind::Down:
            if (!pressed_ && button.Contains(event.position))
                pressed_ = event.pointerId;
            return false;
        case Kind::Up:
            // An empty pressed_ compares unequal to any id, so a release whose press began off the
            // button ends here too.
            if (pressed_ != event.pointerId)
                return false;
            // The press is cleared before the position is tested, so a release off the button also
            // frees it for the next press.
            pressed_.reset();
            return button.Contains(event.position);
        case Kind::Cancel:
            if (pressed_ == event.pointerId)
                pressed_.reset();
            return false;
        // Moves do not touch the press; only the points of press and release decide.
        case Kind::Move:
            return false;
    }
    return false;
}

bool TakeAdCloseKey(InputState& input) {
    bool pressed = false;
    // The loop does not stop at the first hit: with both keys down in one frame, both must be
    // consumed or the game would see the second.
    for (const KeyCode key : {KeyCode::Escape, KeyCode::JoystickButton1}) {
        if (input.keyDown(key)) {
            pressed = true;
            input.ConsumeKey(key);
        }
    }
    return pressed;
}

void TakeMouseButtonsForAd(InputState& input) {
    for (const KeyCode button : {KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2})
        input.ConsumeKey(button);
}

void SetAdScreenSource(std::function<AdScreen()> source) {
    Source() = std::move(source);
}

AdScreen CurrentAdScreen() {
    // Calling an empty std::function throws, so it is tested first. The source runs anew on each
    // call, so a caller that needs one consistent frame should keep the result.
    const auto& source = Source();
    return source ? source() : AdScreen{};
}

}  // namespace kestrel::frontend
