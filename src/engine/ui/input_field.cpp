/*
 * Holds the text, caret and typing state of an editable field. Edits work on a list of whole
 * characters, so the caret and the limit count code points, not bytes. Text changes made by the
 * setters and the editing keys end in Apply, which enforces the limit, updates the visible label
 * and placeholder, and then notifies. Typing needs ActivateInputField first; focus is held both in
 * focused_ and in UiInput, and the two are changed together here.
 */
#include "engine/ui/input_field.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <vector>

#include "engine/ui/event_system.h"

namespace kestrel {

namespace {

// UTF-8 is split into characters by hand here: the text only needs to be cut at code point
// boundaries, which the standard library has no portable call for and which needs no tables.
// Malformed bytes count as one character each, so nothing is ever dropped or read past.
std::vector<std::string> SplitCharacters(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes are expected.
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
        if (i + len > s.size())
            len = 1;
        // Each following byte must have the form 10xxxxxx. For C3 41 the check fails, so C3 stands
        // alone and 41 is read next as its own character.
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        out.emplace_back(s.substr(i, len));
        i += len;
    }
    return out;
}

std::string Join(const std::vector<std::string>& chars) {
    std::string out;
    for (const std::string& c : chars)
        out += c;
    return out;
}

bool IsDigit(const std::string& c) {
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}
bool IsAsciiAlnum(const std::string& c) {
    if (c.size() != 1)
        return false;
    const char ch = c[0];
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsControl(const std::string& c) {
    return c.size() == 1 && (static_cast<unsigned char>(c[0]) < 0x20 || c[0] == 0x7F);
}

}  // namespace

int InputField::length() const {
    return static_cast<int>(SplitCharacters(text_).size());
}

void InputField::Apply(std::string text, bool notify) {
    std::vector<std::string> chars = SplitCharacters(text);
    if (characterLimit_ > 0 && static_cast<int>(chars.size()) > characterLimit_) {
        chars.resize(static_cast<std::size_t>(characterLimit_));
        text = Join(chars);
    }
    // A shorter text may leave the caret past its end, so it is pulled back before listeners can
    // see it.
    caret_ = std::clamp(caret_, 0, static_cast<int>(chars.size()));
    // Compared after the cut: with limit 3 and text "abc", setting "abcdef" changes nothing and
    // does not notify.
    const bool changed = text != text_;
    text_ = std::move(text);
    // The label and placeholder are brought up to date before the listeners run.
    SyncText();
    if (changed && notify)
        onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) {
    Apply(std::string(text), true);
}
void InputField::SetTextWithoutNotify(std::string_view text) {
    Apply(std::string(text), false);
}

void InputField::SetCharacterLimit(int limit) {
    // Zero means no limit, and negative values become zero. Applying the current text again cuts
    // it at once if it is now too long.
    characterLimit_ = std::max(0, limit);
    Apply(text_, true);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, length());
}

void InputField::SyncText() {
    if (Text* t = textComponent.get())
        t->text = text_;
    if (Graphic* p = placeholder.get())
        p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable())
        return;
    // The caret jumps to the end only when typing starts; activating a field that is already
    // focused keeps its place.
    if (!focused_) {
        focused_ = true;
        caret_ = length();
    }
    if (UiInput::focusedField() != this)
        UiInput::SetFocusedField(this);
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    // Cleared before any outside call, so a nested call to this method returns at once and
    // onEndEdit runs once per activation.
    focused_ = false;
    if (UiInput::focusedField() == this)
        UiInput::SetFocusedField(nullptr);
    onEndEdit.Invoke(text_);
}

bool InputField::TypeText(std::string_view utf8) {
    if (!focused_ || !IsInteractable())
        return false;
    std::vector<std::string> chars = SplitCharacters(text_);
    int caret = std::clamp(caret_, 0, static_cast<int>(chars.size()));
    bool changed = false;
    for (const std::string& c : SplitCharacters(utf8)) {
        if (c == "\n" || c == "\r") {
            Submit();
            break;
        }
        if (IsControl(c))
            continue;
        if (characterLimit_ > 0 && static_cast<int>(chars.size()) >= characterLimit_)
            break;
        // A minus is accepted only at the very start and only if none is there yet: "12" with the
        // caret at 0 can become "-12", but not "--12".
        if (contentType == InputContentType::IntegerNumber &&
            !(IsDigit(c) || (c == "-" && caret == 0 && (chars.empty() || chars.front() != "-")))) {
            continue;
        }
        if (contentType == InputContentType::Alphanumeric && !IsAsciiAlnum(c))
            continue;
        chars.insert(chars.begin() + caret, c);
        ++caret;
        changed = true;
    }
    if (!changed)
        return false;
    // Set before Apply, which clamps it and may run listeners that read it.
    caret_ = caret;
    Apply(Join(chars), true);
    return true;
}

bool InputField::Backspace() {
    if (!focused_ || !IsInteractable() || caret_ <= 0)
        return false;
    std::vector<std::string> chars = SplitCharacters(text_);
    // The character before the caret goes: in "abc" with the caret at 3, index 2 is erased and the
    // caret becomes 2.
    const int at = std::min(caret_, static_cast<int>(chars.size())) - 1;
    if (at < 0)
        return false;
    chars.erase(chars.begin() + at);
    caret_ = at;
    Apply(Join(chars), true);
    return true;
}

bool InputField::DeleteForward() {
    if (!focused_ || !IsInteractable())
        return false;
    std::vector<std::string> chars = SplitCharacters(text_);
    if (caret_ >= static_cast<int>(chars.size()))
        return false;
    // The caret stays put, as the following characters move up to it.
    chars.erase(chars.begin() + caret_);
    Apply(Join(chars), true);
    return true;
}

void InputField::Submit() {
    DeactivateInputField();
}

void InputField::MoveCaret(int by) {
    // Steps beyond either end stop there, because SetCaretPosition clamps.
    SetCaretPosition(caret_ + by);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left)
        ActivateInputField();
}

void InputField::OnEngineDisable() {
    Selectable::OnEngineDisable();
    // A field disabled while being typed in gives up the keyboard and still reports its text
    // through onEndEdit.
    DeactivateInputField();
}

void InputField::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.field("text", text_);
    r.field("characterLimit", characterLimit_);
    KESTREL_FIELD(contentType);
    KESTREL_FIELD(textComponent);
    KESTREL_FIELD(placeholder);
    onValueChanged.ReflectTargets(r, "onValueChanged");
    onEndEdit.ReflectTargets(r, "onEndEdit");
}

}  // namespace kestrel
