/*
 * Builds the menus' UI objects in layers: pixel functions draw the tile, star, frame and promo
 * textures, sprite makers wrap them by texture name, and element makers put images, texts and
 * buttons on game objects under a canvas. RegisterTextures supplies the texture names that the
 * tile, star, frame and promo sprites refer to. Larger pieces go through the small ones: a button
 * is an Element with an Image, a Button and a stretched child holding its Text. Localize attaches
 * the translations to a Text, and the OnClick functions wire a button to a method by its name.
 */
#include "scenes/builders/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "game/localization/LanguageLabel.h"

namespace kestrel::scenes::ui {

namespace {

// The sliced border must be wider than the corner radius, so that the round corners lie whole in
// the unstretched parts. With 22 on each side of 64, a strip of 20 pixels is left to stretch.
constexpr int kTileSize = 64;
constexpr float kTileRadius = 16.0f;
constexpr float kTileBorder = 22.0f;

/// Coverage of a pixel by a rounded rectangle inset by `inset` pixels (soft one-pixel edge).
float RoundedCoverage(int x, int y, int w, int h, float radius, float inset) {
    // Measured from the pixel's centre, hence the half.
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float left = inset, right = static_cast<float>(w) - inset;
    const float bottom = inset, top = static_cast<float>(h) - inset;
    // The radius shrinks with the inset, which keeps the corner arcs concentric: left + r stays
    // equal to `radius` while the inset is no larger than it. An inset of 4 on radius 16 gives an
    // arc of 12 around the same centre at 16.
    const float r = std::max(radius - inset, 0.0f);
    // The nearest point of the core rectangle that joins the four arc centres. The clamp needs the
    // low bound not above the high one, so the width and height must be at least twice the radius.
    const float cx = std::clamp(px, left + r, right - r);
    const float cy = std::clamp(py, bottom + r, top - r);
    // Signed distance to the outline, negative inside. For radius 16 without inset, pixel (4, 4)
    // lies 11.5 from the arc centre on both axes, so d is about 16.26 - 16 = 0.26 and the coverage
    // about 0.24; pixel (0, 0) gives 0.
    const float d = std::hypot(px - cx, py - cy) - r;
    const bool inside = px >= left && px <= right && py >= bottom && py <= top;
    if (!inside)
        return 0.0f;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Draws a filled tile with a border four pixels wide. The inner coverage blends from border to
// fill colour and the outer coverage alone sets the alpha, so the alpha of the two colours passed
// in is ignored.
Color32 Tile(int x, int y, int w, int h, Color32 border, Color32 fill) {
    const float outer = RoundedCoverage(x, y, w, h, kTileRadius, 0.0f);
    const float inner = RoundedCoverage(x, y, w, h, kTileRadius, 4.0f);
    auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a * (1.0f - inner) + b * inner));
    };
    return Color32(mix(border.r, fill.r), mix(border.g, fill.g), mix(border.b, fill.b),
                   static_cast<std::uint8_t>(std::lround(255.0f * outer)));
}

/// Coverage of a pixel by a five-pointed star filling the square (a ten-cornered polygon,
/// tips up; 4 × 4 samples per pixel for a smooth edge).
Color32 Star(int x, int y, int w, int h) {
    // The centre sits a little below the middle in y. In a 128 pixel square the first tip reaches
    // 60.16 + 62.72 = 122.88, still inside the texture.
    const float cx = w * 0.5f, cy = h * 0.47f;
    const float outer = std::min(w, h) * 0.49f, inner = outer * 0.42f;
    float px[10], py[10];
    for (int k = 0; k < 10; ++k) {
        // Corners come every 36 degrees, starting straight towards larger y; even ones are tips
        // and odd ones the notches between them.
        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 5.0f;
        const float r = k % 2 == 0 ? outer : inner;
        px[k] = cx + r * std::sin(a);
        py[k] = cy + r * std::cos(a);
    }
    int covered = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const float qx = x + (sx + 0.5f) / 4.0f, qy = y + (sy + 0.5f) / 4.0f;
            bool inside = false;
            // Even-odd test: counts the edges crossed by a ray going from the sample towards
            // larger x, an odd count meaning inside. j trails i by one corner, starting at the
            // last to close the outline. The first condition also rules out level edges, so the
            // division below it never has a zero divisor.
            for (int i = 0, j = 9; i < 10; j = i++) {
                if ((py[i] > qy) != (py[j] > qy) &&
                    qx < (px[j] - px[i]) * (qy - py[i]) / (py[j] - py[i]) + px[i])
                    inside = !inside;
            }
            covered += inside ? 1 : 0;
        }
    }
    // Covered runs from 0 to 16, so a half covered pixel gets 8 * 255 / 16 = 127 and a full one
    // 255. Multiplying first keeps the integer division from dropping the fraction.
    return Color32(255, 255, 255, static_cast<std::uint8_t>(covered * 255 / 16));
}

}  // namespace

