/*
 * Checks a scene file's text line by line and reports errors and warnings, each with a line and a
 * column, through out_. check splits the text, then collects every Material, Motion and
 * CameraMotion name with its line. It then walks the lines again with block_ as the parse state:
 * open starts a block, tokenLine or keyValueLine reads its lines, and close records the finished
 * definition. Because close adds a name only at its block's end, lookup sees only earlier
 * definitions and uses the first pass to explain a later one. Parent links are resolved last, in
 * checkParents, once every MeshObject is known.
 */
#include "app/SceneChecker.h"

#include <algorithm>
#include <cctype>

#include "app/NameSuggestion.h"
#include "framework/Expression.h"

namespace {
// Compares against a C string in any letter case. The lengths must match, so blanks around the
// word make it differ.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    const std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Strips only spaces and tabs from both ends; an all-blank string gives "".
std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// The five block keywords, used for case-insensitive matching and for suggestions.
const char* const kKeywords[] = {"Material", "Motion", "MeshObject", "Camera", "CameraMotion"};

const char* const kMotionKeys[] = {"name",          "position.x",    "position.y",    "position.z",
                                   "orientation.x", "orientation.y", "orientation.z", "scaling.x",
                                   "scaling.y",     "scaling.z"};
const char* const kCameraMotionKeys[] = {"name",     "position.x", "position.y", "position.z",
                                         "target.x", "target.y",   "target.z",   "up.x",
                                         "up.y",     "up.z"};
const char* const kMaterialKeys[] = {"name", "ambient", "diffuse",     "specular", "exponent",
                                     "lit",  "smooth",  "transparent", "texture"};
const char* const kMeshObjectKeys[] = {"name", "mesh", "particles", "material", "parent", "motion"};
const char* const kCameraKeys[] = {"clearcolor", "motion"};

// Copies a name table into a vector for didYouMean and key searches.
template <std::size_t N>
std::vector<std::string> list(const char* const (&names)[N]) {
    return std::vector<std::string>(std::begin(names), std::end(names));
}

// Accepts an optional sign and digits, plus one decimal point when integer is false. At least one
// digit is needed and nothing may follow. Example: "-.5" and "5." are numbers, "." and "1e3" are
// not.
bool isNumber(const std::string& token, bool integer) {
    std::size_t p = 0;
    if (p < token.size() && (token[p] == '+' || token[p] == '-')) ++p;
    std::size_t digits = 0;
    while (p < token.size() && std::isdigit(static_cast<unsigned char>(token[p]))) ++p, ++digits;
    if (!integer && p < token.size() && token[p] == '.') {
        ++p;
        while (p < token.size() && std::isdigit(static_cast<unsigned char>(token[p])))
            ++p, ++digits;
    }
    return digits > 0 && p == token.size();
}
}  // namespace

void SceneChecker::error(int line, int column, const std::string& message) {
    out_.error(file_, line, column, message);
}

void SceneChecker::warning(int line, int column, const std::string& message) {
    out_.warning(file_, line, column, message);
}

// Exact match, with no trimming and no case folding: that is what marks a line as a real block
// start.
SceneChecker::Block SceneChecker::keyword(const std::string& line) {
    if (line == "Material") return Block::Material;
    if (line == "Motion") return Block::Motion;
    if (line == "MeshObject") return Block::MeshObject;
    if (line == "Camera") return Block::Camera;
    if (line == "CameraMotion") return Block::CameraMotion;
    return Block::None;
}

