/*
 * Checks an effect script as the reader would and reports each problem, with its line and column,
 * through the Diagnostics object. check first scans the whole text to note where each definition
 * and instance name appears, then reads line by line. A line goes to blockLine while a definition
 * block is open and to statement otherwise; statement hands each keyword line to definitionLine,
 * instanceLine or childLine, and block lines reach the current definition through bind. After the
 * last line, checkParameters compares each definition's bindings with its type's parameter table
 * and checkTree follows instances_ and links_ from the root. The state they share is block_ (-2
 * outside a block, -1 for a block that binds nothing, otherwise the index of the definition that
 * receives the lines), named_ (which holds back "never drawn" warnings), stop_ (set by bah) and
 * files_.
 */
#include "app/ScriptChecker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/NameSuggestion.h"
#include "framework/Expression.h"
#include "framework/ScriptTokenizer.h"

namespace {
// The four statement words, matched exactly and case-sensitively. They serve the tab checks, the
// missing-"end" check and the suggestions for unknown statements.
const char* const kKeywords[] = {"defineEffect", "createInstance", "addChild", "bah"};

// A whole-word comparison, so "addChild2" or "AddChild" is not a keyword.
bool isKeyword(const std::string& word) {
    for (const char* k : kKeywords) {
        if (word == k) return true;
    }
    return false;
}

// The reader passes over lines that are empty, start with '#', or hold nothing but blanks
// after their first character.
bool skippedLine(const std::string& line) {
    if (line.empty() || line[0] == '#') return true;
    // The scan starts at index 1, so the first character never counts: "x", "x   " and " \t" are
    // all skipped.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != ' ' && line[i] != '\t') return false;
    }
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the decimal number text starts with (optional sign, digits with an optional
// fraction and exponent), as the reader converts it; 0 when there is none.
std::size_t numberLength(const std::string& text, bool sign) {
    // Example with sign: "-1.5e3x" passes '-', counts digits "1" and "5" across the '.', takes
    // "e3", and returns 6.
    std::size_t p = 0;
    if (sign && p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    int digits = 0;
    while (p < text.size() && isDigit(text[p])) ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && isDigit(text[p])) ++p, ++digits;
    }
    // A lone sign, "." or "-." has moved p but has no digits, so the result is 0.
    if (digits == 0) return 0;
    // The exponent is taken only when a digit follows its optional sign, so "2e+" has length 1 and
    // "2e+5" has length 4.
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
        if (q < text.size() && isDigit(text[q])) {
            while (q < text.size() && isDigit(text[q])) ++q;
            p = q;
        }
    }
    return p;
}

// A number as diagnostics show it: "0.5", "12", "1e+06".
std::string shortNumber(double value) {
    // %g keeps six significant digits, so 1000000 prints as "1e+06" and 0.1f, widened to double,
    // prints as "0.1".
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Splits only on single spaces, so runs of spaces yield no empty words; a null list gives an empty
// vector.
std::vector<std::string> wordsOf(const char* list) {
    std::vector<std::string> out;
    std::string word;
    for (const char* p = list ? list : "";; ++p) {
        if (*p == ' ' || *p == '\0') {
            if (!word.empty()) out.push_back(word);
            word.clear();
            if (*p == '\0') break;
        } else {
            word += *p;
        }
    }
    return out;
}

// {"a","b","c"} gives "a, b or c", a single word stands alone, and an empty list gives "".
std::string joinWords(const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i) out += i + 1 == words.size() ? " or " : ", ";
        out += words[i];
    }
    return out;
}

// Visible local-time range of an instance: [low, high]; empty when low > high.
struct Range {
    // The defaults make low > high, so a new Range is empty and means "not visible at any time
    // yet".
    float low = 1;
    float high = 0;
    bool empty() const { return low > high; }
};
}  // namespace

void ScriptChecker::error(int line, int column, const std::string& message) {
    // file_ is set at the start of check, so every report carries the shown name.
    out_.error(file_, line, column, message);
}

void ScriptChecker::warning(int line, int column, const std::string& message) {
    out_.warning(file_, line, column, message);
}

// Splits on spaces and, when tabsSeparate is set, on tabs as well. Each token's column is its
// 1-based start: "  ab\tc" gives "ab\tc" at 3 without tab splitting, and "ab" at 3 plus "c" at 6
// with it.
std::vector<ScriptChecker::Token> ScriptChecker::tokens(const std::string& line,
                                                        bool tabsSeparate) {
    std::vector<Token> out;
    auto separator = [&](char c) { return c == ' ' || (tabsSeparate && c == '\t'); };
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && separator(line[i])) ++i;
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !separator(line[i])) ++i;
        // start is 0-based, so adding 1 gives the column that diagnostics show.
        out.push_back({line.substr(start, i - start), int(start) + 1});
    }
    return out;
}

