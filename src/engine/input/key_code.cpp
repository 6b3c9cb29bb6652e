/*
 * Translates key codes to their text names and back through one table whose index is the numeric
 * key code. Both directions read that table, so a name written by one is read back by the other,
 * in either letter case.
 */
#include "engine/input/key_code.h"

#include <array>
#include <cctype>

namespace kestrel {

namespace {
// Order must match the KeyCode enumerators: "Tab" at index 2 names the code with value 2. A
// surplus entry fails to compile, but a swapped or missing one does not.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",
    "Backspace",
    "Tab",
    "Return",
    "Escape",
    "Space",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "RightArrow",
    "LeftArrow",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "Comma",
    "Period",
    "Minus",
    "Equals",
    "Slash",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadEnter",
    "Mouse0",
    "Mouse1",
    "Mouse2",
    "JoystickButton0",
    "JoystickButton1",
    "JoystickButton2",
    "JoystickButton3",
    "JoystickButton4",
    "JoystickButton5",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Stops "F1" from matching "F10" and keeps b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative char values, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    // Count and out-of-range values, negative ones included after wrapping to a huge index, give
    // "None".
    return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // "none" matches index 0 and returns that key, not nullopt.
        if (EqualsIgnoreCase(kNames[i], name))
            return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace kestrel
