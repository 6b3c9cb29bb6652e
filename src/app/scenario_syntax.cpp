/*
 * Splits one line of text into tokens and reads typed values from them: words, numbers, durations,
 * whole numbers and literals. Tokenize runs first and marks which tokens were quoted; a
 * TokenCursor then steps through them, and that mark decides whether a token may count as a
 * number, keyword, boolean or colour. Failures come back as false with a message in `error`, which
 * stays untouched on success. Quote and FormatNumber turn values back into readable text for those
 * messages and for Literal::ToString.
 */
#include "app/scenario_syntax.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kestrel::app {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// These words end a value, so literal() refuses them where one must start. In quotes they are
// plain text and can be compared with.
bool IsKeyword(const Token& t) {
    return !t.quoted && (t.text == "within" || t.text == "timeout");
}

// Uses the shortest float form when the value fits a float exactly: 0.1f widened to double prints
// as 0.1, not 0.10000000149011612. to_chars writes no terminating zero, so the string is built up
// to r.ptr.
std::string FormatNumber(double v) {
    char buf[64];
    const float f = static_cast<float>(v);
    std::to_chars_result r = static_cast<double>(f) == v ? std::to_chars(buf, buf + sizeof buf, f)
                                                         : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// On failure `out` keeps the tokens read before the error, so use it only after true is returned.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // A comment: `#` first on the line, or a `#` followed by a space (a colour such as
        // #FF8800 is a value).
        if (line[i] == '#' && (out.empty() || i + 1 >= line.size() || IsSpace(line[i + 1])))
            break;
        Token t;
        // Quotes open a quoted text only at the start of a token; inside a bare word they are
        // ordinary characters. An empty pair still yields a token, with empty text.
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                // A backslash as the last character leaves `closed` false, so it is reported as an
                // unclosed text.
                if (i >= line.size())
                    break;
                const char e = line[i++];
                switch (e) {
                    case '"':
                    case '\\':
                        t.text += e;
                        break;
                    case 'n':
                        t.text += '\n';
                        break;
                    case 't':
                        t.text += '\t';
                        break;
                    default:
                        error =
                            "unknown escape " + Quote(std::string("\\") + e) + " in quoted text";
                        return false;
                }
            }
            if (!closed) {
                error = "quoted text is not closed";
                return false;
            }
            // `"a"b` is refused instead of becoming two tokens. A `#` may follow directly: the
            // outer loop then decides whether it starts a comment.
            if (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
                error = "a quoted text must be followed by a space";
                return false;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i]))
                t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

// The whole text must be a number: `12abc` gives nullopt, and so does a value out of range.
std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::string_view s = text;
    // from_chars takes no leading plus, so it is dropped here. A lone `+` leaves nothing to read
    // and fails.
    if (s.front() == '+')
        s.remove_prefix(1);
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    // from_chars also reads "inf"/"nan"; the isfinite test refuses them, and hex is not
    // accepted in the general format.
    return v;
}

