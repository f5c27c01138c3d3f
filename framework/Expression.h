#pragma once

#include <string>

#include <fparser.hh>

// A compiled expression of the single variable t (radians). Every effect compiles its
// time-dependent parameters through this class so that failures are reported the same way.
class Expression {
public:
    // Compiles text. On failure writes one message to stderr naming owner (the effect
    // definition), param, the parser's message and the error position; the expression then
    // evaluates as 0. Returns true on success.
    bool compile(const std::string& text, const char* owner, const char* param);
    // Compiles text without reporting a failure (for texts that are known to be optional).
    bool compileQuiet(const std::string& text);
    // Runs the library's optimisation step (no effect on a failed compile).
    void optimize();
    // Value at time t (widened to double), narrowed to float; 0 when compilation failed
    // or nothing was compiled.
    float eval(float t) const;
    bool valid() const { return ok_; }
    // After a failed compile: the parser's message and the position where it stopped
    // (-1 and an empty message when the last compile succeeded or the text was empty).
    const char* errorMessage() const { return errorPosition_ >= 0 ? parser_.ErrorMsg() : ""; }
    int errorPosition() const { return errorPosition_; }

private:
    mutable FunctionParser parser_;
    bool ok_ = false;
    int errorPosition_ = -1;
};
