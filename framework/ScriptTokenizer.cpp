/*
 * Hands out tokens by advancing pos_ along the stored line, so nextToken and restOfLine can be
 * mixed in one pass; decimalPrefix works alone on a C text.
 */
#include "framework/ScriptTokenizer.h"

#include <cctype>
#include <cstdlib>

bool ScriptTokenizer::skipSpaces() {
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    return pos_ < line_.size();
}

std::optional<std::string> ScriptTokenizer::nextToken() {
    if (!skipSpaces()) return std::nullopt;
    // Only ' ' ends a token: "a\tb c" gives "a\tb", then "c".
    std::size_t end = line_.find(' ', pos_);
    if (end == std::string::npos) end = line_.size();
    std::string token = line_.substr(pos_, end - pos_);
    pos_ = end;
    return token;
}

std::optional<std::string> ScriptTokenizer::restOfLine() {
    if (!skipSpaces()) return std::nullopt;
    std::string rest = line_.substr(pos_);
    pos_ = line_.size();
    return rest;
}

double ScriptTokenizer::decimalPrefix(const char* text) {
    if (!text) return 0.0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    // digits counts both sides of the point, so "." or "-" alone is not a number while ".5" and
    // "5." are.
    int digits = 0;
    for (; digit(*p); ++p) ++digits;
    if (*p == '.') {
        for (++p; digit(*p); ++p) ++digits;
    }
    if (digits == 0) return 0.0;
    // An exponent counts only with at least one digit: for "2e" or "2e+" the prefix stops at "2".
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') ++q;
        if (digit(*q)) {
            while (digit(*q)) ++q;
            p = q;
        }
    }
    // strtod on the checked prefix alone, so it cannot read on into hex or "inf".
    return std::strtod(std::string(start, p).c_str(), nullptr);
}
