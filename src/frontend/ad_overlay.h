#pragma once
/// The ad layer of the desktop window: the stand-in ad service's full-screen overlay
/// (interstitial or rewarded video) and its shown banners, laid out in screen pixels
/// (bottom-left origin, the UI's space) and drawn by the UI renderer over the UI and under the
/// activity indicator.
///
/// The layout is plain data, so it is tested without GL, and the host hit-tests the close
/// button with the very rectangle that is drawn. While the overlay is up it covers the whole
/// screen: the host hands the frame's pointer events to AdCloseButton instead of the UI.
///
/// The window learns what to draw from a source the app installs (the desktop host does, for
/// a session that shows ads in the window); without a source nothing is drawn.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/math/color.h"
#include "engine/render/geometry.h"
#include "frontend/text_shaper.h"
#include "services/ads/stand_in_ad_service.h"

namespace kestrel::frontend {

/// A banner on screen: where it is anchored and its size in pixels on this screen.
struct ShownBanner {
    AdPosition position = AdPosition::Bottom;
    int width = 0;
    int height = 0;
};

/// What the ad service shows this frame.
struct AdScreen {
    /// `visible` is false when no full-screen ad is up.
    AdOverlay overlay;
    /// Shown banners only, bottom first.
    std::vector<ShownBanner> banners;
};

/// One line (or a wrapped block) of text, centred vertically in its box.
struct AdLabel {
    std::string text;
    Rect box;
    float pixelSize = 16.0f;
    bool bold = false;
    Color color = Color::white();
    HorizontalAlign align = HorizontalAlign::Center;
};

inline constexpr std::string_view kInterstitialHeading = "Advertisement";
inline constexpr std::string_view kRewardedHeading =
    "Rewarded video \u2014 watch to the end to earn your reward";
inline constexpr std::string_view kBannerLabel = "Ad banner (placeholder)";

struct AdOverlayLayout {
    bool visible = false;
    /// The whole screen, covered by the backdrop.
    Rect screen;
    Color backdrop;
    /// The placeholder's "video" frame behind the heading and the title.
    Rect panel;
    Color panelColor;
    /// kInterstitialHeading or kRewardedHeading.
    AdLabel heading;
    /// The service's own title of the placeholder.
    AdLabel title;
    /// "Closes in 3 s", "Reward in 5 s".
    AdLabel countdown;
    Rect closeButton;
    Color closeColor;
    AdLabel closeLabel;
};

struct BannerStripLayout {
    Rect rect;
    Color color;
    AdLabel label;
};

struct AdLayerLayout {
    /// Drawn first, in order.
    std::vector<BannerStripLayout> banners;
    /// Drawn over the banners.
    AdOverlayLayout overlay;
};

/// "Closes in 3 s" for an interstitial, "Reward in 5 s" for a rewarded video; at 0 the video's
/// "Reward earned" (an interstitial has nothing left to say).
std::string AdCountdownText(const AdOverlay& overlay);

/// The overlay on a `width` × `height` screen; `visible` false (and nothing else set) when the
/// overlay is not up or the screen has no area. The close button sits in the top-right corner,
/// never smaller than a fingertip (48 px).
AdOverlayLayout LayoutAdOverlay(const AdOverlay& overlay, int width, int height);

/// A banner strip at its anchor, cut to the screen; nullopt for a banner without area.
std::optional<BannerStripLayout> LayoutBannerStrip(const ShownBanner& banner, int width,
                                                   int height);

/// Everything the ad service shows this frame.
AdLayerLayout LayoutAdLayer(const AdScreen& screen, int width, int height);

/// The close button's presses: a press that starts on the button and ends on it is a click
/// (as a UI button); a press that starts elsewhere, leaves it or is cancelled is not.
class AdCloseButton {
public:
    /// Feeds one pointer event; true when it completes a click.
    bool Feed(const InputState::PointerEvent& event, const Rect& button);
    /// Forgets the press in progress (the overlay went away).
    void Reset() { pressed_.reset(); }

private:
    std::optional<int> pressed_;
};

/// Escape or a controller's B, the close button for a player without a mouse: true when either
/// was pressed this frame. Both presses are consumed (InputState::ConsumeKey), so the game
/// under the ad does not see them: closing the ad with Escape does not also pause the game.
bool TakeAdCloseKey(InputState& input);

/// While a full-screen ad is up it covers the screen: this frame's mouse-button presses are the
/// ad's, consumed so that the game under it does not see them (its close button reads the
/// frame's pointer events, which stay).
void TakeMouseButtonsForAd(InputState& input);

/// What the window should draw now; an empty source (the default) draws no ads.
void SetAdScreenSource(std::function<AdScreen()> source);
/// The installed source's answer, or an empty screen.
AdScreen CurrentAdScreen();

}  // namespace kestrel::frontend
