/*
 * Searches a table from the front and returns the first entry with the key, or one shared
 * placeholder once the unknown key has been reported.
 */
#include "scenes/builders/label_table.h"

namespace kestrel::scenes {

namespace {

constexpr LabelTexts kMissing{"?", "?", "?", "?", "?", "?", "?"};

}  // namespace

const LabelTexts& LookupLabel(std::span<const MenuLabel> table, std::string_view key,
                              void (*onMissing)(std::string_view key)) {
    for (const MenuLabel& label : table) {
        if (label.key == key)
            return label.texts;
    }
    onMissing(key);
    return kMissing;
}

}  // namespace kestrel::scenes
