#pragma once
/// The words of a scenario line: tokens, numbers and literal values.
///
/// A line is split at white space. A token in double quotes may hold spaces and the escapes
/// \" \\ \n \t. A comment runs to the end of the line from a `#` that is the first thing on
/// the line or is followed by a space; a `#` that begins a word (#FF8800) is part of it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace kestrel::app {

struct Token {
    std::string text;
    bool quoted = false;
};

/// The tokens of one line; false with `error` set for an unterminated quote or a bad escape.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error);

/// A whole number or a decimal number, written plainly ("12", "-0.5", "1e3"); no trailing
/// characters, no NaN or infinity.
std::optional<double> ParseNumber(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

/// The value an expectation compares with, as written.
struct Literal {
    enum class Kind {
        Number,
        /// Two to four numbers: a vector, Euler angles or a quaternion (x y z w).
        Numbers,
        Bool,
        String,
        Color,
        Null,
    };
    Kind kind = Kind::String;
    std::vector<double> numbers;
    bool boolean = false;
    std::string text;
    Color color;

    /// As written, for messages.
    std::string ToString() const;
};

/// The longest time (and distance, speed) a scenario may give: a million seconds, eleven days
/// of game time, far beyond any run, and well inside the frame counts the runner keeps.
constexpr double kMaxDuration = 1e6;

/// Reads the tokens of one line from left to right.
class TokenCursor {
public:
    explicit TokenCursor(const std::vector<Token>& tokens) : tokens_(tokens) {}

    bool done() const { return pos_ >= tokens_.size(); }
    std::size_t position() const { return pos_; }
    const Token* peek(std::size_t ahead = 0) const {
        return pos_ + ahead < tokens_.size() ? &tokens_[pos_ + ahead] : nullptr;
    }
    /// True (and consumed) when the next token is the unquoted word `word`.
    bool accept(std::string_view word);
    const Token* next() { return done() ? nullptr : &tokens_[pos_++]; }

    /// The next token as a word (any token); false with an error naming `what` when none.
    bool word(std::string& out, std::string_view what, std::string& error);
    bool number(double& out, std::string_view what, std::string& error);
    /// A number from 0 to kMaxDuration.
    bool duration(double& out, std::string_view what, std::string& error);
    bool integer(int& out, std::string_view what, std::string& error);
    /// A literal: 1–4 numbers, true/false, null, #colour, or a word/quoted text. Stops at an
    /// unquoted `within`/`timeout`.
    bool literal(Literal& out, std::string& error);
    /// Error for tokens left over.
    bool end(std::string& error);

private:
    const std::vector<Token>& tokens_;
    std::size_t pos_ = 0;
};

/// `text` in double quotes, with quotes and backslashes escaped (messages, quoted tokens).
std::string Quote(std::string_view text);

}  // namespace kestrel::app
