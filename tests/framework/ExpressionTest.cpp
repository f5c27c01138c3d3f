/*
 * Checks Expression, which compiles a formula in the single variable t, can optimise it, and then
 * evaluates it per call. compile() reports a failure as one error line naming the definition and
 * parameter, compileQuiet() reports nothing, and compileChecked() is driven here with null names.
 * After a failure, eval returns 0, and errorPosition() and errorMessage() describe the last
 * compile. Exponent texts that could hang are guarded by an alarm, and an allocation counter
 * checks that evaluation stays off the heap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>
#include <string>

#include "framework/Expression.h"
#include "framework/Output.h"
#include "support/AllocationCounter.h"
#include "support/OutputCapture.h"

namespace {

TEST(Expression, EvaluatesFunctionsOfTInRadians) {
    const struct {
        const char* text;
        float t;
        float value;
    } cases[] = {
        {"0", 3, 0.0f},
        {"t*2+1", 1.5f, 4.0f},
        {"(0.5+0.5*sin(t))", 3.14159265f / 2, 1.0f},
        {"if(t<1,10,20)", 0.5f, 10.0f},
        {"if(t<1,10,20)", 1.0f, 20.0f},
        {"max(abs(t),atan2(1,1)*4)", -5, 5.0f},
        {"int(t)%3", 7.9f, 2.0f},
        {"2^t", 10, 1024.0f},
    };
    // Traced: at t = pi/2 sin is 1, giving 1. atan2(1,1)*4 is pi, which is below abs(-5). int(7.9)
    // rounds to 8 here, and 8 % 3 is 2. if takes its third argument at exactly t = 1 because t<1
    // is false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Expression e;
        OutputCapture capture;
        // Each case compiles, then optimises, then evaluates, with the error stream required to
        // stay empty.
        ASSERT_TRUE(e.compile(c.text, "def", "param"));
        e.optimize();
        EXPECT_TRUE(e.valid());
        EXPECT_NEAR(e.eval(c.t), c.value, 1e-5f);
        EXPECT_EQ(capture.err(), "");
    }
}

TEST(Expression, FailureIsReportedOnceAndEvaluatesAsZero) {
    const struct {
        const char* text;
        const char* detail;  // what the message must contain after the names
    } cases[] = {
        {"sin(t", "in \"sin(t\""},
        {"x*2", "in \"x*2\""},     // unknown variable: only t exists
        {"t+", "in \"t+\""},
        {"", "empty expression"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Expression e;
        OutputCapture capture;
        // compile returns false, and optimize and eval must still be callable on the failed
        // expression.
        EXPECT_FALSE(e.compile(c.text, "sky", "alpha"));
        e.optimize();
        EXPECT_FALSE(e.valid());
        EXPECT_EQ(e.eval(2.0f), 0.0f);
        EXPECT_EQ(e.eval(5.0f), 0.0f);
        const std::string err = capture.err();
        EXPECT_EQ(err.rfind("expression error in definition \"sky\", parameter \"alpha\": ", 0), 0u)
            << err;
        EXPECT_NE(err.find(c.detail), std::string::npos) << err;
        // The only newline must be the last character, so a failure yields exactly one line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one message: " << err;
    }
}

TEST(Expression, ReportsTheParsersPosition) {
    Expression e;
    OutputCapture capture;
    // t+(2* is five characters long, so position 5 is where the text runs out.
    e.compile("t+(2*", "d", "p");
    EXPECT_NE(capture.err().find("at position 5"), std::string::npos) << capture.err();
}

TEST(Expression, QuietCompileAndRecompile) {
    Expression e;
    OutputCapture capture;
    EXPECT_EQ(e.eval(1.0f), 0.0f);  // nothing compiled yet
    EXPECT_FALSE(e.compileQuiet(""));
    // Both quiet failures must leave the error stream empty, which is checked right after.
    EXPECT_FALSE(e.compileQuiet("sin("));
    EXPECT_EQ(capture.err(), "");
    EXPECT_TRUE(e.compileQuiet("t*3"));
    EXPECT_EQ(e.eval(2.0f), 6.0f);
    EXPECT_FALSE(e.compileQuiet("(("));  // a failed recompile drops the old expression
    EXPECT_EQ(e.eval(2.0f), 0.0f);
}

// Every way of compiling leaves errorPosition()/errorMessage() describing its own result,
// not an earlier compile's.
TEST(Expression, ErrorPositionFollowsTheLastCompile) {
    OutputCapture capture;
    const struct {
        const char* name;
        // Each way is a plain function pointer, so one loop can run the same sequence against all
        // three entry points.
        bool (*compile)(Expression&, const std::string&);
    } ways[] = {
        {"compile", [](Expression& e, const std::string& text) { return e.compile(text, "d", "p"); }},
        {"compileQuiet", [](Expression& e, const std::string& text) { return e.compileQuiet(text); }},
        {"compileChecked",
         [](Expression& e, const std::string& text) { return e.compileChecked(text, nullptr, nullptr); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Expression e;
        EXPECT_FALSE(way.compile(e, "t+(2*"));
        EXPECT_EQ(e.errorPosition(), 5);
        EXPECT_STRNE(e.errorMessage(), "");
        EXPECT_TRUE(way.compile(e, "t*2"));
        // A successful compile resets the position to -1 and the message to empty.
        EXPECT_EQ(e.errorPosition(), -1);
        EXPECT_STREQ(e.errorMessage(), "");
        EXPECT_FALSE(way.compile(e, "t+(2*"));
        // The empty text fails without a parser position, so it must clear the 5 left by the
        // previous failure rather than keep it.
        EXPECT_FALSE(way.compile(e, ""));
        EXPECT_EQ(e.errorPosition(), -1);
    }
}

// Texts on which the parser library's optimiser loops forever. Compiling, "optimising" and
// evaluating them must return, with the value the plain evaluation gives (a watchdog ends
// the test program if anything hangs).
TEST(Expression, OptimiserTrapsCompileAndEvaluateWithoutHanging) {
    const struct {
        const char* text;
        float t;
        float value;
    } cases[] = {
        {"(1e-320^-t)", 1, INFINITY},            // what the audit found in a layer's angle
        {"(1e-320^-t)", 0, 1.0f},
        {"2*(1e-310^(-t*2))+1", 0, 3.0f},
        {"if(t<0,1e-320^-t,t)", 2, 2.0f},
    };
    // alarm(20) ends the process with SIGALRM if any case hangs, and alarm(0) cancels it once
    // every case has returned.
    alarm(20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Expression e;
        OutputCapture capture;
        ASSERT_TRUE(e.compile(c.text, "def", "angle"));
        e.optimize();
        // Traced: 1e-320 raised to -1 is 1e320, beyond float range, so the result is infinity. Any
        // base raised to 0 gives 1, so 2*1+1 is 3. The if case takes its false branch and returns
        // t.
        EXPECT_EQ(e.eval(c.t), c.value);
        EXPECT_EQ(capture.err(), "");
    }
    alarm(0);
}

TEST(Expression, EvalDoesNotAllocate) {
    Expression e;
    ASSERT_TRUE(e.compile("sin(t)*cos(t*2)+if(t>3,t^2,sqrt(abs(t)))", "d", "p"));
    e.optimize();
    float sum = 0;
    // Compiling and optimising happen before the counter starts, so only the 100 evaluations are
    // measured.
    CountAllocations allocations;
    for (int i = 0; i < 100; ++i) sum += e.eval(i * 0.1f);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
