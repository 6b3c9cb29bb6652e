#pragma once
/// The rich-text tags labels may carry: <b>, <i>, <size=N> and <color=#RRGGBB[AA]> or a colour
/// name. The tags are taken out of the text; colours are kept as spans of the plain text and
/// drawn. Bold, italic and size tags only come out: a label is drawn in one face and size
/// (its own FontStyle and fontSize). Anything that is not a well-formed known tag stays as it
/// was typed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace kestrel::frontend {

struct ColorSpan {
    std::size_t begin = 0;  ///< byte range of the plain text
    std::size_t end = 0;
    Color color;
};

struct RichText {
    std::string plain;
    std::vector<ColorSpan> colors;

    /// The colour of the character at `offset` of the plain text, if a span sets one.
    std::optional<Color> ColorAt(std::size_t offset) const;
};

RichText ParseRichText(std::string_view text);

}  // namespace kestrel::frontend