void SceneChecker::check(const std::string& text, const std::string& shownName) {
    file_ = shownName;
    // The file's lines, without their line ends (a carriage return before one is dropped).
    std::vector<std::string> lines;
    // A final line without a line end is kept. A trailing line end adds no empty line, because pos
    // then equals the size.
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
        pos = end + 1;
    }
    // First every name the file defines, so a missing one can point at a later definition.
    {
        Block b = Block::None;
        int number = 0;
        for (const std::string& line : lines) {
            ++number;
            // Outside a block, a line that is a keyword once its blanks are trimmed opens one in
            // this pass.
            if (b == Block::None) {
                b = keyword(trimmed(line));
                continue;
            }
            if (equalsIgnoringCase(trimmed(line), "End")) {
                b = Block::None;
                continue;
            }
            const std::string t = trimmed(line);
            if (t.compare(0, 5, "name ") != 0) continue;
            // Motion names are taken raw after "name ", blanks included, because keyValueLine
            // records the value the same way; other names are trimmed.
            const std::string name = b == Block::Motion || b == Block::CameraMotion
                                         ? line.substr(line.find("name ") + 5)
                                         : trimmed(t.substr(5));
            if (b == Block::Material) allMaterials_.push_back({name, number});
            if (b == Block::Motion) allMotions_.push_back({name, number});
            if (b == Block::CameraMotion) allCameraMotions_.push_back({name, number});
        }
    }

    int number = 0;
    for (const std::string& line : lines) {
        ++number;

        // The limit and the message depend on whether the line lies inside a block. The column
        // points at the first character past the limit.
        const std::size_t limit = block_ == Block::None ? kMaxTopLine : kMaxBlockLine;
        if (line.size() > limit) {
            warning(number, int(limit) + 1,
                    "line is " + std::to_string(line.size()) +
                        " characters long, over the scene format's limit of " +
                        std::to_string(limit) +
                        (block_ == Block::None ? " at top level" : " in a block"));
        }
        if (block_ != Block::None) {
            // A block keyword where "End" is missing.
            const Block next = keyword(line);
            // The current block is closed, so its definition is still recorded, and the new block
            // is opened so its lines are checked normally.
            if (next != Block::None) {
                error(number, 1,
                      "missing 'End' before " + quoted(line) + ": the block of line " +
                          std::to_string(blockLine_) + " reads it as one of its lines");
                close();
                open(next, number);
                continue;
            }
            // Motion blocks hold key-and-expression lines; the other blocks hold space-separated
            // words.
            if (block_ == Block::Motion || block_ == Block::CameraMotion)
                keyValueLine(line, number);
            else
                tokenLine(line, number);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        // Passes over lines of blanks. The search starts at index 1 because the first character is
        // known not to be '#'; a one-character line is passed over as well.
        if (line.find_first_not_of(" \t", 1) == std::string::npos) continue;
        // "bah" in any case stops the walk. A block still open is closed and parents are checked
        // after the loop.
        if (equalsIgnoringCase(line, "bah")) break;
        const Block block = keyword(line);
        if (block != Block::None) {
            open(block, number);
            continue;
        }
        // A keyword in the wrong case or with blanks around it.
        const std::string t = trimmed(line);
        // Finds the keyword the trimmed line matches in any case.
        const Block meant = [&] {
            for (const char* k : kKeywords) {
                if (equalsIgnoringCase(t, k)) return keyword(k);
            }
            return Block::None;
        }();
        if (meant != Block::None) {
            std::string exact;
            for (const char* k : kKeywords) {
                if (equalsIgnoringCase(t, k)) exact = k;
            }
            const bool blanks = t.size() != line.size();
            // With leading blanks the column is 1; with only trailing blanks it is the first
            // trailing blank, so "Camera  " gives 7.
            const int column =
                blanks
                    ? int(line[0] == ' ' || line[0] == '\t' ? 1 : line.find_last_not_of(" \t") + 2)
                    : 1;
            error(number, column,
                  quoted(line) + " is not the block keyword " + quoted(exact) +
                      (blanks ? " (blanks around it)" : " (keywords are case-sensitive)") +
                      ": the reader ignores it and the lines of its block");
            // The block is opened anyway so its lines are still checked.
            open(meant, number);
            continue;
        }
        if (equalsIgnoringCase(t, "End")) {
            error(number, 1, "'End' outside a block");
            continue;
        }
        error(number, 1,
              "unknown line " + quoted(line) + didYouMean(t, list(kKeywords)) +
                  ": expected a block keyword (Material, Motion, MeshObject, Camera, "
                  "CameraMotion), a comment or bah");
    }
    if (block_ != Block::None) close();
    checkParents();
}

void SceneChecker::open(Block block, int number) {
    // Resets the per-block state. parentLine_ and parentColumn_ are left as they are, since they
    // are read only when parent_ is set.
    block_ = block;
    blockLine_ = number;
    recordName_.clear();
    hasNode_ = hasMaterial_ = materialReported_ = false;
    parent_.clear();
    meshName_.clear();
}