void ScriptChecker::check(const std::string& text, const std::string& shownName,
                          const std::string& rootName) {
    file_ = shownName;
    // Where each name is first defined or created, for "only later" hints.
    {
        // This first pass also covers lines after "bah" or after an overlong line, so a name
        // defined anywhere in the text can be reported as coming "only later" rather than as
        // unknown.
        std::size_t pos = 0;
        int number = 0;
        while (pos < text.size()) {
            ++number;
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            const std::vector<Token> t = tokens(text.substr(pos, end - pos), true);
            pos = end + 1;
            // Words are split on tabs here too, so a tab-indented definition still counts as a
            // later one.
            if (t.size() >= 2 && t[0].text == "defineEffect")
                laterDefinitions_.emplace(t[1].text, number);
            if (t.size() >= 5 && t[0].text == "createInstance")
                laterInstances_.emplace(t[4].text, number);
        }
    }
    std::size_t pos = 0;
    int number = 0;
    bool cut = false;  // a line past the limit was reported
    // stop_ is set when a "bah" statement is read, which ends the main loop.
    while (pos < text.size() && !stop_) {
        ++number;
        std::size_t end = text.find('\n', pos);
        const bool lineEnd = end != std::string::npos;
        if (!lineEnd) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // When the text ends with '\n', pos reaches text.size() and no empty extra line is read.
        pos = lineEnd ? end + 1 : text.size();
        // Only one trailing CR is removed, so CRLF files are checked like LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();

        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            error(1, 1,
                  "UTF-8 byte-order mark at the start of the file: the reader takes it "
                  "as part of the first line, which then does nothing; save the file "
                  "without it");
            line.erase(0, 3);
        }
        const std::size_t nul = line.find('\0');
        if (nul != std::string::npos) {
            error(number, int(nul) + 1, "NUL byte: the reader ends the line here");
            // What follows the NUL is dropped, as the message says the reader does.
            line.resize(nul);
        }
        // Only the first overlong line is reported, through cut. The checker itself reads every
        // remaining line, so later problems are still listed.
        if (line.size() > kMaxLine && !cut) {
            error(number, int(kMaxLine) + 1,
                  "line is " + std::to_string(line.size()) + " characters long: the reader " +
                      "takes its first " + std::to_string(kMaxLine) + " and stops reading " +
                      "the file here, so nothing after this line is read");
            cut = true;
        }
        // block_ of -1 (a block that binds nothing) also counts as being inside a block.
        const bool inBlock = block_ != -2;
        const std::vector<Token> words = tokens(line, true);
        // An unterminated last line is reported unless it would do nothing anyway: a bare "end"
        // inside a block, a skipped line outside one, or a blank line. A final "bah" is also
        // exempt.
        if (!lineEnd && (inBlock ? line != "end" : !skippedLine(line)) && !words.empty() &&
            words[0].text != "bah") {
            error(number, int(line.size()) + 1,
                  "the last line has no line end, so the reader does not run it");
        }
        if (inBlock) {
            // blockLine returns true only for a keyword line that a missing "end" swallowed. That
            // line has closed the block and falls through to be read as a statement.
            if (!blockLine(line, number)) continue;
            // The line was a statement that the missing "end" swallowed: read it as one.
        }
        // skippedLine has rejected lines made only of blanks, so statement always finds a first
        // word in both word lists.
        if (skippedLine(line)) continue;
        statement(line, number);
    }

    for (const Definition& d : definitions_) checkParameters(d);
    checkTree(rootName);
}

void ScriptChecker::statement(const std::string& line, int number) {
    // Words are split on spaces only, as the reader does, so a tab stays inside a word.
    std::vector<Token> t = tokens(line, false);
    if (t.empty()) return;
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) {
        const std::vector<Token> fixed = tokens(line, true);
        if (fixed[0].text[0] == '#') return;  // a comment indented with a tab: does nothing
        // The tab is reported only when the tab-split line starts with a keyword. The rest of the
        // line is then checked with tab-split words, as if spaces had been typed.
        if (isKeyword(fixed[0].text)) {
            error(number, int(tab) + 1,
                  "tab character: only spaces separate words and indent lines, so the "
                  "reader misreads this " +
                      quoted(fixed[0].text) + " line");
            t = fixed;
        }
    }
    const std::string& first = t[0].text;
    if (first == "defineEffect")
        definitionLine(t, line, number);
    else if (first == "createInstance")
        instanceLine(t, line, number);
    else if (first == "addChild")
        childLine(t, line, number);
    else if (first == "bah")
        stop_ = true;
    else if (first[0] == '#')
        return;  // an indented comment: no keyword, so nothing happens
    else if (first == "end")
        error(number, t[0].column, "'end' outside a definition block");
    else {
        // Offers the closest keyword as a hint, with the full list as a fallback.
        std::vector<std::string> keywords(std::begin(kKeywords), std::end(kKeywords));
        std::string hint = didYouMean(first, keywords);
        if (hint.empty()) hint = " (expected defineEffect, createInstance, addChild or bah)";
        error(number, t[0].column, "unknown statement " + quoted(first) + hint);
        // Every word of the bad line goes into named_, so an instance it mentions is not also
        // warned about as never drawn.
        for (const Token& token : t) named_.insert(token.text);
    }
}

