// The script pass of `vantar check`: each broken script gives exactly its diagnostic lines
// (file, line, column, message); a sound one gives none.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ScriptChecker.h"
#include "app/ShowChecker.h"

namespace {

// Three lines every case starts with: a root for the show to draw.
const std::string kRoot =
    "defineEffect g as Effect\n"
    "end\n"
    "createInstance of g as iDemo at 0 200\n";

// A layer that reads fine, for cases about what surrounds it.
const std::string kLayer =
    "defineEffect sky as FxGLLayerObject\n"
    "    textureFilename : data/sky.tga\n"
    "    alpha : min(t,1)\n"
    "end\n";

// Runs one script through a ScriptChecker built on ShowChecker's effect types and returns its
// diagnostics formatted, in the order Diagnostics::sorted gives them; each expected list is
// written in that same order. An empty result means the script was found sound.
std::vector<std::string> check(const std::string& script) {
    Diagnostics diagnostics;
    ScriptChecker checker(ShowChecker::effectTypes(), diagnostics);
    // "iDemo.txt" is the file name that starts every diagnostic line. "iDemo" is the instance the
    // checker takes as the show's root, so each case that wants a root creates an instance of
    // exactly that name, as kRoot does.
    checker.check(script, "iDemo.txt", "iDemo");
    std::vector<std::string> lines;
    for (const auto& entry : diagnostics.sorted()) lines.push_back(Diagnostics::format(entry));
    return lines;
}

// One parameterised case. The name becomes the gtest test name through the generator below, so it
// must be unique and made only of letters, digits and underscores. An empty expected list means
// the script must yield no diagnostic at all.
struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> expected;
};

// Fixture for the table below: each Case in kCases becomes one instance of the test that follows.
class ScriptCheckerCases : public ::testing::TestWithParam<Case> {};

// Comparing whole vectors checks the count, the order and every character of each line. A missing
// diagnostic fails the case, and so does an extra one, even a warning; the case name is printed
// with the failure.
TEST_P(ScriptCheckerCases, ReportsExactlyItsProblems) {
    const Case& c = GetParam();
    EXPECT_EQ(check(c.script), c.expected) << c.name;
}

const std::string kUse = "createInstance of sky as s at 0 10\naddChild s to iDemo\n";
const std::string kUseP = "createInstance of p as s at 0 10\naddChild s to iDemo\n";
// The first lines of a layer block, for cases about the lines that follow them.
const std::string kSky =
    "defineEffect sky as FxGLLayerObject\n    textureFilename : data/sky.tga\n";