void RegisterTextures() {
    // One name stands for the whole set, which makes repeated calls harmless. It is also the first
    // one registered below, so the others must not be registered under a separate condition.
    if (TextureLibrary::Has("ui_chosen_tex"))
        return;
    TextureLibrary::RegisterGenerator(
        "ui_chosen_tex", kTileSize, kTileSize,
        [](int x, int y, int w, int h) {
            return Tile(x, y, w, h, Color32(255, 236, 190, 255), Color32(236, 142, 22, 255));
        },
        TextureWrap::Clamp);
    TextureLibrary::RegisterGenerator(
        "ui_not_chosen_tex", kTileSize, kTileSize,
        [](int x, int y, int w, int h) {
            return Tile(x, y, w, h, Color32(92, 108, 134, 255), Color32(42, 54, 75, 255));
        },
        TextureWrap::Clamp);
    TextureLibrary::RegisterGenerator("ui_star_tex", 128, 128, Star, TextureWrap::Clamp);
    TextureLibrary::RegisterGenerator(
        "ui_frame_tex", kTileSize, kTileSize,
        [](int x, int y, int w, int h) {
            // A hollow ring six pixels wide: the inner shape is taken out of the outer one. The
            // inner coverage is never larger than the outer, so the difference cannot go negative
            // before the cast to a byte.
            const float outer = RoundedCoverage(x, y, w, h, kTileRadius, 0.0f);
            const float inner = RoundedCoverage(x, y, w, h, kTileRadius, 6.0f);
            return Color32(255, 255, 255,
                           static_cast<std::uint8_t>(std::lround(255.0f * (outer - inner))));
        },
        TextureWrap::Clamp);
    // The promoted games: a forklift yard (orange, stripes) and a tractor field (green, rows).
    TextureLibrary::RegisterGenerator(
        "ui_promo_a_tex", 96, 96,
        [](int x, int y, int w, int h) {
            const float a = RoundedCoverage(x, y, w, h, 18.0f, 0.0f);
            // Pixels with the same x + y share a colour, which makes the stripes diagonal: sums 0
            // to 11 are orange, 12 to 23 dark, and so on.
            const bool stripe = ((x + y) / 12) % 2 == 0;
            return stripe ? Color32(250, 150, 30, static_cast<std::uint8_t>(255 * a))
                          : Color32(40, 40, 46, static_cast<std::uint8_t>(255 * a));
        },
        TextureWrap::Clamp);
    TextureLibrary::RegisterGenerator(
        "ui_promo_b_tex", 96, 96,
        [](int x, int y, int w, int h) {
            const float a = RoundedCoverage(x, y, w, h, 18.0f, 0.0f);
            const bool row = (y / 10) % 2 == 0;
            return row ? Color32(70, 170, 60, static_cast<std::uint8_t>(255 * a))
                       : Color32(150, 110, 60, static_cast<std::uint8_t>(255 * a));
        },
        TextureWrap::Clamp);
}

// The panel, button and circle shapes come from Sprite's own makers and do not depend on
// RegisterTextures.
Sprite PanelSprite() {
    return Sprite::RoundedRect("ui_panel", 18.0f);
}
Sprite ButtonSprite() {
    return Sprite::RoundedRect("ui_button", 14.0f);
}
Sprite CircleSprite() {
    return Sprite::Circle("ui_circle");
}
namespace {
// Gives the sprite the border for nine-part slicing. It takes effect on an image of the Sliced
// type, which AddTileImage sets.
Sprite TileSprite(std::string name, std::string texture) {
    Sprite s = Sprite::FromTexture(std::move(name), std::move(texture));
    s.border = Vector4(kTileBorder, kTileBorder, kTileBorder, kTileBorder);
    return s;
}
}  // namespace

