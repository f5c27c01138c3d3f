/*
 * Wraps a parser that compiles a formula over the single variable t. The three compile variants
 * differ only in how they report errors: a stderr message, nothing, or output arguments. After a
 * failed compile, eval returns 0.
 */
#include "framework/Expression.h"

#include "framework/Output.h"

bool Expression::compile(const std::string& text, const char* owner, const char* param) {
    const char* ownerName = owner ? owner : "";
    const char* paramName = param ? param : "";
    if (text.empty()) {
        ok_ = false;
        errorPosition_ = -1;
        Output::errorf("expression error in definition \"%s\", parameter \"%s\": empty expression",
                       ownerName, paramName);
        return false;
    }
    // Parse returns a negative value on success and the error position otherwise, and that sign
    // sets ok_.
    int position = parser_.Parse(text, "t", false);
    ok_ = position < 0;
    errorPosition_ = ok_ ? -1 : position;
    if (!ok_) {
        Output::errorf("expression error in definition \"%s\", parameter \"%s\": %s at position %d "
                       "in \"%s\"",
                       ownerName, paramName, parser_.ErrorMsg(), position, text.c_str());
    }
    return ok_;
}

bool Expression::compileQuiet(const std::string& text) {
    // The quiet compile fails on empty text without calling the parser, leaving errorPosition_ at
    // -1.
    errorPosition_ = text.empty() ? -1 : parser_.Parse(text, "t", false);
    ok_ = !text.empty() && errorPosition_ < 0;
    // Sets any negative success code to -1 so that all three variants store the same value.
    if (ok_) errorPosition_ = -1;
    return ok_;
}

bool Expression::compileChecked(const std::string& text, std::string* message, int* position) {
    if (text.empty()) {
        ok_ = false;
        errorPosition_ = -1;
        if (message) *message = "empty expression";
        // The caller is told position 0 for an empty text, while errorPosition_ stays -1.
        if (position) *position = 0;
        return false;
    }
    const int at = parser_.Parse(text, "t", false);
    ok_ = at < 0;
    errorPosition_ = ok_ ? -1 : at;
    if (!ok_) {
        if (message) *message = parser_.ErrorMsg();
        if (position) *position = at;
    }
    return ok_;
}

void Expression::optimize() {}

float Expression::eval(float t) const {
    // After a failed compile, every t evaluates to 0 without calling the parser.
    if (!ok_) return 0.0f;
    // The single slot matches the one variable name "t" given to Parse.
    const double vars[1] = {static_cast<double>(t)};
    return static_cast<float>(parser_.Eval(vars));
}