void ScriptChecker::definitionLine(const std::vector<Token>& t, const std::string& line,
                                   int number) {
    // Kept for the "missing 'end'" message, which names the line where the block opened.
    blockLine_ = number;
    if (t.size() < 4 || t[2].text != "as") {
        // Example: "defineEffect glow" has two words, so the error points just past the end of the
        // line.
        const int column = t.size() >= 3 ? t[2].column : int(line.size()) + 1;
        const bool noType = t.size() == 3 && t[2].text == "as";
        error(number, noType ? int(line.size()) + 1 : column,
              std::string(noType ? "definition without a type" : "definition without 'as'") +
                  ": expected 'defineEffect NAME as TYPE'; the reader ignores the definition "
                  "and its block");
        // The block that follows is still read line by line, but bind stores nothing while block_
        // is -1.
        block_ = -1;
        // The placeholder lets findDefinition find the name. It has no parameter table, so
        // checkParameters passes over it.
        if (t.size() >= 2 && findDefinition(t[1].text) < 0) {
            // Known by name from here on, so its instances do not repeat the problem.
            Definition unusable;
            unusable.name = t[1].text;
            unusable.line = number;
            unusable.duplicate = true;
            definitions_.push_back(unusable);
        }
        return;
    }
    Definition d;
    d.name = t[1].text;
    d.type = t[3].text;
    d.line = number;
    d.column = t[1].column;
    // The last type with a matching name supplies the pointer to its parameter table; with no
    // match, parameters stays null.
    for (const EffectTypeInfo& type : types_) {
        if (type.name == d.type) d.parameters = type.parameters;
    }
    if (!d.parameters) {
        std::vector<std::string> names;
        for (const EffectTypeInfo& type : types_) names.push_back(type.name);
        error(number, t[3].column,
              "unknown effect type " + quoted(d.type) + didYouMean(d.type, names) +
                  "; the definition is not made");
    }
    // findDefinition returns the first entry with the name, so a third definition also points back
    // to the first one.
    const int earlier = findDefinition(d.name);
    if (earlier >= 0) {
        error(number, d.column,
              "definition " + quoted(d.name) + " already made at line " +
                  std::to_string(definitions_[earlier].line) +
                  ": the parameters of this block go to that one");
        d.duplicate = true;
    }
    // An unknown type whose name is new opens a block that binds nothing. If the name already
    // exists, the block still feeds the earlier definition below.
    if (!d.parameters && earlier < 0) {
        block_ = -1;                // the show makes no definition: its block binds nothing
        definitions_.push_back(d);  // still known by name, so its instances are not reported
        definitions_.back().duplicate = true;
        return;
    }
    definitions_.push_back(d);
    // Example: if "glow" is entry 0 and is defined again, the new entry 1 is kept only for its
    // line, and block lines go to entry 0.
    block_ = d.duplicate ? earlier : int(definitions_.size()) - 1;
}

