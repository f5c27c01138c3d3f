/*
 * Maps each ParamKind to the name the reference prints; "?" only for a value outside the four
 * enumerators.
 */
#include "framework/ParamSpec.h"

const char* paramKindName(ParamKind kind) {
    switch (kind) {
    case ParamKind::Number: return "number";
    case ParamKind::Integer: return "integer";
    case ParamKind::Text: return "text";
    case ParamKind::Expression: return "expression";
    }
    return "?";
}