Sprite ChosenSprite() {
    return TileSprite("ui_chosen", "ui_chosen_tex");
}
Sprite NotChosenSprite() {
    return TileSprite("ui_not_chosen", "ui_not_chosen_tex");
}
// Has no slice border, unlike the tiles: a star has no straight middle part that could be
// stretched.
Sprite StarSprite() {
    return Sprite::FromTexture("ui_star", "ui_star_tex");
}

Sprite FrameSprite() {
    return TileSprite("ui_frame", "ui_frame_tex");
}
Sprite PromoSpriteA() {
    return Sprite::FromTexture("promo_game_a", "ui_promo_a_tex");
}
Sprite PromoSpriteB() {
    return Sprite::FromTexture("promo_game_b", "ui_promo_b_tex");
}

Image* AddTileImage(GameObject* go, Sprite sprite) {
    Image* image = AddImage(go, Color::white(), std::move(sprite));
    image->type = ImageType::Sliced;
    return image;
}

GameObject* MakeCanvas(World& world, std::string name, int sortingOrder) {
    GameObject* go = world.CreateGameObject(std::move(name));
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // The layout of 1280 x 720 fits whole on every screen: 4:3 gets more room above and below,
    // a phone's 20:9 more at the sides.
    canvas->expand = true;
    return go;
}

// `at` is the anchor point in the parent and `position` the offset from it, with the pivot in the
// element's middle. A null parent is accepted and passed on as a null transform.
GameObject* Element(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                    Vector2 position) {
    GameObject* go =
        world.CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorPoint(at, size, position);
    rt->pivot = {0.5f, 0.5f};
    return go;
}

GameObject* Stretched(World& world, std::string name, GameObject* parent) {
    GameObject* go =
        world.CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    go->AddComponent<RectTransform>()->StretchToParent();
    return go;
}

Image* AddImage(GameObject* go, Color color, Sprite sprite) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