const Case kCases[] = {
    {"sound", kRoot + kLayer + kUse + "bah\n", {}},
    {"tabSeparatesStatement",
     kRoot + kLayer + "createInstance of sky as s at 0 10\naddChild\ts to iDemo\n",
     {"iDemo.txt:9:9: error: tab character: only spaces separate words and indent lines, so the "
      "reader misreads this 'addChild' line"}},
    {"tabIndentsParameter",
     kRoot + kSky + "\talpha : t\nend\n" + kUse,
     {"iDemo.txt:6:1: error: tab character in the parameter name: it binds '\\talpha', which no "
      "effect reads; indent with spaces"}},
    {"tabBeforeColon",
     kRoot + kSky + "    alpha\t: t\nend\n" + kUse,
     {"iDemo.txt:6:10: error: tab character: only spaces separate words: the reader stops the "
      "block here ('invalid operator!', then it waits for a key) and ignores the rest of the "
      "block"}},
    {"endWithTrailingSpace",
     kRoot + kSky + "    alpha : t\nend \n" + kUse,
     {"iDemo.txt:7:4: error: 'end' followed by blanks does not close the block: the reader stops "
      "the block here ('invalid operator!', then it waits for a key) and ignores the rest of the "
      "block"}},
    {"commentInBlock",
     kRoot + kSky + "# the sky\n    alpha : t\nend\n" + kUse,
     {"iDemo.txt:6:1: error: comment inside a definition block: the reader stops the block here "
      "('invalid operator!', then it waits for a key) and ignores the rest of the block"}},
    {"emptyLineInBlock",
     kRoot + kSky + "\n    alpha : t\nend\n" + kUse,
     {"iDemo.txt:6:1: error: empty line inside a definition block: the reader stops the block here "
      "('invalid operator!', then it waits for a key) and ignores the rest of the block"}},
    {"badBlockLine",
     kRoot + kSky + "    bad:1\n    alpha : t\nend\n" + kUse,
     {"iDemo.txt:6:5: warning: FxGLLayerObject never reads 'bad'",
      "iDemo.txt:6:8: error: ':' must stand alone between spaces ('name : value'): the reader "
      "stops the block here ('invalid operator!', then it waits for a key) and ignores the rest of "
      "the block"}},
    {"missingEnd",
     kRoot + kSky + "    alpha : t\n" + kUse,
     {"iDemo.txt:7:1: error: missing 'end' before this line: the block of line 4 takes it as a "
      "parameter line: the reader stops the block here ('invalid operator!', then it waits for a "
      "key) and ignores the rest of the block; this line is lost"}},
    {"definitionWithoutAs",
     kRoot + "defineEffect sky FxGLLayerObject\n    alpha : t\nend\n" + kUse,
     {"iDemo.txt:4:18: error: definition without 'as': expected 'defineEffect NAME as TYPE'; the "
      "reader ignores the definition and its block"}},
    {"unknownType",
     kRoot + "defineEffect sky as FxGlLayerObject\n    alpha : t\nend\n" + kUse,
     {"iDemo.txt:4:21: error: unknown effect type 'FxGlLayerObject' (did you mean "
      "'FxGLLayerObject'?); the definition is not made"}},
    {"unknownDefinition",
     kRoot + kLayer + "createInstance of skyy as s at 0 10\naddChild s to iDemo\n",
     {"iDemo.txt:8:19: error: no definition 'skyy' (did you mean 'sky'?): the instance is not "
      "made"}},
    {"malformedInstance",
     kRoot + kLayer + "createInstance of sky s at 0 10\n",
     {"iDemo.txt:8:23: error: expected 'createInstance of DEFINITION as NAME at START END'; the "
      "reader ignores this line"}},
    {"notANumber",
     kRoot + kLayer + "createInstance of sky as s at 0 1O\naddChild s to iDemo\n",
     {"iDemo.txt:8:34: error: '1O' is not a number: the reader takes it as 1"}},
    {"unknownChild",
     kRoot + kLayer + "createInstance of sky as s at 0 10\naddChild ss to iDemo\n",
     {"iDemo.txt:9:10: error: no instance 'ss' (did you mean 's'?): the link is not made"}},
    {"unknownParent",
     kRoot + kLayer + "createInstance of sky as s at 0 10\naddChild s to idemo\n",
     {"iDemo.txt:9:15: error: no instance 'idemo' (did you mean 'iDemo'?): the link is not made"}},
    {"malformedChild",
     kRoot + kLayer + "createInstance of sky as s at 0 10\naddChild s iDemo\n",
     {"iDemo.txt:9:12: error: expected 'addChild CHILD to PARENT' ('invalid addChild in "
      "script!')"}},
    {"cycle",
     kRoot + kLayer + kUse + "createInstance of g as a at 0 10\naddChild a to s\naddChild s to a\n",
     {"iDemo.txt:12:10: error: addChild makes a cycle: 'a' is already drawn under 's'; the link is "
      "refused"}},
    {"selfChild",
     kRoot + kLayer + kUse + "addChild s to s\n",
     {"iDemo.txt:10:10: error: addChild makes 's' its own child; the link is refused"}},
    {"unreached",
     kRoot + kLayer + "createInstance of sky as s at 0 10\n",
     {"iDemo.txt:8:26: warning: instance 's' is never drawn: no addChild links it to 'iDemo'"}},
    {"noRoot",
     kLayer + "createInstance of sky as s at 0 10\n",
     {"iDemo.txt:1:1: error: no instance named 'iDemo': the show has no root and draws nothing"}},
    {"childOutsideParent",
     kRoot + kLayer +
         "createInstance of g as part at 10 20\naddChild part to iDemo\n"
         "createInstance of sky as s at 12 15\naddChild s to part\n",
     {"iDemo.txt:10:31: warning: the window of 's' (12 to 15) lies outside the time 'part' is "
      "drawn (0 to 10 in its local time; linked at line 11): it is never visible there"}},
    {"childAfterShowEnd",
     kRoot + kLayer + "createInstance of sky as s at 180 190\naddChild s to iDemo\n",
     {"iDemo.txt:8:31: warning: the window of 's' (180 to 190) lies outside the time 'iDemo' is "
      "drawn (0 to 170 in its local time; linked at line 9): it is never visible there"}},
    {"startsAfterEnd",
     kRoot + kLayer + "createInstance of sky as s at 10 5\naddChild s to iDemo\n",
     {"iDemo.txt:8:31: warning: instance 's' starts at 10, after its end 5: it is never drawn"}},
    {"lineTooLong",
     kRoot + kLayer + kUse + "# " + std::string(210, 'x') + "\n",
     {"iDemo.txt:10:200: error: line is 212 characters long: the reader takes its first 199 and "
      "stops reading the file here, so nothing after this line is read"}},
    {"byteOrderMark",
     "\xEF\xBB\xBF" + kRoot + kLayer + kUse,
     {"iDemo.txt:1:1: error: UTF-8 byte-order mark at the start of the file: the reader takes it "
      "as part of the first line, which then does nothing; save the file without it"}},
    {"lastLineWithoutLineEnd",
     kRoot + kLayer + "createInstance of sky as s at 0 10\naddChild s to iDemo",
     {"iDemo.txt:9:20: error: the last line has no line end, so the reader does not run it"}},
    {"unknownStatement",
     kRoot + kLayer + kUse + "adChild s to iDemo\n",
     {"iDemo.txt:10:1: error: unknown statement 'adChild' (did you mean 'addChild'?)"}},
    {"duplicateDefinition",
     kRoot + kLayer + kLayer + kUse,
     {"iDemo.txt:8:14: error: definition 'sky' already made at line 4: the parameters of this "
      "block go to that one",
      "iDemo.txt:9:5: warning: parameter 'textureFilename' already set at line 5: this value "
      "replaces it",
      "iDemo.txt:10:5: warning: parameter 'alpha' already set at line 6: this value replaces it"}},
    {"duplicateInstance",
     kRoot + kLayer + kUse + "createInstance of sky as s at 0 20\n",
     {"iDemo.txt:10:26: error: instance 's' already made at line 8: addChild lines and the root "
      "find that one"}},
    {"parameterNeverRead",
     kRoot + kSky + "    alpha : t\n    uscrol : t\nend\n" + kUse,
     {"iDemo.txt:7:5: warning: FxGLLayerObject never reads 'uscrol' (did you mean 'uscroll'?)"}},
    {"requiredMissing",
     kRoot + kSky + "end\n" + kUse,
     {"iDemo.txt:4:14: error: FxGLLayerObject 'sky' needs 'alpha' (expression), which is not set"}},
    {"digitThenExpression",
     kRoot + kSky + "    alpha : 0.5+0.5*sin(t)\nend\n" + kUse,
     {"iDemo.txt:6:16: error: the value starts with a digit, so it is read as the number 0.5 and "
      "the rest '+0.5*sin(t)' is dropped; 'alpha' stays unset: write (0.5+0.5*sin(t))"}},
    {"numberForExpression",
     kRoot + kSky + "    alpha : t\n    sizex : 1\n    sizey : (1)\nend\n" + kUse,
     {"iDemo.txt:7:13: error: the value starts with a digit, so it binds the number 1, but 'sizex' "
      "is an expression, which stays unset: write (1)"}},
    {"expressionDoesNotCompile",
     kRoot + kSky + "    alpha : min(t,1\nend\n" + kUse,
     {"iDemo.txt:6:20: error: expression for 'alpha' does not compile: Missing ')'"}},
    {"unknownVariable",
     kRoot + kSky + "    alpha : x*2\nend\n" + kUse,
     {"iDemo.txt:6:13: error: expression for 'alpha' does not compile: Syntax error: Unknown "
      "identifier"}},
    {"unknownBlendWord",
     kRoot + kSky + "    alpha : t\n    transparency : Additive\nend\n" + kUse,
     {"iDemo.txt:7:20: warning: unknown word 'Additive' for 'transparency' (did you mean "
      "'additive'?); FxGLLayerObject knows solid, additive or modulating"}},
    {"noValue",
     kRoot + kSky + "    alpha : t\n    angle :\nend\n" + kUse,
     {"iDemo.txt:7:12: error: no value after ':': nothing is bound ('parameter type error!!!!')"}},
    {"textStartingWithDigit",
     kRoot +
         "defineEffect sky as FxGLLayerObject\n    textureFilename : 1.tga\n"
         "    alpha : t\nend\n" +
         kUse,
     {"iDemo.txt:5:23: error: the value starts with a digit, so it binds the number 1, but "
      "'textureFilename' is a text, which stays unset: write \"1.tga\""}},
    {"quotedWithoutClosingQuote",
     kRoot +
         "defineEffect sky as FxGLLayerObject\n"
         "    textureFilename : \"data/sky.tga\n    alpha : t\nend\n" +
         kUse,
     {"iDemo.txt:5:35: warning: quoted text without a closing '\"': the reader drops its last "
      "character"}},
    {"integerGivenAsNumber",
     kRoot +
         "defineEffect p as FxAsmParticles\n    numParticles : 500\n"
         "    calc : ShitCalc\n    textureFilename : data/p.tga\nend\n" +
         kUseP,
     {"iDemo.txt:5:20: error: '500' binds a number, but 'numParticles' is an integer, which stays "
      "unset: write %500"}},
    {"negativeNumber",
     kRoot +
         "defineEffect p as FxRenderParticleSwarm\n    image : data/p.tga\n"
         "    particleSize : -2\n    textureFilename : data/p.tga\nend\n" +
         kUseP,
     {"iDemo.txt:6:20: error: '-2' is read as a text, but 'particleSize' is a number, which stays "
      "unset; a number parameter cannot be negative in a script"}},
    {"unknownCalculator",
     kRoot +
         "defineEffect p as FxAsmParticles\n    numParticles : %500\n"
         "    calc : blixtcalc\n    textureFilename : data/p.tga\nend\n" +
         kUseP,
     {"iDemo.txt:6:12: error: unknown word 'blixtcalc' for 'calc' (did you mean 'BlixtCalc'?); "
      "FxAsmParticles knows BlixtCalc, BlixtCalc2 or ShitCalc"}},
    {"afterBahNothingCounts", kRoot + kLayer + kUse + "bah\nthis is not read\n", {}},
    {"indentedEnd",
     kRoot + kSky + "    alpha : t\n    end\n" + kUse,
     {"iDemo.txt:7:1: error: 'end' must stand alone at the start of its line; indented it does not "
      "close the block: the reader stops the block here ('invalid operator!', then it waits for a "
      "key) and ignores the rest of the block"}},
    {"definitionWithoutType",
     kRoot + "defineEffect sky as\nend\n" + kUse,
     {"iDemo.txt:4:20: error: definition without a type: expected 'defineEffect NAME as TYPE'; the "
      "reader ignores the definition and its block"}},
    {"instanceBeforeDefinition",
     kRoot + kUse + kLayer,
     {"iDemo.txt:4:19: error: no definition 'sky' yet (it is made at line 6; definitions must come "
      "before their instances): the instance is not made"}},
    {"linkBeforeInstance",
     kRoot + kLayer + "addChild s to iDemo\ncreateInstance of sky as s at 0 10\n",
     {"iDemo.txt:8:10: error: no instance 's' yet (it is made at line 9; instances must come "
      "before their links): the link is not made"}},
    {"setWithTwoKinds",
     kRoot + kSky + "    alpha : t\n    alpha : 1\nend\n" + kUse,
     {"iDemo.txt:7:13: warning: 'alpha' is set again here with a value of another kind, which "
      "FxGLLayerObject never reads"}},
    {"emptyRequiredText",
     kRoot +
         "defineEffect sky as FxGLLayerObject\n    textureFilename : \"\"\n"
         "    alpha : t\nend\n" +
         kUse,
     {"iDemo.txt:5:23: error: 'textureFilename' is empty, but FxGLLayerObject needs it"}},
    {"crlfLineEnds",
     "defineEffect g as Effect\r\nend\r\ncreateInstance of g as iDemo at 0 200\r\n",
     {}},
    // Harmless forms that must not be reported: a comment indented with a tab or spaces, a
    // number with blanks after it, an expression in quotes, negative instance times.
    {"harmlessForms",
     "\t# a comment\n  # another\n" + kRoot +
         "defineEffect p as FxRenderParticleSwarm\n    image : data/p.tga\n"
         "    particleSize : 2.5  \n    textureFilename : \"data/p.tga\"\nend\n"
         "createInstance of p as s at -5 10\naddChild s to iDemo\n",
     {}},
    {"wordWithBlanksAfterIt",
     kRoot + kSky + "    alpha : t\n    transparency : additive \nend\n" + kUse,
     {"iDemo.txt:7:20: warning: unknown word 'additive ' for 'transparency' (did you mean "
      "'additive'?); FxGLLayerObject knows solid, additive or modulating (blanks after the word "
      "are part of it)"}},
    {"tabBeforeValue",
     kRoot + kSky + "    alpha : \tt\nend\n" + kUse,
     {"iDemo.txt:6:13: error: tab character before the value: the reader keeps it as part of "
      "the value; separate with spaces"}},
    {"unreachedGroup",
     kRoot + kLayer +
         "createInstance of g as part at 0 10\ncreateInstance of sky as s at 0 5\n"
         "addChild s to part\n",
     {"iDemo.txt:8:24: warning: instance 'part' is never drawn: no addChild links it to 'iDemo'"}},
};

