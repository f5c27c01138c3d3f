#pragma once

#include <optional>
#include <string>

// Splits one script line into tokens at the space character only; tabs are ordinary
// characters. Each call moves on from where the previous one stopped.
class ScriptTokenizer {
public:
    explicit ScriptTokenizer(std::string line) : line_(std::move(line)) {}

    // Skips spaces, then returns the characters up to the next space or the line's end;
    // none when only spaces or nothing remain.
    std::optional<std::string> nextToken();
    // Skips spaces, then returns everything up to the line's end, trailing spaces included;
    // none when only spaces or nothing remain.
    std::optional<std::string> restOfLine();

    // The decimal number text begins with: leading white space, optional sign, digits with an
    // optional fraction and an optional exponent; 0 when it does not begin with one. Hex,
    // "inf" and "nan" are not numbers here.
    static double decimalPrefix(const char* text);

private:
    // Moves past a run of spaces; false when the line is used up.
    bool skipSpaces();

    std::string line_;
    std::size_t pos_ = 0;  // index into line_, 0..line_.size()
};
