#pragma once
/// InputField: a single-line text entry. A click focuses it; while focused, typed text goes
/// in at the caret (UiInput::TypeText or the methods below). characterLimit counts characters
/// (Unicode code points), never bytes, so a limit never splits a character.

#include <string>
#include <string_view>

#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace kestrel {

enum class InputContentType : int {
    Standard,
    /// Digits, with an optional leading minus sign.
    IntegerNumber,
    /// Letters and digits (ASCII).
    Alphanumeric,
};

class InputField final : public Selectable, public IPointerClickHandler {
    KESTREL_COMPONENT(InputField)
public:
    InputField() = default;
    InputField(const InputField&) = default;

    /// The Text that shows the content and the placeholder shown while empty (optional).
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    /// Every change of the text, typed or set from code.
    Event<std::string> onValueChanged;
    /// When editing ends (Return, focus lost).
    Event<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    /// Cut to the character limit; notifies onValueChanged when it changed.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    /// 0 = no limit. Lowering it cuts the current text (notifying).
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    /// Caret position in characters, 0..length.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    /// Text length in characters.
    int length() const;

    bool isFocused() const { return focused_; }
    /// Focuses it (when interactable); the caret goes to the end.
    void ActivateInputField();
    /// Ends editing: onEndEdit when it was focused.
    void DeactivateInputField();

    /// Typing while focused: inserts UTF-8 text at the caret up to the limit (characters the
    /// content type refuses are dropped), Backspace/Delete remove one character, Return ends
    /// editing. Each gives true when the text changed.
    bool TypeText(std::string_view utf8);
    bool Backspace();
    bool DeleteForward();
    void Submit();
    void MoveCaret(int by);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEngineDisable() override;
    void Reflect(Reflector& r) override;

private:
    void Apply(std::string text, bool notify);
    void SyncText();

    std::string text_;
    int characterLimit_ = 0;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace kestrel