bool ScriptChecker::blockLine(const std::string& line, int number) {
    // Only "end" with nothing else on the line, after the CR is removed, closes the block cleanly.
    if (line == "end") {
        block_ = -2;
        return false;
    }
    const std::string breaks =
        ": the reader stops the block here ('invalid operator!', then it waits for a key) and "
        "ignores the rest of the block";
    // "end" followed by blanks.
    if (line.compare(0, 3, "end") == 0 && line.find_first_not_of(" \t", 3) == std::string::npos) {
        error(number, 4, "'end' followed by blanks does not close the block" + breaks);
        // The block is left either way, so the lines after it are read as statements.
        block_ = -2;
        return false;
    }
    // Covers the empty line too. The block stays open, so later parameter lines still bind.
    if (line.find_first_not_of(" \t") == std::string::npos) {
        error(number, 1, "empty line inside a definition block" + breaks);
        return false;
    }
    {
        // The line has a non-blank character at this point, so a and b are valid and "  end  "
        // trims to "end".
        const std::size_t a = line.find_first_not_of(" \t");
        const std::size_t b = line.find_last_not_of(" \t");
        if (line.compare(a, b - a + 1, "end") == 0) {
            error(number, 1,
                  "'end' must stand alone at the start of its line; indented it does "
                  "not close the block" +
                      breaks);
            block_ = -2;
            return false;
        }
    }
    // The line holds a character other than a space or tab, so t has at least one word.
    std::vector<Token> t = tokens(line, false);
    if (t[0].text[0] == '#') {
        error(number, t[0].column, "comment inside a definition block" + breaks);
        return false;
    }
    // Tab-split words catch a keyword even when a tab follows it.
    std::vector<Token> fixed = tokens(line, true);
    if (isKeyword(fixed[0].text)) {
        error(number, fixed[0].column,
              "missing 'end' before this line: the block of line " + std::to_string(blockLine_) +
                  " takes it as a parameter line" + breaks + "; this line is lost");
        block_ = -2;
        // The block is closed and true tells check to read this line as a statement.
        return true;
    }
    // Tabs before the value: the name or the ':' is not what it seems.
    const std::size_t tab = line.find('\t');
    std::size_t valueStart = std::string::npos;
    if (fixed.size() >= 2 && fixed[1].text == ":") {
        // fixed[1].column is the 1-based position of ':', which as a 0-based index points just
        // past it. valueStart is where the value begins.
        valueStart = line.find_first_not_of(" \t", std::size_t(fixed[1].column));
    }
    // Only tabs before the value matter; a tab inside the value is kept as text.
    if (tab != std::string::npos && (valueStart == std::string::npos || tab < valueStart)) {
        const std::size_t nameTab = t[0].text.find('\t');
        // Example: "\tspeed : 1" gives the space-split name "\tspeed". The message shows the tab
        // as "\t".
        if (t.size() >= 2 && t[1].text == ":" && nameTab != std::string::npos) {
            error(number, int(tab) + 1,
                  "tab character in the parameter name: it binds " +
                      quoted(std::string(t[0].text).replace(nameTab, 1, "\\t")) +
                      ", which no effect reads; indent with spaces");
        } else if (t.size() >= 2 && t[1].text == ":") {
            // Example: "speed : \t1" keeps ':' as its own word, so the tab lies between it and the
            // value.
            error(number, int(tab) + 1,
                  "tab character before the value: the reader keeps it as part of the value; "
                  "separate with spaces");
        } else if (fixed.size() >= 2 && fixed[1].text == ":") {
            // Example: "speed\t: 1" or "speed :\t1", where ':' stands alone only once tabs count
            // as separators.
            error(number, int(tab) + 1, "tab character: only spaces separate words" + breaks);
        } else if (valueStart == std::string::npos && fixed.size() >= 2 &&
                   std::string(line, std::size_t(fixed[1].column - 1)).find(':') == 0) {
            // Example: "speed\t:1", where no value follows a standalone ':' and the second
            // tab-split word starts with ':'.
            error(number, int(tab) + 1, "tab character: only spaces separate words" + breaks);
        }
        // The checks below treat the tabs as separators.
        t = fixed;
    }
    // "name:value", "name: value", "name :value".
    if (t.size() < 2 || t[1].text != ":") {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            error(number, t.size() >= 2 ? t[1].column : int(line.size()) + 1,
                  "expected 'name : value'" + breaks);
            return false;
        }
        // A ':' glued to its neighbours is reported unless a tab before it was reported already.
        if (tab == std::string::npos || tab > colon) {
            error(number, int(colon) + 1,
                  "':' must stand alone between spaces ('name : value')" + breaks);
        }
        std::string name = line.substr(0, colon);
        const std::size_t nameStart = name.find_first_not_of(" \t");
        name = nameStart == std::string::npos ? "" : name.substr(nameStart);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        const std::size_t v = line.find_first_not_of(" \t", colon + 1);
        // With no name, as in ": 5", or a name holding a space, as in "a b:5", nothing is bound.
        if (name.empty() || name.find(' ') != std::string::npos) return false;
        if (v == std::string::npos) {
            error(number, int(colon) + 2,
                  "no value after ':': nothing is bound "
                  "('parameter type error!!!!')");
            return false;
        }
        // Example: "speed:1.5" binds "speed" at column 1 to "1.5" at column 7.
        bind(name, int(nameStart) + 1, line.substr(v), int(v) + 1, number);
        return false;
    }
    // The value: everything after the spaces that follow ':'.
    std::size_t v = std::size_t(t[1].column);                            // index just after ':'
    while (v < line.size() && (line[v] == ' ' || line[v] == '\t')) ++v;  // tabs reported above
    if (v >= line.size()) {
        error(number, t[1].column + 1,
              "no value after ':': nothing is bound "
              "('parameter type error!!!!')");
        return false;
    }
    bind(t[0].text, t[0].column, line.substr(v), int(v) + 1, number);
    return false;
}

void ScriptChecker::bind(const std::string& name, int nameColumn, const std::string& value,
                         int valueColumn, int number) {
    // Lines of a block that binds nothing (block_ -1) are dropped here.
    if (block_ < 0) return;
    Definition& d = definitions_[std::size_t(block_)];
    // A later line of the same name and kind replaces the earlier value.
    auto kindOf = [](const std::string& text) {
        // Callers pass only non-empty values. '%' marks an integer, a leading digit a number, and
        // anything else a text.
        if (text[0] == '%') return 0;
        if (isDigit(text[0])) return 1;
        return 2;
    };
    for (Binding& b : d.bindings) {
        // Same name and kind replace each other; a different kind is kept beside it. "size : 2"
        // followed by "size : %3" leaves two bindings, which checkParameters compares.
        if (b.name == name && kindOf(b.value) == kindOf(value)) {
            warning(number, nameColumn,
                    "parameter " + quoted(name) + " already set at line " + std::to_string(b.line) +
                        ": this value replaces it");
            // The binding is replaced in place, so it keeps the earlier position in the list.
            b = {name, value, number, nameColumn, valueColumn};
            return;
        }
    }
    d.bindings.push_back({name, value, number, nameColumn, valueColumn});
}

