/*
 * Holds the rules that the garage shops and the mission scripts share, so that both read a stored
 * value the same way. Colours pass through the engine's HTML colour functions, plate text through
 * a strict UTF-8 decoder, and upgrade levels through one step table from which the bar fills are
 * derived. The functions keep no state; cash is read and written through PlayerPrefManager.
 */
#include "game/garage/GarageStore.h"

#include <array>
#include <cstdint>

#include "game/menu/MyMenu.h"
#include "game/mission/PlayerPrefManager.h"

namespace GarageStore {

namespace {

// Levels 0 and 1 share the step 0.10; BarFill tells them apart by doubling only from level 1 on.
constexpr std::array<float, kChoices> kSteps{0.10f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f,
                                             0.35f, 0.40f, 0.42f, 0.44f, 0.46f, 0.48f};

/// Length of the UTF-8 sequence starting at `i` and its code point; 0 when the bytes there are
/// not a well-formed sequence.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    std::size_t n = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // The lead byte's high bits give the sequence length and its low bits start the code point. A
    // stray continuation byte matches no pattern and is refused.
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a text cut off in
    // mid-sequence.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes 0xE9.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Covers the C0 and C1 ranges, DEL, and the Unicode line and paragraph separators, which could
// break a plate's single line.
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

bool ParseStoredColor(std::string_view stored, kestrel::Color& out) {
    return kestrel::ColorUtility::TryParseHtmlString("#" + std::string(stored), out);
}

std::string PaintString(const kestrel::Color& c) {
    return kestrel::ColorUtility::ToHtmlStringRGBA(c);
}

std::string CleanPlateText(std::string_view text) {
    std::string out;
    int characters = 0;
    std::size_t i = 0;
    while (i < text.size() && characters < kPlateTextLimit) {
        char32_t cp = 0;
        const std::size_t n = DecodeUtf8(text, i, cp);
        if (n == 0) {
            // Moving on by one byte lets decoding resume at the next valid character: in E2 82 41
            // the first two bytes are dropped and "A" is kept.
            ++i;  // not UTF-8: dropped
            continue;
        }
        // Dropped characters do not count towards the limit, so they never shorten the visible
        // text.
        if (!IsControl(cp)) {
            out.append(text.substr(i, n));
            ++characters;
        }
        i += n;
    }
    return out;
}

float StepValue(int level) {
    return IsChoice(level) ? kSteps[static_cast<std::size_t>(level)] : kSteps[0];
}

// Level 0 fills 0.10, level 1 0.20 and level 11 0.96. CompareFill differs only at level 0 and for
// levels outside the table, where it gives 0.20.
float BarFill(int level) {
    return IsChoice(level) && level > 0 ? 2.0f * StepValue(level) : StepValue(0);
}

float CompareFill(int level) {
    return 2.0f * StepValue(level);
}

int UpgradePrice(int level) {
    // Level 3 costs 1500; level 0 and levels outside the table cost nothing.
    return IsChoice(level) ? 500 * level : 0;
}

void Pay(int price) {
    PlayerPrefManager::SetRemCash(PlayerPrefManager::GetCash() - price);
}

void ShowCash(const kestrel::Ref<kestrel::Text>& text) {
    if (text)
        text->text = std::to_string(PlayerPrefManager::GetCash());
}

int TruckOnDisplay(const kestrel::Ref<MyMenu>& browser) {
    return browser ? browser->truckCounter : -1;
}

}  // namespace GarageStore