void SceneChecker::close() {
    // A definition becomes visible to lookup only here, at its End, so a block cannot use a record
    // defined later in the file. A Camera block records nothing.
    switch (block_) {
    case Block::Material:
        materials_.push_back({recordName_, blockLine_});
        break;
    case Block::Motion:
        motions_.push_back({recordName_, blockLine_});
        break;
    case Block::CameraMotion:
        cameraMotions_.push_back({recordName_, blockLine_});
        break;
    case Block::MeshObject:
        if (!hasNode_) {
            error(blockLine_, 1,
                  "MeshObject block without 'mesh' or 'particles': it has no node "
                  "to draw");
        }
        // Tested at End so the order of the lines within the block does not matter.
        if (!hasMaterial_ && !materialReported_) {
            error(blockLine_, 1,
                  "MeshObject block without 'material': its node has nothing to "
                  "be drawn with");
        }
        meshObjects_.push_back(
            {meshName_, hasNode_, parent_, blockLine_, parentLine_, parentColumn_});
        break;
    default:
        break;
    }
    block_ = Block::None;
}

bool SceneChecker::lookup(const std::vector<Named>& records, const std::string& what,
                          const Token& name, int number) {
    // Only records closed before this line count as defined.
    for (const Named& r : records) {
        if (r.name == name.text) return true;
    }
    // Any other what, here "camera motion", selects the camera motion list.
    const std::vector<Named>& all = what == "material" ? allMaterials_
                                    : what == "motion" ? allMotions_
                                                       : allCameraMotions_;
    // The first pass's list tells a later definition apart from a misspelling.
    for (const Named& r : all) {
        if (r.name == name.text) {
            error(number, name.column,
                  "no " + what + " " + quoted(name.text) +
                      " yet: it is "
                      "defined only at line " +
                      std::to_string(r.line) + ", after this block");
            return false;
        }
    }
    std::vector<std::string> names;
    for (const Named& r : records) names.push_back(r.name);
    // Suggestions come only from names already defined.
    error(number, name.column,
          "no " + what + " " + quoted(name.text) + didYouMean(name.text, names));
    return false;
}

bool SceneChecker::numbers(const std::vector<Token>& t, std::size_t count, int number,
                           const std::string& line) {
    // With too few values the column goes just past the line's end, where a missing value would
    // go. Extra words are not checked.
    if (t.size() < 1 + count) {
        error(number, int(line.size()) + 1,
              quoted(t[0].text) + " needs " + std::to_string(count) +
                  (count == 1 ? " value" : " values"));
        return false;
    }
    bool ok = true;
    for (std::size_t i = 1; i <= count; ++i) {
        // Only exponent takes a decimal value; every other numeric key needs integers.
        const bool integer = t[0].text != "exponent";
        if (!isNumber(t[i].text, integer)) {
            error(number, t[i].column,
                  quoted(t[i].text) + " is not " + (integer ? "an integer" : "a number"));
            ok = false;
        }
    }
    return ok;
}

