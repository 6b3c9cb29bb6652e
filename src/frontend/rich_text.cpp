/*
 * Splits tagged label text into plain text and colour spans in one pass from left to right.
 * ParseRichText copies characters, swallows the tags it knows and notes where colours begin and
 * end as byte offsets of the output; ColorAt then looks an offset up in those spans.
 */
#include "frontend/rich_text.h"

#include <cctype>

namespace kestrel::frontend {

namespace {

// Takes one matching pair of quotes off, then tries the HTML notation before the names. Nothing
// found means the whole tag stays in the text.
std::optional<Color> ParseColor(std::string_view value) {
    if (!value.empty() && (value.front() == '"' || value.front() == '\'') && value.size() >= 2 &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    Color c;
    if (ColorUtility::TryParseHtmlString(value, c))
        return c;
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", Color::black()},
        {"blue", Color::blue()},
        {"cyan", Color::cyan()},
        {"gray", Color::gray()},
        {"grey", Color::grey()},
        {"green", Color::green()},
        {"magenta", Color::magenta()},
        {"red", Color::red()},
        {"white", Color::white()},
        {"yellow", Color::yellow()},
        {"orange", Color(1.0f, 0.65f, 0.0f, 1.0f)},
    };
    for (const Named& n : kNames) {
        if (value == n.name)
            return n.color;
    }
    return std::nullopt;
}

// Digits only, so size=1.5 or size=-3 is not a tag.
bool IsNumber(std::string_view v) {
    if (v.empty())
        return false;
    for (char ch : v) {
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return false;
    }
    return true;
}

}  // namespace

std::optional<Color> RichText::ColorAt(std::size_t offset) const {
    // The innermost span wins: spans are stored as they close, inner ones first.
    for (const ColorSpan& s : colors) {
        // The end is exclusive, so an empty span colours nothing.
        if (offset >= s.begin && offset < s.end)
            return s.color;
    }
    return std::nullopt;
}

// Opening tags are counted or stacked so that a closing tag counts only when something is open; a
// stray one stays as text. In <color=red>Hi</color>! the plain text is Hi! with a span from 0 to
// 2.
RichText ParseRichText(std::string_view text) {
    RichText out;
    struct Open {
        std::size_t begin;
        Color color;
    };
    std::vector<Open> colorStack;
    int bold = 0, italic = 0, size = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") {
                    ++bold;
                } else if (tag == "/b" && bold > 0) {
                    --bold;
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i" && italic > 0) {
                    --italic;
                } else if (tag.starts_with("size=") && IsNumber(tag.substr(5))) {
                    ++size;
                } else if (tag == "/size" && size > 0) {
                    --size;
                } else if (tag.starts_with("color=")) {
                    if (auto c = ParseColor(tag.substr(6))) {
                        colorStack.push_back({out.plain.size(), *c});
                    } else {
                        known = false;
                    }
                } else if (tag == "/color" && !colorStack.empty()) {
                    out.colors.push_back(
                        {colorStack.back().begin, out.plain.size(), colorStack.back().color});
                    colorStack.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After an unknown tag only its < is copied and the scan goes on right behind it, so a
        // real tag inside is still found: <<b>x</b> gives <x.
        out.plain.push_back(text[i]);
        ++i;
    }
    // Unclosed colours run to the end.
    while (!colorStack.empty()) {
        out.colors.push_back({colorStack.back().begin, out.plain.size(), colorStack.back().color});
        colorStack.pop_back();
    }
    return out;
}

}  // namespace kestrel::frontend