std::optional<int> ParseInt(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::string_view s = text;
    if (s.front() == '+')
        s.remove_prefix(1);
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // `3.5` stops at the point and is refused, not truncated; a value too large for int sets ec.
    if (ec != std::errc{} || ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Numbers are printed from their parsed values, not from the text as written: `1.50` comes out as
// 1.5.
std::string Literal::ToString() const {
    switch (kind) {
        case Kind::Number:
        case Kind::Numbers: {
            std::string s;
            for (double n : numbers) {
                if (!s.empty())
                    s += ' ';
                s += FormatNumber(n);
            }
            return s;
        }
        case Kind::Bool:
            return boolean ? "true" : "false";
        case Kind::Null:
            return "null";
        case Kind::Color:
            return "#" + ColorUtility::ToHtmlStringRGBA(color);
        case Kind::String:
            return Quote(text);
    }
    return text;
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the `< 0x20` test;
        // unsigned, they are copied unchanged, which keeps UTF-8 text whole.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            // Other control bytes would reach the terminal as they are.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Moves on only when the word matches, so a caller can try several words in turn. A quoted token
// never matches.
bool TokenCursor::accept(std::string_view word) {
    const Token* t = peek();
    if (t && !t->quoted && t->text == word) {
        ++pos_;
        return true;
    }
    return false;
}

// Takes a quoted token as readily as a bare one.
bool TokenCursor::word(std::string& out, std::string_view what, std::string& error) {
    const Token* t = next();
    if (!t) {
        error = "missing " + std::string(what);
        return false;
    }
    out = t->text;
    return true;
}

bool TokenCursor::number(double& out, std::string_view what, std::string& error) {
    const Token* t = next();
    if (!t) {
        error = "missing " + std::string(what);
        return false;
    }
    // A quoted "5" is text, so it is refused as a number.
    const std::optional<double> v = t->quoted ? std::nullopt : ParseNumber(t->text);
    if (!v) {
        error = "bad number " + Quote(t->text) + " for " + std::string(what);
        return false;
    }
    out = *v;
    return true;
}

// Both limits are inclusive. `out` is already written when a limit fails, so ignore it on false.
bool TokenCursor::duration(double& out, std::string_view what, std::string& error) {
    if (!number(out, what, error))
        return false;
    if (out < 0.0) {
        error = std::string(what) + " must not be negative, found " + FormatNumber(out);
        return false;
    }
    if (out > kMaxDuration) {
        error = std::string(what) + " must be at most " +
                std::to_string(static_cast<long long>(kMaxDuration)) + ", found " +
                FormatNumber(out);
        return false;
    }
    return true;
}

bool TokenCursor::integer(int& out, std::string_view what, std::string& error) {
    const Token* t = next();
    if (!t) {
        error = "missing " + std::string(what);
        return false;
    }
    const std::optional<int> v = t->quoted ? std::nullopt : ParseInt(t->text);
    if (!v) {
        error = "bad whole number " + Quote(t->text) + " for " + std::string(what);
        return false;
    }
    out = *v;
    return true;
}

// Reads numbers first, then falls back to a single token. `1 2 3 within 5` gives Numbers with the
// text `1 2 3` and leaves the cursor at `within`; of five numbers in a row, the fifth stays for
// the caller.
bool TokenCursor::literal(Literal& out, std::string& error) {
    const Token* t = peek();
    if (!t || IsKeyword(*t)) {
        error = "missing the value to compare with";
        return false;
    }
    out = Literal{};
    // Up to four numbers in a row.
    std::vector<double> nums;
    std::string written;
    while (nums.size() < 4) {
        const Token* n = peek();
        if (!n || n->quoted)
            break;
        const std::optional<double> v = ParseNumber(n->text);
        if (!v)
            break;
        nums.push_back(*v);
        written += (written.empty() ? "" : " ") + n->text;
        ++pos_;
    }
    if (!nums.empty()) {
        out.text = std::move(written);
        out.kind = nums.size() == 1 ? Literal::Kind::Number : Literal::Kind::Numbers;
        out.numbers = std::move(nums);
        return true;
    }
    // No number was taken, so the cursor still stands at `t`; this consumes it.
    ++pos_;
    out.text = t->text;
    // Tested before the special words, so quoted "true", "null" or "#FF8800" stay strings.
    if (t->quoted) {
        out.kind = Literal::Kind::String;
        return true;
    }
    if (t->text == "true" || t->text == "false") {
        out.kind = Literal::Kind::Bool;
        out.boolean = t->text == "true";
        return true;
    }
    if (t->text == "null") {
        out.kind = Literal::Kind::Null;
        return true;
    }
    if (t->text.starts_with('#')) {
        if (!ColorUtility::TryParseHtmlString(t->text, out.color)) {
            error = "bad colour " + Quote(t->text) + " (use #RRGGBB or #RRGGBBAA)";
            return false;
        }
        out.kind = Literal::Kind::Color;
        return true;
    }
    // Any other bare word is a string, just as if it were quoted.
    out.kind = Literal::Kind::String;
    return true;
}

// Call it after the last expected value, so that leftover tokens are an error and not silently
// ignored.
bool TokenCursor::end(std::string& error) {
    if (done())
        return true;
    error = "unexpected " + Quote(peek()->text) + " at the end of the line";
    return false;
}

}  // namespace kestrel::app
