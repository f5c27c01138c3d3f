#include "framework/Expression.h"

#include "framework/Output.h"

bool Expression::compile(const std::string& text, const char* owner, const char* param) {
    const char* ownerName = owner ? owner : "";
    const char* paramName = param ? param : "";
    if (text.empty()) {
        ok_ = false;
        Output::errorf("expression error in definition \"%s\", parameter \"%s\": empty expression",
                       ownerName, paramName);
        return false;
    }
    int position = parser_.Parse(text, "t", false);
    ok_ = position < 0;
    if (!ok_) {
        Output::errorf("expression error in definition \"%s\", parameter \"%s\": %s at position %d "
                       "in \"%s\"",
                       ownerName, paramName, parser_.ErrorMsg(), position, text.c_str());
    }
    return ok_;
}

bool Expression::compileQuiet(const std::string& text) {
    ok_ = !text.empty() && parser_.Parse(text, "t", false) < 0;
    return ok_;
}

bool Expression::compileChecked(const std::string& text, std::string* message, int* position) {
    if (text.empty()) {
        ok_ = false;
        if (message) *message = "empty expression";
        if (position) *position = 0;
        return false;
    }
    const int at = parser_.Parse(text, "t", false);
    ok_ = at < 0;
    if (!ok_) {
        if (message) *message = parser_.ErrorMsg();
        if (position) *position = at;
    }
    return ok_;
}

void Expression::optimize() {}

float Expression::eval(float t) const {
    if (!ok_) return 0.0f;
    const double vars[1] = {static_cast<double>(t)};
    return static_cast<float>(parser_.Eval(vars));
}