void ScriptChecker::instanceLine(const std::vector<Token>& t, const std::string& line, int number) {
    // Null slots are free words. Example: "createInstance of glow as g1 at 0 5" gives definition
    // t[2], name t[4], start t[6], end t[7]; words after t[7] are not looked at.
    const char* expected[] = {nullptr, "of", nullptr, "as", nullptr, "at", nullptr, nullptr};
    for (std::size_t i = 1; i < 8; ++i) {
        if (i >= t.size() || (expected[i] && t[i].text != expected[i])) {
            error(number, i < t.size() ? t[i].column : int(line.size()) + 1,
                  "expected 'createInstance of DEFINITION as NAME at START END'; the reader "
                  "ignores this line");
            return;
        }
    }
    Instance in;
    in.definition = t[2].text;
    in.name = t[4].text;
    in.line = number;
    in.column = t[4].column;
    in.timeColumn = t[6].column;
    for (int k = 6; k <= 7; ++k) {
        const std::string& token = t[std::size_t(k)].text;
        // Example: "2s" has number length 1, so the error points at 's', and the value stored is
        // whatever decimalPrefix returns for it.
        const std::size_t n = numberLength(token, true);
        const float value = float(ScriptTokenizer::decimalPrefix(token.c_str()));
        if (n != token.size()) {
            error(number, t[std::size_t(k)].column + int(n),
                  quoted(token) + " is not a number: the reader takes it as " + shortNumber(value));
        }
        (k == 6 ? in.start : in.end) = value;
    }
    // A missing definition named later in the file gets the "yet" hint with its line; otherwise
    // the hint comes from definitions made so far.
    const int d = findDefinition(in.definition);
    if (d < 0) {
        // Reported once here; the checker keeps the instance so its links are checked.
        std::vector<std::string> names;
        for (const Definition& def : definitions_) names.push_back(def.name);
        const auto later = laterDefinitions_.find(in.definition);
        error(number, t[2].column,
              "no definition " + quoted(in.definition) +
                  (later != laterDefinitions_.end()
                       ? " yet (it is made at line " + std::to_string(later->second) +
                             "; definitions must come before their instances)"
                       : didYouMean(in.definition, names)) +
                  ": the instance is not made");
    }
    // The instance is stored even when its definition is missing or its name is taken.
    // findInstance returns the first, so lookups by name reach the earlier instance.
    const int earlier = findInstance(in.name);
    if (earlier >= 0) {
        error(number, in.column,
              "instance " + quoted(in.name) + " already made at line " +
                  std::to_string(instances_[std::size_t(earlier)].line) +
                  ": addChild lines and the root find that one");
    }
    instances_.push_back(in);
}

void ScriptChecker::childLine(const std::vector<Token>& t, const std::string& line, int number) {
    // All words go into named_, so nothing named on a broken link is later warned about as never
    // drawn.
    if (t.size() < 4 || t[2].text != "to") {
        for (const Token& token : t) named_.insert(token.text);
        error(number, t.size() >= 3 ? t[2].column : int(line.size()) + 1,
              "expected 'addChild CHILD to PARENT' ('invalid addChild in script!')");
        return;
    }
    std::vector<std::string> names;
    for (const Instance& in : instances_) names.push_back(in.name);
    const int child = findInstance(t[1].text);
    const int parent = findInstance(t[3].text);
    bool known = true;
    for (int k : {1, 3}) {
        if ((k == 1 ? child : parent) >= 0) continue;
        const std::string& name = t[std::size_t(k)].text;
        // The nearest existing name is also held back from the "never drawn" warning, since this
        // line probably meant it.
        named_.insert(nearestName(name, names));  // the instance it probably meant
        const auto later = laterInstances_.find(name);
        error(number, t[std::size_t(k)].column,
              "no instance " + quoted(name) +
                  (later != laterInstances_.end()
                       ? " yet (it is made at line " + std::to_string(later->second) +
                             "; instances must come before their links)"
                       : didYouMean(name, names)) +
                  ": the link is not made");
        known = false;
    }
    if (!known) {
        // The child is held back as well, so the unresolved link is reported only here.
        named_.insert(t[1].text);
        return;
    }
    if (child == parent) {
        error(number, t[1].column,
              "addChild makes " + quoted(t[1].text) + " its own child; the link is refused");
        return;
    }
    // If the parent already hangs below the child, the link would close a loop. Example: after
    // "addChild b to a", "addChild a to b" is refused because a reaches b.
    if (reaches(child, parent)) {
        error(number, t[1].column,
              "addChild makes a cycle: " + quoted(t[3].text) + " is already drawn under " +
                  quoted(t[1].text) + "; the link is refused");
        return;
    }
    // Links store instance indices, so checkTree never looks names up again.
    links_.push_back({child, parent, number, t[1].column});
}

