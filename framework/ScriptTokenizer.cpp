#include "framework/ScriptTokenizer.h"

bool ScriptTokenizer::skipSpaces() {
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    return pos_ < line_.size();
}

std::optional<std::string> ScriptTokenizer::nextToken() {
    if (!skipSpaces()) return std::nullopt;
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