Text* AddText(GameObject* go, std::string_view text, int fontSize, Color color,
              TextAnchor alignment, bool bold) {
    auto* t = go->AddComponent<Text>();
    t->text = std::string(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    // Text takes no pointer hits, so a click on a button's label reaches the button's image behind
    // it.
    t->raycastTarget = false;
    // Long translations shrink to fit instead of running out of their box.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = fontSize;
    // The smallest size is 60 percent of the wanted one, rounded down: 24 gives 144 / 10 = 14.
    // Written as 6 / 10 * fontSize it would be zero.
    t->resizeTextMinSize = fontSize * 6 / 10;
    return t;
}

// Puts the label component on the Text's own object and shows English as the starting text. Each
// call adds another LanguageLabel, so call it once per Text.
LanguageLabel* Localize(Text* text, const LabelTexts& texts) {
    auto* label = text->gameObject()->AddComponent<LanguageLabel>();
    MenuStrings::Fill(*label, texts);
    text->text = std::string(texts.english);
    return label;
}

// An unknown key gives a question mark in all seven languages, so a missing entry shows on screen
// instead of stopping the menu.
LabelTexts MenuLabel(std::string_view key) {
    if (const LabelTexts* t = MenuStrings::Find(key))
        return *t;
    return LabelTexts{"?", "?", "?", "?", "?", "?", "?"};
}

LabelTexts OwnedLabelTexts::view() const {
    // Filled by position, so the order must match the fields of LabelTexts; two swapped languages
    // would still compile.
    return LabelTexts{english, chinese, german, spanish, french, hindi, japanese};
}

namespace {
std::string ReplaceNumber(std::string_view text, int n) {
    std::string out(text);
    const std::string number = std::to_string(n);
    // Replaces every {n}, whose length is the 3 below, and searches on after the inserted digits.
    // "{n} / {n}" with 12 becomes "12 / 12"; a text without the mark comes back unchanged.
    for (std::size_t at = out.find("{n}"); at != std::string::npos; at = out.find("{n}", at)) {
        out.replace(at, 3, number);
        at += number.size();
    }
    return out;
}
}  // namespace

// Returns owned strings, because the filled-in texts are made here and exist nowhere else.
OwnedLabelTexts WithNumber(const LabelTexts& texts, int n) {
    return OwnedLabelTexts{ReplaceNumber(texts.english, n), ReplaceNumber(texts.chinese, n),
                           ReplaceNumber(texts.german, n),  ReplaceNumber(texts.spanish, n),
                           ReplaceNumber(texts.french, n),  ReplaceNumber(texts.hindi, n),
                           ReplaceNumber(texts.japanese, n)};
}

GameObject* Panel(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                  Vector2 position, Color color) {
    GameObject* go = Element(world, std::move(name), parent, at, size, position);
    AddImage(go, color, PanelSprite());
    return go;
}

// Fills its whole parent instead of taking an anchor and size, and leaves the sprite to the
// default argument of AddImage.
GameObject* Blocker(World& world, std::string name, GameObject* parent, Color color) {
    GameObject* go = Stretched(world, std::move(name), parent);
    AddImage(go, color);
    return go;
}

Text* Label(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
            Vector2 position, const LabelTexts& texts, int fontSize, Color color,
            TextAnchor alignment, bool bold) {
    GameObject* go = Element(world, std::move(name), parent, at, size, position);
    Text* text = AddText(go, texts.english, fontSize, color, alignment, bold);
    Localize(text, texts);
    return text;
}

// Gets no LanguageLabel, so the text stays as given until other code sets it; use it for text that
// is not translated.
Text* PlainLabel(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                 Vector2 position, std::string_view text, int fontSize, Color color,
                 TextAnchor alignment, bool bold) {
    GameObject* go = Element(world, std::move(name), parent, at, size, position);
    return AddText(go, text, fontSize, color, alignment, bold);
}

namespace {
Button* ButtonBase(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                   Vector2 position, Color color, Sprite sprite) {
    GameObject* go = Element(world, std::move(name), parent, at, size, position);
    Image* image = AddImage(go, color, std::move(sprite));
    auto* button = go->AddComponent<Button>();
    // The pressed and disabled colours act on this background image; the label is a separate child
    // with its own colour.
    button->targetGraphic = image;
    button->colors.pressedColor = Color(0.75f, 0.75f, 0.75f, 1.0f);
    button->colors.disabledColor = Color(0.55f, 0.55f, 0.55f, 0.6f);
    return button;
}

GameObject* ButtonLabelObject(World& world, GameObject* button) {
    GameObject* go = Stretched(world, "Label", button);
    auto* rt = go->GetComponent<RectTransform>();
    // Moves both corners inwards as padding: on a button of 200 x 60 the text gets 180 x 52.
    rt->SetOffsetMin({10.0f, 4.0f});
    rt->SetOffsetMax({-10.0f, -4.0f});
    return go;
}
}  // namespace

Button* MakeButton(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                   Vector2 position, const LabelTexts& label, Color color, int fontSize) {
    Button* button =
        ButtonBase(world, std::move(name), parent, at, size, position, color, ButtonSprite());
    Text* text = AddText(ButtonLabelObject(world, button->gameObject()), label.english, fontSize,
                         colors::kText, TextAnchor::MiddleCenter, true);
    Localize(text, label);
    return button;
}

Button* MakePlainButton(World& world, std::string name, GameObject* parent, Vector2 at,
                        Vector2 size, Vector2 position, std::string_view label, Color color,
                        int fontSize, Sprite sprite) {
    Button* button =
        ButtonBase(world, std::move(name), parent, at, size, position, color, std::move(sprite));
    // An empty label creates no child at all, so code that looks for "Label" under such a button
    // finds nothing.
    if (!label.empty())
        AddText(ButtonLabelObject(world, button->gameObject()), label, fontSize, colors::kText,
                TextAnchor::MiddleCenter, true);
    return button;
}

// The method is found by name, so renaming it in the target's class also means changing the string
// here; the compiler does not connect the two. Each call adds a listener beside the existing ones.
void OnClick(Button* button, Object* target, std::string method) {
    button->onClick.AddPersistentListener(PersistentCall(target, std::move(method)));
}

// The value is fixed when the button is wired, so one method can serve a row of buttons that each
// pass their own number.
void OnClickInt(Button* button, Object* target, std::string method, int value) {
    button->onClick.AddPersistentListener(
        PersistentCall::WithInt(target, std::move(method), value));
}

// Sets a fixed state rather than toggling: opening and closing a panel takes two wirings, one with
// true and one with false.
void OnClickShow(Button* button, GameObject* panel, bool shown) {
    button->onClick.AddPersistentListener(PersistentCall::WithBool(panel, "SetActive", shown));
}

}  // namespace kestrel::scenes::ui