// Instantiates ReportsExactlyItsProblems once per entry of kCases. The lambda names each instance
// after Case::name, so a failure reads
// Scripts/ScriptCheckerCases.ReportsExactlyItsProblems/<name>.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptCheckerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The bundled show's script with problems planted in it: each is reported at its line, and
// nothing else is.
TEST(ScriptChecker, FindsEveryProblemPlantedInTheBundledShow) {
    // VANTAR_SOURCE_DIR has to be defined when the test is compiled. If the file cannot be opened,
    // the stream reads no lines, and the size assertion below stops the test.
    std::ifstream in(std::string(VANTAR_SOURCE_DIR) + "/demo/iDemo.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Guards that the real show was read: a missing or truncated file fails here rather than
    // producing a confusing mismatch later.
    ASSERT_GT(lines.size(), 100u);
    // Replaces the first line equal to from (after the line `after`, when given) and
    // returns its 1-based number.
    auto plant = [&](const std::string& from, const std::string& to,
                     const std::string& after = "") {
        // When after is given, the scan first moves to the first line equal to it and then looks
        // for from starting at that same line. This is how "end" picks the closing line of the sky
        // block rather than the first "end" in the file.
        std::size_t i = 0;
        if (!after.empty()) {
            while (i < lines.size() && lines[i] != after) ++i;
        }
        while (i < lines.size() && lines[i] != from) ++i;
        // A from line that is not found is recorded as a failure without stopping the test. The
        // lambda then changes no line and returns lines.size() + 1 as the number.
        EXPECT_LT(i, lines.size()) << from;
        if (i < lines.size()) lines[i] = to;
        // Returned as text so that each call can be spliced straight into the "iDemo.txt:LINE:COL"
        // prefix of its expected diagnostic.
        return std::to_string(i + 1);
    };
    std::vector<std::string> expected;
    // The planted tab becomes column 1, the first character of the line. The order of the
    // push_back calls must match the order check() returns, because the final EXPECT_EQ compares
    // the two vectors in order.
    expected.push_back("iDemo.txt:" + plant("    alpha : min(t/4,1)", "\talpha : min(t/4,1)") +
                       ":1: error: tab character in the parameter name: it binds '\\talpha', "
                       "which no effect reads; indent with spaces");
    // Column 4 is the blank that follows the three letters of 'end'.
    expected.push_back("iDemo.txt:" + plant("end", "end ", "defineEffect sky as FxGLLayerObject") +
                       ":4: error: 'end' followed by blanks does not close the block: the reader "
                       "stops the block here ('invalid operator!', then it waits for a key) and "
                       "ignores the rest of the block");
    // Column 5 is where the parameter name starts, after four spaces of indent.
    expected.push_back("iDemo.txt:" + plant("    uscroll : t*0.05", "    uscrol : t*0.05") +
                       ":5: warning: FxGLLayerObject never reads 'uscrol' (did you mean "
                       "'uscroll'?)");
    // "    alpha : (0.25" is 17 characters long, so the missing ')' is reported at column 18, one
    // past the end of the line.
    expected.push_back("iDemo.txt:" + plant("    alpha : (0.25)", "    alpha : (0.25") +
                       ":18: error: expression for 'alpha' does not compile: Missing ')'");
    // Column 10 is the child name, just after "addChild ".
    expected.push_back(
        "iDemo.txt:" + plant("addChild bdGrain to breakdown", "addChild bdGrian to breakdown") +
        ":10: error: no instance 'bdGrian' (did you mean 'bdGrain'?): the link "
        "is not made");
    // Moving outroFlash to 20 to 21.5 puts it past the 0 to 12.5 in which its parent outro is
    // drawn. Column 42 is the start time, after the 41 characters of "createInstance of flash as
    // outroFlash at ".
    const std::string flash = plant("createInstance of flash as outroFlash at 0 1.5",
                                    "createInstance of flash as outroFlash at 20 21.5");
    // from and to are equal, so the script is left unchanged. The call only finds the number of
    // the link line, which the warning names as "linked at line N".
    const std::string link = plant("addChild outroFlash to outro", "addChild outroFlash to outro");
    expected.push_back("iDemo.txt:" + flash +
                       ":42: warning: the window of 'outroFlash' (20 to 21.5) lies outside the "
                       "time 'outro' is drawn (0 to 12.5 in its local time; linked at line " +
                       link + "): it is never visible there");
    // Rejoins the edited lines, each with a '\n', and checks that the diagnostics are exactly the
    // planted ones and that there are no others.
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    EXPECT_EQ(check(script), expected);
}

}  // namespace
