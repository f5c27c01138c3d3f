#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Diagnostics.h"
#include "framework/ParamSpec.h"

// A file that a show's script or scene file names, at the place that names it.
struct FileReference {
    std::string name;      // as written: relative to the show's folder
    ParamContent content;  // ImageFile, ObjectFile or SceneFile
    std::string where;     // file that names it (as reported)
    int line = 0;
    int column = 0;
};

// An effect type as the checker sees it.
struct EffectTypeInfo {
    std::string name;
    const ParamSpecs* parameters = nullptr;
};

// Reads an effect-graph script as the show's reader does, line by line, and reports every
// problem at its line and column: the line syntax, definitions and their parameters
// against each type's parameter table, instances, links and their time windows. After a
// problem whose fix is plain (a tab for a space, a block line that breaks the block) it
// reads on as if it were fixed, so one mistake is reported once, not again by every line
// that depends on it. Opens no window and loads nothing: the files the script names are
// collected in files() for the caller to check.
class ScriptChecker {
public:
    static constexpr std::size_t kMaxLine = 199;  // the reader's limit, line end excluded
    static constexpr float kShowEnd = 170.0f;     // the root sees show times 0..170

    ScriptChecker(std::vector<EffectTypeInfo> types, Diagnostics& diagnostics)
        : types_(std::move(types)), out_(diagnostics) {}

    // Checks the script text; shownName is the file as diagnostics name it, rootName the
    // instance the show starts from ("iDemo").
    void check(const std::string& text, const std::string& shownName, const std::string& rootName);

    const std::vector<FileReference>& files() const { return files_; }

private:
    struct Token {
        std::string text;
        int column = 0;  // 1-based
    };
    struct Binding {
        std::string name;
        std::string value;  // the value text as the reader takes it
        int line = 0;
        int nameColumn = 0;
        int valueColumn = 0;
    };
    struct Definition {
        std::string name;
        std::string type;
        const ParamSpecs* parameters = nullptr;  // null: unknown type (not checked)
        int line = 0;
        int column = 0;
        bool duplicate = false;  // a second definition of the name: binds nothing
        std::vector<Binding> bindings;
    };
    struct Instance {
        std::string name;
        std::string definition;
        float start = 0;
        float end = 0;
        int line = 0;
        int column = 0;      // of the name
        int timeColumn = 0;  // of the start time
    };
    struct Link {
        int child = 0;  // index into instances_
        int parent = 0;
        int line = 0;
        int column = 0;
    };

    void error(int line, int column, const std::string& message);
    void warning(int line, int column, const std::string& message);

    // Splits at spaces (and, when tabsSeparate, at tabs too).
    static std::vector<Token> tokens(const std::string& line, bool tabsSeparate);
    void statement(const std::string& line, int number);
    void definitionLine(const std::vector<Token>& t, const std::string& line, int number);
    // One line inside a block; false when it closes the block.
    bool blockLine(const std::string& line, int number);
    void instanceLine(const std::vector<Token>& t, const std::string& line, int number);
    void childLine(const std::vector<Token>& t, const std::string& line, int number);
    void bind(const std::string& name, int nameColumn, const std::string& value, int valueColumn,
              int number);

    void checkParameters(const Definition& d);
    void checkBinding(const Definition& d, const Binding& b, const ParamSpec& row);
    // True when a value of this form lands in the table a parameter of kind is read from.
    static bool kindMatches(const std::string& value, ParamKind kind);
    void checkTree(const std::string& rootName);

    int findDefinition(const std::string& name) const;
    int findInstance(const std::string& name) const;
    bool reaches(int from, int to) const;

    std::vector<EffectTypeInfo> types_;
    Diagnostics& out_;
    std::string file_;

    std::vector<Definition> definitions_;
    std::vector<Instance> instances_;
    std::vector<Link> links_;
    std::vector<FileReference> files_;
    std::map<std::string, int> laterDefinitions_;  // name -> line of its first definition
    std::map<std::string, int> laterInstances_;    // name -> line of its first createInstance
    std::set<std::string> named_;  // words of lines reported as broken: links they may have meant

    int block_ = -2;     // definition whose block is open: index, -1 an unusable one, -2 none
    int blockLine_ = 0;  // line of the open block's definition
    bool stop_ = false;
};
