#include "framework/ScriptReader.h"

#include <cstring>

#include "framework/ConsoleKey.h"
#include "framework/Effect.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "framework/ScriptTokenizer.h"

namespace {
// True for lines the main loop passes over: empty, "#" first, or blank after the first
// character (space and tab count as blank there).
bool skipped(const std::string& line) {
    if (line.empty() || line[0] == '#') return true;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != ' ' && line[i] != '\t') return false;
    }
    return true;
}

// Decimal floating-point prefix of text; 0 when it does not start with a number.
float number(const std::string& text) {
    return static_cast<float>(ScriptTokenizer::decimalPrefix(text.c_str()));
}
}  // namespace

EffectInstance* ScriptReader::load(const char* fileName) {
    const std::string name = fileName ? fileName : "";
    Output::trace("opening %s\n", name.c_str());
    file_ = std::fopen(name.c_str(), "rb");
    if (file_) Output::trace("parsing file %s\n", name.c_str());
    else Output::trace("couldn't open %s\n", name.c_str());

    while (!stop_ && file_ && readLine() == LineResult::Line) {
        if (!skipped(line_)) statement();
    }
    if (file_) std::fclose(file_);
    file_ = nullptr;

    Output::trace("closed file\n");
    Output::trace("about to calc ename\n");
    // The root's name: the file name up to its first '.', whatever its length.
    const std::string rootName = name.substr(0, name.find('.'));
    Output::trace("ename: %s\n", rootName.c_str());

    ParamTable& definitions = registry_.definitions();
    for (int i = 0; i < definitions.count(); ++i) {
        static_cast<Effect*>(definitions.entry(i).value)->init();
    }
    return static_cast<EffectInstance*>(registry_.instances().lookup(rootName.c_str()));
}

ScriptReader::LineResult ScriptReader::readLine() {
    line_.clear();
    if (cutShort_ || !file_) return LineResult::End;
    for (;;) {
        const int c = std::fgetc(file_);
        if (c == EOF) {
            // A last line without a line end is not run, unless it is too long anyway.
            if (line_.size() <= kMaxLine) return LineResult::End;
            break;
        }
        if (c == '\n') {
            if (!line_.empty() && line_.back() == '\r') line_.pop_back();
            break;
        }
        line_.push_back(static_cast<char>(c));
        if (line_.size() > kMaxLine + 1) break;  // too long even if a "\r\n" came next
    }
    if (line_.size() > kMaxLine) {
        line_.resize(kMaxLine);
        cutShort_ = true;
    }
    // Names and keywords are C texts: a NUL byte ends the line's text.
    line_.resize(std::strlen(line_.c_str()));
    return LineResult::Line;
}

void ScriptReader::statement() {
    ScriptTokenizer tokens(line_);
    const std::optional<std::string> first = tokens.nextToken();
    if (!first) return;
    Output::trace("tk: %s!\n", first->c_str());
    if (*first == "defineEffect") definition();
    else if (*first == "createInstance") instance();
    else if (*first == "addChild") child();
    else if (*first == "bah") stop_ = true;
}

void ScriptReader::definition() {
    ScriptTokenizer tokens(line_);
    tokens.nextToken();  // "defineEffect"
    const std::optional<std::string> name = tokens.nextToken();
    const std::optional<std::string> as = tokens.nextToken();
    const std::optional<std::string> type = tokens.nextToken();
    if (!name || !as || *as != "as" || !type) {
        Output::error("invalid effect definition in script!\n");
        return;
    }
    registry_.define(name->c_str(), *type);

    while (readLine() == LineResult::Line) {
        if (line_ == "end") return;
        ScriptTokenizer param(line_);
        const std::optional<std::string> paramName = param.nextToken();
        const std::optional<std::string> colon = param.nextToken();
        if (!paramName || !colon || *colon != ":") {
            // The rest of the block, its "end" included, goes back to the main loop.
            Output::error("invalid operator!");
            Output::flush();
            ConsoleKey::waitForKey();
            return;
        }
        const std::optional<std::string> value = param.restOfLine();
        registry_.setParameter(paramName->c_str(), value ? value->c_str() : nullptr);
    }
}

void ScriptReader::instance() {
    ScriptTokenizer tokens(line_);
    std::optional<std::string> t[8];
    for (auto& token : t) token = tokens.nextToken();
    const bool valid = t[1] && *t[1] == "of" && t[2] && t[3] && *t[3] == "as" && t[4] && t[5] &&
                       *t[5] == "at" && t[6] && t[7];
    if (!valid) return;  // a malformed instance line is ignored without a message
    registry_.createInstance(t[2]->c_str(), t[4]->c_str(), number(*t[6]), number(*t[7]));
}

void ScriptReader::child() {
    ScriptTokenizer tokens(line_);
    tokens.nextToken();  // "addChild"
    const std::optional<std::string> childName = tokens.nextToken();
    const std::optional<std::string> to = tokens.nextToken();
    const std::optional<std::string> parentName = tokens.nextToken();
    if (!childName || !to || *to != "to" || !parentName) {
        Output::error("invalid addChild in script!");
        return;
    }
    registry_.addChild(childName->c_str(), parentName->c_str());
}