void SceneChecker::tokenLine(const std::string& line, int number) {
    // A bare End, in any case, closes the block.
    if (equalsIgnoringCase(line, "End")) {
        close();
        return;
    }
    if (equalsIgnoringCase(trimmed(line), "End")) {
        // Same column rule as for a misplaced keyword. The block is then closed, so the following
        // lines are checked at top level.
        const int column =
            line[0] == ' ' || line[0] == '\t' ? 1 : int(line.find_last_not_of(" \t")) + 2;
        error(number, column,
              "'End' with blanks around it does not close the block: the lines "
              "after it are read as lines of this block");
        close();
        return;
    }
    std::vector<Token> t;
    bool tab = false;
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            // Only the first tab of a line is reported.
            if (line[i] == '\t' && !tab) {
                tab = true;
                error(number, int(i) + 1,
                      "tab character: only spaces separate words and indent "
                      "lines in a scene file");
            }
            ++i;
        }
        if (i >= line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Each word's column is the 1-based position of its first character.
        t.push_back({line.substr(start, i - start), int(start) + 1});
    }
    if (t.empty() || t[0].text[0] == '#') return;
    const std::string& key = t[0].text;
    // True when more than count words follow the key; otherwise the error is placed at the line's
    // end.
    auto needs = [&](std::size_t count, const char* what) {
        if (t.size() > count) return true;
        error(number, int(line.size()) + 1, quoted(key) + " needs " + what);
        return false;
    };
    if (block_ == Block::Material) {
        if (key == "name") {
            if (needs(1, "a name")) recordName_ = t[1].text;
        } else if (key == "ambient" || key == "diffuse" || key == "specular") {
            numbers(t, 3, number, line);
        } else if (key == "exponent") {
            numbers(t, 1, number, line);
        } else if (key == "lit" || key == "smooth" || key == "transparent") {
        } else if (key == "texture") {
            if (!needs(2, "a file and a blend word (replacing, additive or modulating)")) {
                // With a file but no blend word, the file is still recorded in files_.
                if (t.size() == 2) {
                    files_.push_back(
                        {t[1].text, ParamContent::ImageFile, file_, number, t[1].column});
                }
                return;
            }
            files_.push_back({t[1].text, ParamContent::ImageFile, file_, number, t[1].column});
            const std::vector<std::string> words = {"replacing", "additive", "modulating"};
            // An unknown blend word only warns, and the message says what the layer then does.
            if (std::find(words.begin(), words.end(), t[2].text) == words.end()) {
                warning(number, t[2].column,
                        "unknown blend word " + quoted(t[2].text) + didYouMean(t[2].text, words) +
                            ": the layer modulates");
            }
        } else {
            warning(number, t[0].column,
                    "a Material block has no key " + quoted(key) +
                        didYouMean(key, list(kMaterialKeys)) + "; the line is ignored");
        }
    } else if (block_ == Block::MeshObject) {
        if (key == "name") {
            if (needs(1, "a name")) meshName_ = t[1].text;
        } else if (key == "mesh") {
            if (needs(1, "an object file")) {
                // Both mesh and particles give the object a node, which motion and parent depend
                // on.
                hasNode_ = true;
                files_.push_back({t[1].text, ParamContent::ObjectFile, file_, number, t[1].column});
            }
        } else if (key == "particles") {
            if (needs(2, "an object file and a particle size")) {
                hasNode_ = true;
                files_.push_back({t[1].text, ParamContent::ObjectFile, file_, number, t[1].column});
                if (!isNumber(t[2].text, false)) {
                    error(number, t[2].column, quoted(t[2].text) + " is not a number");
                }
            }
        } else if (key == "material") {
            if (needs(1, "a material name")) {
                // A failed lookup has already reported itself; materialReported_ keeps close from
                // adding a second error.
                if (lookup(materials_, "material", t[1], number))
                    hasMaterial_ = true;
                else
                    materialReported_ = true;
            }
        } else if (key == "parent") {
            if (needs(1, "a mesh object name")) {
                // Only the last parent line counts. It is resolved in checkParents, because the
                // parent may be defined later in the file.
                parent_ = t[1].text;
                parentLine_ = number;
                parentColumn_ = t[1].column;
            }
        } else if (key == "motion") {
            if (needs(1, "a motion name")) {
                // The node must come before its motion; the motion name is still looked up either
                // way.
                if (!hasNode_) {
                    error(number, t[0].column,
                          "'motion' before 'mesh' or 'particles': there is "
                          "no node yet to move");
                }
                lookup(motions_, "motion", t[1], number);
            }
        } else {
            warning(number, t[0].column,
                    "a MeshObject block has no key " + quoted(key) +
                        didYouMean(key, list(kMeshObjectKeys)) + "; the line is ignored");
        }
    } else if (block_ == Block::Camera) {
        if (key == "clearcolor") {
            numbers(t, 3, number, line);
        } else if (key == "motion") {
            if (needs(1, "a camera motion name"))
                lookup(cameraMotions_, "camera motion", t[1], number);
        } else {
            warning(number, t[0].column,
                    "a Camera block has no key " + quoted(key) +
                        didYouMean(key, list(kCameraKeys)) + "; the line is ignored");
        }
    }
}