void ScriptChecker::checkParameters(const Definition& d) {
    // A definition whose type is unknown has no table, so its bindings go unchecked.
    if (!d.parameters) return;
    for (const Binding& b : d.bindings) {
        const ParamSpec* row = nullptr;
        for (const ParamSpec& s : *d.parameters) {
            // The last spec with the name wins.
            if (b.name == s.name) row = &s;
        }
        if (!row) {
            std::vector<std::string> names;
            for (const ParamSpec& s : *d.parameters) names.push_back(s.name);
            std::string hint = didYouMean(b.name, names);
            if (names.empty()) hint = " (it reads no parameters)";
            warning(b.line, b.nameColumn, d.type + " never reads " + quoted(b.name) + hint);
            continue;
        }
        // Set once with the right kind, once with another: the other one is never read.
        bool rightKindToo = false;
        for (const Binding& other : d.bindings) {
            if (&other != &b && other.name == b.name && kindMatches(other.value, row->kind)) {
                rightKindToo = true;
            }
        }
        if (rightKindToo && !kindMatches(b.value, row->kind)) {
            warning(b.line, b.valueColumn,
                    quoted(b.name) +
                        " is set again here with a value of "
                        "another kind, which " +
                        d.type + " never reads");
            continue;
        }
        checkBinding(d, b, *row);
    }
    // A repeated definition has no bindings of its own, since they went to the earlier entry, so
    // its required parameters are checked only there.
    if (d.duplicate) return;
    for (const ParamSpec& s : *d.parameters) {
        if (!s.required) continue;
        bool set = false;
        // A binding of any kind counts as set, since checkBinding has already reported a wrong
        // kind.
        for (const Binding& b : d.bindings) set = set || b.name == s.name;
        if (!set) {
            error(d.line, d.column,
                  d.type + " " + quoted(d.name) + " needs " + quoted(s.name) + " (" +
                      paramKindName(s.kind) + "), which is not set");
        }
    }
}

bool ScriptChecker::kindMatches(const std::string& value, ParamKind kind) {
    // These are the same three kinds bind uses; Text and Expression both take a plain text.
    if (value[0] == '%') return kind == ParamKind::Integer;
    if (isDigit(value[0])) return kind == ParamKind::Number;
    return kind == ParamKind::Text || kind == ParamKind::Expression;
}

