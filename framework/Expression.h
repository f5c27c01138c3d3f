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
    // Compiles text without any message; on failure *message gets the parser's message and
    // *position the 0-based index in text where it stopped (0 for an empty text).
    bool compileChecked(const std::string& text, std::string* message, int* position);
    // Kept for callers written against the optimising parser; does nothing. The library's
    // Optimize() can loop forever on ordinary input (a tiny constant raised to a negative
    // power of t, "1e-320^-t") and offers no way to bound it, so it is never called:
    // expressions are evaluated as parsed (FrameworkBench measures what that costs).
    void optimize();
    // Value at time t (widened to double), narrowed to float; 0 when compilation failed
    // or nothing was compiled.
    float eval(float t) const;
    bool valid() const { return ok_; }

private:
    mutable FunctionParser parser_;
    bool ok_ = false;
};
