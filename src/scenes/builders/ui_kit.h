#pragma once
/// The game's look for UI, and the small helpers every scene builder lays its UI out with.
///
/// Layout is authored for the canvas reference of 1280 × 720 units. Elements are placed by an
/// anchor point of their parent, a size and an offset of their centre from that point (the
/// pivot is the centre unless said otherwise). Buttons are a rounded image tinted by the
/// button, with a bold label; translatable labels carry a LanguageLabel filled from a
/// LabelTexts row, so they show the stored language.

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/localization/MenuStrings.h"

class LanguageLabel;

namespace kestrel::scenes::ui {

// ---- Colours -------------------------------------------------------------------------------

namespace colors {
// Dialogue panels are opaque and their dimmer dark enough that nothing behind reads through.
inline const Color kPanel{0.08f, 0.11f, 0.17f, 1.0f};
inline const Color kPanelLight{0.15f, 0.20f, 0.29f, 0.96f};
inline const Color kCard{0.20f, 0.26f, 0.36f, 1.0f};
inline const Color kDim{0.0f, 0.0f, 0.0f, 0.78f};
inline const Color kAccent{1.0f, 0.76f, 0.11f, 1.0f};
inline const Color kPrimary{0.17f, 0.62f, 0.31f, 1.0f};
inline const Color kNeutral{0.24f, 0.33f, 0.47f, 1.0f};
inline const Color kDanger{0.80f, 0.24f, 0.20f, 1.0f};
inline const Color kInfo{0.16f, 0.45f, 0.78f, 1.0f};
inline const Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color kTextDim{0.76f, 0.81f, 0.89f, 1.0f};
inline const Color kTextDark{0.10f, 0.11f, 0.14f, 1.0f};
inline const Color kStarOn{1.0f, 0.80f, 0.12f, 1.0f};
inline const Color kStarOff{0.30f, 0.34f, 0.42f, 1.0f};
}  // namespace colors

// ---- Sprites ---------------------------------------------------------------------------------

/// Registers the generated textures the sprites below use (once per run; cheap to repeat).
void RegisterTextures();

Sprite PanelSprite();
Sprite ButtonSprite();
Sprite CircleSprite();
/// The scheme and quality choosers' chosen / not-chosen looks: a bright yellow and a dark
/// rounded tile drawn by their own textures (the image colour stays white), for images of type
/// Sliced.
Sprite ChosenSprite();
Sprite NotChosenSprite();
/// A five-pointed star (tinted by the image colour).
Sprite StarSprite();
/// A rounded outline (tinted by the image colour), for images of type Sliced: a selection
/// frame that leaves what it frames visible.
Sprite FrameSprite();
/// The two promoted games' pictures of the cross-promotion button.
Sprite PromoSpriteA();
Sprite PromoSpriteB();
/// An image showing a chooser tile.
Image* AddTileImage(GameObject* go, Sprite sprite);

// ---- Anchors ---------------------------------------------------------------------------------

namespace anchor {
inline constexpr Vector2 kCenter{0.5f, 0.5f};
inline constexpr Vector2 kTop{0.5f, 1.0f};
inline constexpr Vector2 kBottom{0.5f, 0.0f};
inline constexpr Vector2 kLeft{0.0f, 0.5f};
inline constexpr Vector2 kRight{1.0f, 0.5f};
inline constexpr Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr Vector2 kTopRight{1.0f, 1.0f};
inline constexpr Vector2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vector2 kBottomRight{1.0f, 0.0f};
}  // namespace anchor

// ---- Building --------------------------------------------------------------------------------

/// A screen-space canvas scaled from 1280 × 720 so that all of it fits on any screen (expand);
/// higher sorting orders draw on top.
GameObject* MakeCanvas(World& world, std::string name, int sortingOrder = 0);

/// A UI object under `parent` whose centre sits `position` from the anchor point `at`.
GameObject* Element(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                    Vector2 position = Vector2::zero());
/// A UI object filling its parent.
GameObject* Stretched(World& world, std::string name, GameObject* parent);

Image* AddImage(GameObject* go, Color color, Sprite sprite = {});
/// A text in the game's font; bold for headings and buttons.
Text* AddText(GameObject* go, std::string_view text, int fontSize, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
/// Makes `text` translatable: a LanguageLabel with the seven strings of `texts` (the English
/// one shown until the label applies the stored language on its first frame).
LanguageLabel* Localize(Text* text, const LabelTexts& texts);
/// The menu's label of `key` (MenuStrings); an unknown key is logged there and shows the key.
LabelTexts MenuLabel(std::string_view key);
/// The row with every "{n}" replaced by `n`. The strings live as long as the scene's labels
/// (they are copied into the labels).
struct OwnedLabelTexts {
    std::string english, chinese, german, spanish, french, hindi, japanese;
    LabelTexts view() const;
};
OwnedLabelTexts WithNumber(const LabelTexts& texts, int n);

/// A rounded panel.
GameObject* Panel(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                  Vector2 position = Vector2::zero(), Color color = colors::kPanel);
/// A full-screen dimmer that also catches the pointer, so nothing beneath reacts.
GameObject* Blocker(World& world, std::string name, GameObject* parent, Color color = colors::kDim);

/// A translatable text element.
Text* Label(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
            Vector2 position, const LabelTexts& texts, int fontSize, Color color = colors::kText,
            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
/// A plain (not translated) text element: numbers, names.
Text* PlainLabel(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                 Vector2 position, std::string_view text, int fontSize, Color color = colors::kText,
                 TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);

/// A rounded button tinted by its state, with a bold translatable label filling it.
Button* MakeButton(World& world, std::string name, GameObject* parent, Vector2 at, Vector2 size,
                   Vector2 position, const LabelTexts& label, Color color = colors::kNeutral,
                   int fontSize = 28);
/// The same with a plain label (a number, a symbol such as "<" or "II").
Button* MakePlainButton(World& world, std::string name, GameObject* parent, Vector2 at,
                        Vector2 size, Vector2 position, std::string_view label,
                        Color color = colors::kNeutral, int fontSize = 28,
                        Sprite sprite = ButtonSprite());

// ---- Wiring ----------------------------------------------------------------------------------

/// Appends a persistent click call of `method` on `target`.
void OnClick(Button* button, Object* target, std::string method);
void OnClickInt(Button* button, Object* target, std::string method, int value);
/// Appends a click that shows or hides `panel`.
void OnClickShow(Button* button, GameObject* panel, bool shown);

}  // namespace kestrel::scenes::ui