void ScriptChecker::checkBinding(const Definition& d, const Binding& b, const ParamSpec& row) {
    const std::string& v = b.value;
    const std::string kind = paramKindName(row.kind);
    const bool vowel = row.kind == ParamKind::Integer || row.kind == ParamKind::Expression;
    const std::string what = quoted(b.name) + " is " + (vowel ? "an " : "a ") + kind;
    if (v[0] == '%') {
        if (row.kind == ParamKind::Integer) {
            const std::size_t n = numberLength(v.substr(1), true);
            if (n == 0) {
                error(b.line, b.valueColumn + 1,
                      quoted(v) + " has no digits after '%': it reads as 0");
            } else if (1 + n < v.find_last_not_of(' ') + 1) {
                error(b.line, b.valueColumn + 1 + int(n),
                      quoted(v) + " is read as the integer " + v.substr(1, n) + "; the rest " +
                          quoted(v.substr(1 + n)) + " is dropped");
            }
            return;
        }
        // The suggested fix drops the '%': bare for Number, in parentheses for Expression, in
        // quotes for Text.
        std::string fix = v.substr(1);
        if (row.kind != ParamKind::Number)
            fix = (row.kind == ParamKind::Expression ? "(" + fix + ")" : "\"" + fix + "\"");
        error(b.line, b.valueColumn,
              "a value starting with '%' binds an integer, but " + what +
                  ", which stays unset: write " + fix);
        return;
    }
    if (isDigit(v[0])) {
        const std::size_t n = numberLength(v, false);
        const std::string number = shortNumber(ScriptTokenizer::decimalPrefix(v.c_str()));
        if (row.kind == ParamKind::Number) {
            // Example: "1.5 px" has number length 3, and the value without trailing spaces is 6
            // long, so " px" is reported as dropped.
            if (n < v.find_last_not_of(' ') + 1) {  // trailing blanks do no harm
                error(b.line, b.valueColumn + int(n),
                      quoted(v) + " is read as the number " + number + "; the rest " +
                          quoted(v.substr(n)) + " is dropped");
            }
            return;
        }
        if (row.kind == ParamKind::Integer) {
            error(b.line, b.valueColumn,
                  quoted(v) + " binds a number, but " + what + ", which stays unset: write %" +
                      v.substr(0, n));
            return;
        }
        // Example: "2*x" has number length 1, so it would bind 2; the fix suggests "(2*x)".
        if (row.kind == ParamKind::Expression && n < v.size()) {
            error(b.line, b.valueColumn + int(n),
                  "the value starts with a digit, so it is read as the number " + number +
                      " and the rest " + quoted(v.substr(n)) + " is dropped; " + quoted(b.name) +
                      " stays unset: write (" + v + ")");
            return;
        }
        const std::string fix =
            row.kind == ParamKind::Expression ? "(" + v + ")" : "\"" + v + "\"";
        error(b.line, b.valueColumn,
              "the value starts with a digit, so it binds the number " + number + ", but " + what +
                  ", which stays unset: write " + fix);
        return;
    }
    // A text.
    if (row.kind == ParamKind::Number || row.kind == ParamKind::Integer) {
        std::string fix;
        const std::size_t n = numberLength(v, true);
        // A whole number starting with '+' or '.': Integer suggests "%"+v, and Number turns ".5"
        // into "0.5" and "+2" into "2".
        if (n > 0 && (v[0] == '+' || v[0] == '.') && n == v.size()) {
            fix = row.kind == ParamKind::Integer
                      ? "; write %" + v
                      : "; write " + (v[0] == '.' ? "0" + v : v.substr(1));
        } else if (row.kind == ParamKind::Integer && n == v.size()) {
            fix = "; write %" + v;
        } else if (v[0] == '-' && n == v.size()) {
            fix = "; a number parameter cannot be negative in a script";
        } else {
            fix = row.kind == ParamKind::Integer ? "; write %N"
                                                  : "; a number must start with a digit";
        }
        error(b.line, b.valueColumn,
              quoted(v) + " is read as a text, but " + what + ", which stays unset" + fix);
        return;
    }
    std::string text = v;
    int column = b.valueColumn;
    if (v[0] == '"') {
        if (v.size() < 2 || v.back() != '"') {
            warning(b.line, b.valueColumn + int(v.size()) - 1,
                    "quoted text without a closing '\"': the reader drops its last character");
        }
        // An unclosed "abc yields abc without its last character, matching the warning; a lone
        // quote yields empty text.
        text = v.size() >= 2 ? v.substr(1, v.size() - 2) : "";
        column += 1;
    }
    if (row.kind == ParamKind::Expression) {
        Expression expression;
        std::string message;
        int position = 0;
        if (!expression.compileChecked(text, &message, &position)) {
            // A negative position is clamped, so the column never falls before the text's start.
            error(b.line, column + std::max(0, position),
                  "expression for " + quoted(b.name) + " does not compile: " + message);
        }
        return;
    }
    if (text.empty() && row.required) {
        error(b.line, b.valueColumn, quoted(b.name) + " is empty, but " + d.type + " needs it");
        return;
    }
    // Empty text is treated as if the parameter were not set, so it gets no word check.
    if (row.content == ParamContent::Word && !text.empty()) {  // empty: as if not set
        const std::vector<std::string> words = wordsOf(row.words);
        if (std::find(words.begin(), words.end(), text) == words.end()) {
            std::string message = "unknown word " + quoted(text) + " for " + quoted(b.name) +
                                  didYouMean(text, words) + "; " + d.type + " knows " +
                                  joinWords(words);
            // Blanks after the word are part of the compared text, so the message says so.
            if (text.find_last_not_of(" \t") + 1 != text.size()) {
                message += " (blanks after the word are part of it)";
            }
            if (row.required)
                error(b.line, column, message);
            else
                warning(b.line, column, message);
        }
        return;
    }
    if (row.content == ParamContent::ImageFile || row.content == ParamContent::ObjectFile ||
        row.content == ParamContent::SceneFile) {
        // Values stay without their quotes, and with the parameter's content kind and position,
        // for files().
        if (!text.empty()) files_.push_back({text, row.content, file_, b.line, column});
    }
}