void SceneChecker::keyValueLine(const std::string& line, int number) {
    // Only spaces are skipped, so a tab-indented key keeps its tab and is caught below.
    std::size_t k = line.find_first_not_of(' ');
    if (k == std::string::npos) return;
    std::size_t keyEnd = line.find(' ', k);
    if (keyEnd == std::string::npos) keyEnd = line.size();
    const std::string key = line.substr(k, keyEnd - k);
    // "End" exactly closes the block at any indent; other spellings of End close it only at column
    // 1.
    if (key == "End" || (k == 0 && equalsIgnoringCase(key, "End"))) {
        close();
        return;
    }
    if (key[0] == '#') return;
    const bool camera = block_ == Block::CameraMotion;
    const std::vector<std::string> keys = camera ? list(kCameraMotionKeys) : list(kMotionKeys);
    const std::size_t tab = key.find('\t');
    // The key runs up to the first space, so a tab inside it joins the key and the value into one
    // word.
    if (tab != std::string::npos) {
        error(number, int(k + tab) + 1,
              "tab character: the key runs up to the first space, so "
              "it becomes " +
                  quoted(key.substr(0, tab) + "\\t...") + ", which is no key");
        return;
    }
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        warning(number, int(k) + 1,
                std::string("a ") + (camera ? "CameraMotion" : "Motion") + " block has no key " +
                    quoted(key) + didYouMean(key, keys) + "; the line is ignored");
        return;
    }
    // The value starts one past the key's end and keeps any further blanks.
    const std::size_t valueStart = keyEnd + 1;
    if (valueStart >= line.size() ||
        line.find_first_not_of(" \t", valueStart) == std::string::npos) {
        error(number, int(keyEnd) + 1, quoted(key) + " without a value");
        return;
    }
    const std::string value = line.substr(valueStart);
    if (key == "name") {
        // Names are kept raw, matching what the first pass collected for these blocks.
        recordName_ = value;
        return;
    }
    Expression expression;
    std::string message;
    int position = 0;
    // position is an offset into the value, clamped to 0, so the column lands on the failing
    // character. Example: a value at index 11 with position 4 gives column 16.
    if (!expression.compileChecked(value, &message, &position)) {
        error(number, int(valueStart) + 1 + std::max(0, position),
              "expression for " + quoted(key) + " does not compile: " + message);
    }
}

void SceneChecker::checkParents() {
    const std::size_t n = meshObjects_.size();
    // Only mesh objects with a node can be parents, and the first one with the name wins.
    auto find = [&](const std::string& name) -> int {
        for (std::size_t i = 0; i < n; ++i) {
            if (meshObjects_[i].hasNode && meshObjects_[i].name == name) return int(i);
        }
        return -1;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const MeshObjectRecord& m = meshObjects_[i];
        if (m.parent.empty()) continue;
        const int p = find(m.parent);
        if (p < 0) {
            // The object's own name is left out of the suggestions.
            std::vector<std::string> names;
            for (const auto& other : meshObjects_) {
                if (other.name != m.name) names.push_back(other.name);
            }
            error(m.parentLine, m.parentColumn,
                  "no mesh object " + quoted(m.parent) + didYouMean(m.parent, names) +
                      " to be the parent: this node is never drawn");
            continue;
        }
        if (std::size_t(p) == i) {
            error(m.parentLine, m.parentColumn,
                  quoted(m.name) +
                      " names itself as its parent: "
                      "it is never drawn");
            continue;
        }
        // Follow the parents; a walk that comes back to i is a cycle.
        std::vector<bool> seen(n, false);
        std::string chain = quoted(m.name);
        int at = p;
        while (at >= 0 && !seen[std::size_t(at)] && std::size_t(at) != i) {
            seen[std::size_t(at)] = true;
            chain += " -> " + quoted(meshObjects_[std::size_t(at)].name);
            const std::string& up = meshObjects_[std::size_t(at)].parent;
            at = up.empty() ? -1 : find(up);
        }
        // Example: A names B and B names A. For A, the walk visits B, returns to A and reports
        // "'A' -> 'B' -> 'A'"; B then reports its own cycle. A walk that ends at a missing parent
        // reports nothing here, because the object with that parent reports it itself.
        if (at >= 0 && std::size_t(at) == i) {
            error(m.parentLine, m.parentColumn,
                  "parent cycle: " + chain + " -> " + quoted(m.name) + "; none of them is drawn");
        }
    }
}
