#include "scenes/builders/ui_kit.h"

#include <utility>

#include "engine/ui/canvas.h"
#include "game/localization/LanguageLabel.h"

namespace kestrel::scenes::ui {

Sprite PanelSprite() {
    return Sprite::RoundedRect("ui_panel", 18.0f);
}
Sprite ButtonSprite() {
    return Sprite::RoundedRect("ui_button", 14.0f);
}
Sprite CircleSprite() {
    return Sprite::Circle("ui_circle");
}
Sprite ChosenSprite() {
    return Sprite::RoundedRect("ui_chosen", 14.0f);
}
Sprite NotChosenSprite() {
    return Sprite::RoundedRect("ui_not_chosen", 14.0f);
}

GameObject* MakeCanvas(World& world, std::string name, int sortingOrder) {
    GameObject* go = world.CreateGameObject(std::move(name));
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return go;
}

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
    t->raycastTarget = false;
    // Long translations shrink to fit instead of running out of their box.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = fontSize;
    t->resizeTextMinSize = fontSize * 6 / 10;
    return t;
}

LanguageLabel* Localize(Text* text, const LabelTexts& texts) {
    auto* label = text->gameObject()->AddComponent<LanguageLabel>();
    MenuStrings::Fill(*label, texts);
    text->text = std::string(texts.english);
    return label;
}

LabelTexts MenuLabel(std::string_view key) {
    if (const LabelTexts* t = MenuStrings::Find(key))
        return *t;
    return LabelTexts{"?", "?", "?", "?", "?", "?", "?"};
}

LabelTexts OwnedLabelTexts::view() const {
    return LabelTexts{english, chinese, german, spanish, french, hindi, japanese};
}

namespace {
std::string ReplaceNumber(std::string_view text, int n) {
    std::string out(text);
    const std::string number = std::to_string(n);
    for (std::size_t at = out.find("{n}"); at != std::string::npos; at = out.find("{n}", at)) {
        out.replace(at, 3, number);
        at += number.size();
    }
    return out;
}
}  // namespace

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
    button->targetGraphic = image;
    button->colors.pressedColor = Color(0.75f, 0.75f, 0.75f, 1.0f);
    button->colors.disabledColor = Color(0.55f, 0.55f, 0.55f, 0.6f);
    return button;
}

GameObject* ButtonLabelObject(World& world, GameObject* button) {
    GameObject* go = Stretched(world, "Label", button);
    auto* rt = go->GetComponent<RectTransform>();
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
    if (!label.empty())
        AddText(ButtonLabelObject(world, button->gameObject()), label, fontSize, colors::kText,
                TextAnchor::MiddleCenter, true);
    return button;
}

void OnClick(Button* button, Object* target, std::string method) {
    button->onClick.AddPersistentListener(PersistentCall(target, std::move(method)));
}

void OnClickInt(Button* button, Object* target, std::string method, int value) {
    button->onClick.AddPersistentListener(
        PersistentCall::WithInt(target, std::move(method), value));
}

void OnClickShow(Button* button, GameObject* panel, bool shown) {
    button->onClick.AddPersistentListener(PersistentCall::WithBool(panel, "SetActive", shown));
}

}  // namespace kestrel::scenes::ui