void ScriptChecker::checkTree(const std::string& rootName) {
    const int root = findInstance(rootName);
    // Without a root, reached stays all false and every window check is skipped; only inverted
    // start/end windows are still warned about.
    if (root < 0) {
        error(1, 1,
              "no instance named " + quoted(rootName) + ": the show has no root and draws nothing");
    }
    const std::size_t n = instances_.size();
    // Visible range of each instance's local time, widened over all its parents; instances
    // are only linked to earlier ones, so one pass in file order settles every range.
    std::vector<Range> visible(n);
    if (root >= 0) {
        const Instance& r = instances_[std::size_t(root)];
        // The show runs from 0 to kShowEnd, shifted into the root's local time. Example: start 2
        // and kShowEnd 10 give [-2, 8].
        visible[std::size_t(root)] = {0.0f - r.start, kShowEnd - r.start};
    }
    // Links in an order where every parent comes before its children: repeat until stable
    // (the graph has no cycles, so this ends within n passes).
    for (std::size_t pass = 0; pass <= n; ++pass) {
        bool changed = false;
        for (const Link& l : links_) {
            const Range& p = visible[std::size_t(l.parent)];
            if (p.empty()) continue;
            const Instance& c = instances_[std::size_t(l.child)];
            // The child's [start, end] window, in the parent's time, meets the parent's visible
            // range and then shifts by the child's start. Example: parent [0, 8] and child 3 to 5
            // give local [0, 2].
            Range shown{std::max(p.low, c.start), std::min(p.high, c.end)};
            if (shown.empty()) continue;
            Range local{shown.low - c.start, shown.high - c.start};
            Range& v = visible[std::size_t(l.child)];
            // A child linked under several parents gets the hull of its local ranges.
            Range merged =
                v.empty() ? local : Range{std::min(v.low, local.low), std::max(v.high, local.high)};
            if (merged.low != v.low || merged.high != v.high) {
                v = merged;
                changed = true;
            }
        }
        if (!changed) break;
    }
    // Reached from the root at all (whatever the windows).
    std::vector<bool> reached(n, false);
    if (root >= 0) {
        reached[std::size_t(root)] = true;
        // Each pass moves reach one link further down; a pass with no change ends the loop.
        for (std::size_t pass = 0; pass <= n; ++pass) {
            bool changed = false;
            for (const Link& l : links_) {
                if (reached[std::size_t(l.parent)] && !reached[std::size_t(l.child)]) {
                    reached[std::size_t(l.child)] = changed = true;
                }
            }
            if (!changed) break;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Instance& in = instances_[i];
        if (int(i) == root) continue;
        // findInstance returns the first instance with the name, so later duplicates are skipped
        // here.
        if (findInstance(in.name) != int(i)) continue;  // a duplicate, reported already
        if (root >= 0 && !reached[i]) {
            // A link that failed on its own line was reported there; below an unreached
            // instance only that one is reported.
            if (named_.count(in.name)) continue;
            const bool hasParent = std::any_of(links_.begin(), links_.end(),
                                               [i](const Link& l) { return l.child == int(i); });
            // An unreached instance that has a parent is left out: only the top of an unreached
            // chain is warned about.
            if (hasParent) continue;
            warning(in.line, in.column,
                    "instance " + quoted(in.name) + " is never drawn: no addChild links it to " +
                        quoted(rootName));
        } else if (in.start > in.end) {
            warning(in.line, in.timeColumn,
                    "instance " + quoted(in.name) + " starts at " + shortNumber(in.start) +
                        ", after its end " + shortNumber(in.end) + ": it is never drawn");
        }
    }
    // Links whose child window misses every moment the parent is drawn.
    for (const Link& l : links_) {
        const Range& p = visible[std::size_t(l.parent)];
        const Instance& c = instances_[std::size_t(l.child)];
        const Instance& parent = instances_[std::size_t(l.parent)];
        // Skipped when there is no root, the parent is never reached or never visible, or the
        // child's window is inverted and already reported.
        if (root < 0 || !reached[std::size_t(l.parent)] || p.empty() || c.start > c.end) continue;
        // Example: parent visible [0, 8] and child window 9 to 12 share no moment, so the child is
        // warned about.
        if (c.end < p.low || c.start > p.high) {
            warning(c.line, c.timeColumn,
                    "the window of " + quoted(c.name) + " (" + shortNumber(c.start) + " to " +
                        shortNumber(c.end) + ") lies outside the time " + quoted(parent.name) +
                        " is drawn (" + shortNumber(p.low) + " to " + shortNumber(p.high) +
                        " in its local time; linked at line " + std::to_string(l.line) +
                        "): it is never visible there");
        }
    }
}

int ScriptChecker::findDefinition(const std::string& name) const {
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        // Returns the first entry with the name, or -1 when there is none.
        if (definitions_[i].name == name) return int(i);
    }
    return -1;
}

int ScriptChecker::findInstance(const std::string& name) const {
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        // Returns the first instance with the name, or -1 when there is none.
        if (instances_[i].name == name) return int(i);
    }
    return -1;
}

bool ScriptChecker::reaches(int from, int to) const {
    // Depth-first walk along parent-to-child links, starting at from; seen stops repeat visits. It
    // is true when to is from itself or any instance below it.
    std::vector<int> stack{from};
    std::vector<bool> seen(instances_.size(), false);
    seen[std::size_t(from)] = true;
    while (!stack.empty()) {
        const int current = stack.back();
        stack.pop_back();
        if (current == to) return true;
        for (const Link& l : links_) {
            if (l.parent == current && !seen[std::size_t(l.child)]) {
                seen[std::size_t(l.child)] = true;
                stack.push_back(l.child);
            }
        }
    }
    return false;
}
