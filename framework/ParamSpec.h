#pragma once

#include <vector>

// What an effect type reads from its parameter tables: one row per parameter. Each type
// keeps its rows next to its code; `vantar check` and `vantar types` read them, and a test
// fails when a type reads a parameter its rows do not list.

// How the script must write the value (the first character of the value text decides the
// table it lands in: '%' integer, a digit a number, anything else a text).
enum class ParamKind {
    Number,      // a float: the value starts with a digit ("2.5")
    Integer,     // an integer: "%4"
    Text,        // a text: a word, a file name, or a quoted text
    Expression,  // a text compiled as an expression of t ("sin(t)", "(0.5+t)")
};

// When the effect reads it.
enum class ParamWhen {
    Init,        // once, in init()
    EveryFrame,  // in every render()
};

// What a text names, so the checker can look at it.
enum class ParamContent {
    Plain,
    ImageFile,   // TGA or JPEG image
    ObjectFile,  // LightWave object (LWOB)
    SceneFile,   // scene description file
    Word,        // one of the words in ParamSpec::words
};

struct ParamSpec {
    const char* name;
    ParamKind kind;
    bool required;      // the script must set it (numbers have no default; some texts neither)
    ParamWhen when;
    const char* meaning;  // one line for the reference: what it does, and what missing means
    ParamContent content = ParamContent::Plain;
    const char* words = nullptr;  // Word: the accepted words, separated by single spaces
};

using ParamSpecs = std::vector<ParamSpec>;

// The kind's name as the reference writes it ("number", "integer", "text", "expression").
const char* paramKindName(ParamKind kind);
