// Arbitrary text through Expression::compile, optimize and eval.
//
// The function parser library is not built with coverage, so the fuzzer would see no new
// paths inside it. Instead each outcome — the parser's message and error position, and the
// kind of value every evaluation gives — is marked in libFuzzer's extra counters, so inputs
// that reach new outcomes are kept.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/Expression.h"
#include "framework/Output.h"
#include "tests/support/OutputCapture.h"

namespace {

constexpr std::size_t kCounters = 1 << 14;
__attribute__((section("__libfuzzer_extra_counters"))) std::uint8_t counters[kCounters];

void mark(std::size_t feature) {
    std::uint8_t& c = counters[feature % kCounters];
    if (c < 255) ++c;
}

// 0 NaN, 1 infinite, 2 zero, 3 subnormal, 4 normal; the sign doubles it.
int valueKind(float v) {
    const int kind = std::fpclassify(v) == FP_NAN        ? 0
                     : std::fpclassify(v) == FP_INFINITE ? 1
                     : std::fpclassify(v) == FP_ZERO     ? 2
                     : std::fpclassify(v) == FP_SUBNORMAL ? 3
                                                          : 4;
    return kind * 2 + (std::signbit(v) ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    OutputCapture quiet;
    Expression plain;
    const bool ok = plain.compile(text, "", "");
    // The message names the parser's complaint and its position; the text itself follows
    // after " in \"" and is left out.
    const std::string& err = quiet.err();
    mark(std::hash<std::string>()(err.substr(0, err.find(" in \""))));
    if (!ok) return 0;

    Expression optimised;
    optimised.compile(text, "", "");
    optimised.optimize();
    std::size_t outcome = 1;
    for (float t : {0.0f, -1.0f, 0.5f, 3.14159265f, 1e6f}) {
        const float a = plain.eval(t);
        const float b = optimised.eval(t);
        outcome = outcome * 31 + std::size_t(valueKind(a) * 10 + valueKind(b));
        mark(outcome);
    }
    return 0;
}
