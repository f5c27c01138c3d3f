/*
 * Tests the layers under script loading. It covers ScriptTokenizer's splitting, restOfLine and
 * decimalPrefix, then ConsoleKey::waitForKey on pipes, pseudo-terminals, stop signals and
 * background jobs, then EffectRegistry::loadScript on whole script files. The script tests run in
 * a fixture that moves into a fresh temporary folder with stdin on /dev/null. There they write a
 * file, load it under OutputCapture, and compare the trace, the standard error and the definitions
 * and instances left in the registry. A fresh registry is made before every load, so earlier loads
 * leave nothing behind.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/ConsoleKey.h"
#include "framework/Effect.h"
#include "framework/EffectInstance.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "framework/ScriptTokenizer.h"
#include "tests/framework/RecordingEffect.h"
#include "support/OutputCapture.h"

namespace {

// ---- tokenizer -------------------------------------------------------------------------

std::vector<std::string> allTokens(const std::string& line) {
    ScriptTokenizer tokens(line);
    // Tokens are collected until nextToken gives nullopt, so an empty or all-space line yields an
    // empty vector.
    std::vector<std::string> result;
    while (std::optional<std::string> token = tokens.nextToken()) result.push_back(*token);
    return result;
}

// Only the space character separates tokens: a tab stays inside its token, and "speed:2" without
// spaces is a single token.
TEST(ScriptTokenizer, SplitsAtSpacesOnly) {
    const struct {
        std::string line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"", {}},
        {"    ", {}},
        {"a", {"a"}},
        {"  defineEffect   sky as  Fx  ", {"defineEffect", "sky", "as", "Fx"}},
        {"\tspeed : 2", {"\tspeed", ":", "2"}},
        {"a\tb c\t", {"a\tb", "c\t"}},
        {"speed:2", {"speed:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.line + "]");
        EXPECT_EQ(allTokens(c.line), c.tokens);
    }
}

TEST(ScriptTokenizer, RestOfLineKeepsInnerAndTrailingSpaces) {
    const struct {
        std::string line;
        // After two tokens, restOfLine skips spaces but not tabs and keeps everything that
        // follows, trailing spaces included; it gives nullopt when only spaces or nothing remain.
        std::optional<std::string> rest;  // after two tokens
    } cases[] = {
        {"alpha : (0.5 + sin(t))  ", std::string("(0.5 + sin(t))  ")},
        {"alpha :    \"two words\"", std::string("\"two words\"")},
        {"alpha : \t2", std::string("\t2")},
        {"alpha :\t2", std::nullopt},  // ":\t2" is the second token
        {"alpha :", std::nullopt},
        {"alpha :     ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.line + "]");
        ScriptTokenizer tokens(c.line);
        tokens.nextToken();
        tokens.nextToken();
        EXPECT_EQ(tokens.restOfLine(), c.rest);
        // Once restOfLine has been asked for, no further token is left on the line.
        EXPECT_EQ(tokens.nextToken(), std::nullopt);
    }
}

// decimalPrefix reads the longest leading decimal number after leading blanks, with optional sign,
// fraction and exponent. An exponent with no digits is dropped, so "7e+" gives 7. Hex, inf, nan
// and text with no leading digits all read as 0.
TEST(ScriptTokenizer, DecimalPrefixReadsDecimalNumbersOnly) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},     {"-5", -5},        {"+2.5e1x", 25},  {"-.5", -0.5},
        {"1.", 1},         {"7e", 7},         {"7e+", 7},       {"3E-1", 0.3},
        {"\t 4", 4},       {"0x10", 0},       {"inf", 0},       {"-nan", 0},
        {".", 0},          {"-", 0},          {"", 0},          {"e5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ScriptTokenizer::decimalPrefix(c.text), c.value);
    }
    // A null pointer reads as 0.
    EXPECT_EQ(ScriptTokenizer::decimalPrefix(nullptr), 0.0);
}

// ---- console key -----------------------------------------------------------------------

TEST(ConsoleKey, DoesNotReadFromANonTerminal) {
    // A pipe is not a terminal: waitForKey must return false and leave the byte that was written
    // in the pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "k", 1), 1);
    EXPECT_FALSE(ConsoleKey::waitForKey(fds[0]));
    char c = 0;
    EXPECT_EQ(read(fds[0], &c, 1), 1);  // the key is still there
    EXPECT_EQ(c, 'k');
    close(fds[0]);
    close(fds[1]);
    // -1 and a closed descriptor also give false.
    EXPECT_FALSE(ConsoleKey::waitForKey(fds[0]));  // closed
    EXPECT_FALSE(ConsoleKey::waitForKey(-1));
}

TEST(ConsoleKey, ReadsOneKeyFromATerminalAndRestoresItsSettings) {
    // A plain key without a line end (only a raw read returns), and Ctrl-C, which must be
    // read as the key instead of raising a signal that would leave the terminal mute.
    for (const std::string keys : {"kx", "\x03"}) {
        // A pseudo-terminal pair: the side opened by name plays the terminal under test, and
        // writing to the master types into it. O_NOCTTY stops it from becoming this process's
        // controlling terminal.
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        termios before{};
        ASSERT_EQ(tcgetattr(terminal, &before), 0);
        // A new pseudo-terminal starts in canonical mode; the typist uses the loss of ICANON as
        // the sign that the wait has begun.
        ASSERT_TRUE(before.c_lflag & ICANON);

        // The terminal interprets input as it arrives, so type only once the wait has put
        // it into its raw mode.
        std::thread typist([&] {
            termios now{};
            while (tcgetattr(terminal, &now) == 0 && (now.c_lflag & ICANON))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        });
        alarm(10);  // watchdog: a read that does not see the key would block forever
        EXPECT_TRUE(ConsoleKey::waitForKey(terminal));
        alarm(0);
        typist.join();
        termios after{};
        ASSERT_EQ(tcgetattr(terminal, &after), 0);
        // The wait must put back the local flags and VMIN exactly as they were before it started.
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
        close(terminal);
        close(master);
    }
}

// A stop signal during the wait ends it and the program with status 1, the terminal
// restored and the trace written so far flushed; without one, a key ends the wait and the
// program's own signal handling is back as it was.
TEST(ConsoleKey, AStopSignalEndsTheWaitAndTheProgramWithStatusOne) {
    // Each signal is tested in a child process, because the expected outcome ends that process.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        termios before{};
        ASSERT_EQ(tcgetattr(terminal, &before), 0);
        int out[2];
        ASSERT_EQ(pipe(out), 0);

        // The child sends stdout into the pipe and then waits. Exit 2 means the wait returned; the
        // alarm turns a hang into a death by signal, which fails the WIFEXITED check.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            alarm(10);  // watchdog: a wait the signal does not end
            // Like the program's own handler, which only notes the request (and restarts
            // an interrupted read).
            std::signal(sig, [](int) {});
            // This line must reach the pipe even though the child ends inside the wait, so the
            // wait has to flush the trace before exiting.
            Output::trace("before the wait\n");
            ConsoleKey::waitForKey(terminal);
            _exit(2);  // the wait returned instead of ending the program
        }
        // The parent closes its write end so that the read loop below sees end-of-file once the
        // child is gone.
        close(out[1]);
        termios now{};
        // Up to 5000 polls, 1 ms apart, wait for the child to leave canonical mode, so the signal
        // arrives during the wait rather than before it.
        for (int i = 0; i < 5000 && tcgetattr(terminal, &now) == 0 && (now.c_lflag & ICANON); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(now.c_lflag & ICANON) << "the wait never began";
        kill(child, sig);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Death by the signal's default action would show as WIFSIGNALED; the test requires an
        // ordinary exit.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 1) << "2: the wait returned";
        std::string trace;
        char buffer[256];
        // Reads to end-of-file, so the single trace line must arrive exactly once, neither lost
        // nor repeated.
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) trace.append(buffer, static_cast<std::size_t>(n));
        EXPECT_EQ(trace, "before the wait\n");
        termios after{};
        ASSERT_EQ(tcgetattr(terminal, &after), 0);
        // The terminal's flags must be restored even though the program ended from inside the
        // wait.
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        close(out[0]);
        close(terminal);
        close(master);
    }

    // A key ends the wait; the handler the program had is in place again.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    // It is static so the handler, a lambda with no captures that converts to a plain function
    // pointer, can set it.
    static volatile std::sig_atomic_t seen = 0;
    // This handler is installed before the wait. Raising SIGHUP after a key ends the wait must
    // reach it, which shows the wait restored the handler it replaced.
    auto previous = std::signal(SIGHUP, [](int) { seen = 1; });
    std::thread typist([&] {
        termios now{};
        while (tcgetattr(terminal, &now) == 0 && (now.c_lflag & ICANON))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(write(master, "k", 1), 1);
    });
    alarm(10);
    EXPECT_TRUE(ConsoleKey::waitForKey(terminal));
    alarm(0);
    typist.join();
    raise(SIGHUP);
    EXPECT_EQ(seen, 1);
    // Puts back whatever handler was installed before this test.
    std::signal(SIGHUP, previous);
    close(terminal);
    close(master);
}

TEST(ConsoleKey, DoesNotWaitInABackgroundJob) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminalName = ptsname(master);
    // The key is typed before anything waits, so a wait that read the terminal would find it at
    // once and make the job exit 1.
    ASSERT_EQ(write(master, "k", 1), 1);

    // A new session whose controlling terminal is the pseudo-terminal, and in it a job that
    // is not in the foreground. Touching the terminal there would stop the job.
    const pid_t session = fork();
    ASSERT_GE(session, 0);
    if (session == 0) {
        // Opening the terminal without O_NOCTTY right after setsid lets the pseudo-terminal become
        // the new session's controlling terminal.
        setsid();
        const int terminal = open(terminalName.c_str(), O_RDWR);
        if (terminal < 0) _exit(10);
        const pid_t job = fork();
        if (job == 0) {
            // The job gets its own process group, never made the foreground group, so it is a
            // background job of that session.
            setpgid(0, 0);
            // With default actions, touching the terminal from the background stops the job
            // instead of failing quietly, and the session process can detect that stop.
            std::signal(SIGTTOU, SIG_DFL);
            std::signal(SIGTTIN, SIG_DFL);
            alarm(10);
            _exit(ConsoleKey::waitForKey(terminal) ? 1 : 0);
        }
        int status = 0;
        // WUNTRACED also returns when the job stops; a stopped job is killed and reported as 2.
        waitpid(job, &status, WUNTRACED);
        if (WIFSTOPPED(status)) {
            kill(job, SIGKILL);
            waitpid(job, &status, 0);
            _exit(2);
        }
        // 3 reports a job that ended by a signal, such as its alarm.
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(session, &status, 0), session);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: read a key, 2: stopped by the terminal";
    close(master);
}

// ---- script files ----------------------------------------------------------------------

// Runs each test in a fresh temporary folder with stdin on /dev/null, so that the key
// wait after "invalid operator!" returns at once.
class ScriptReaderTest : public ::testing::Test {
public:
    // Each test changes into its own new folder, so script files are written and loaded by
    // relative name.
    void SetUp() override {
        char pattern[] = "/tmp/vantar-script-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd_ = cwd;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        // A duplicate of the real stdin is kept so that TearDown can restore it.
        savedStdin_ = dup(STDIN_FILENO);
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        close(devNull);
        renderLog().clear();
        freshRegistry();
    }
    // A new registry with the "Effect" and "FxRecord" prototypes.
    void freshRegistry() {
        // Replacing the registry destroys the old one, together with its definitions and instances
        // from earlier loads.
        registry_ = std::make_unique<EffectRegistry>();
        registry_->registerPrototype(std::make_unique<RecordingEffect>());
    }
    void TearDown() override {
        // Stdin and the old working folder are restored before the temporary folder is removed; rm
        // -rf runs through the shell, so the path is single-quoted.
        dup2(savedStdin_, STDIN_FILENO);
        close(savedStdin_);
        ASSERT_EQ(chdir(oldCwd_.c_str()), 0);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    static void writeFile(const std::string& name, const std::string& bytes) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Effect* definition(const std::string& name) {
        int i = registry_->definitions().find(name.c_str());
        // find returns -1 for an unknown name; entries hold untyped values that are cast back to
        // Effect here.
        return i < 0 ? nullptr : static_cast<Effect*>(registry_->definitions().entry(i).value);
    }
    EffectInstance* instance(const std::string& name) {
        int i = registry_->instances().find(name.c_str());
        return i < 0 ? nullptr
                     : static_cast<EffectInstance*>(registry_->instances().entry(i).value);
    }
    // Text parameter of a definition, or "<none>".
    std::string text(const std::string& def, const char* param) {
        Effect* e = definition(def);
        int i = e ? e->textParams.find(param) : -1;
        return i < 0 ? "<none>" : static_cast<const char*>(e->textParams.entry(i).value);
    }

    std::string dir_;
    std::string oldCwd_;
    int savedStdin_ = -1;
    std::unique_ptr<EffectRegistry> registry_;
};

// Covers a definition with text and number parameters, a plain group, two instances, one child
// link and a closing "bah".
const char* const kSample =
    "# one layer under a plain root\n"
    "defineEffect sky as FxRecord\n"
    "textureFilename : sky.tga\n"
    "alpha : (0.5+0.5*sin(t))\n"
    "speed : 2\n"
    "end\n"
    "defineEffect group as Effect\n"
    "end\n"
    "createInstance of group as iDemo at 0 200\n"
    "createInstance of sky as sky1 at 0 60\n"
    "addChild sky1 to iDemo\n"
    "bah\n";

TEST_F(ScriptReaderTest, SampleScriptTracesEveryStepAndReturnsTheRoot) {
    writeFile("iDemo.txt", kSample);
    OutputCapture capture;
    EffectInstance* root = registry_->loadScript("iDemo.txt");
    // Each defineEffect prints the prototypes it checks until it reaches the wanted type, so
    // FxRecord lists two and Effect one. Instance and link lines only echo their keyword. The root
    // name is worked out after the file is closed, and init follows.
    EXPECT_EQ(capture.out(),
              "opening iDemo.txt\n"
              "parsing file iDemo.txt\n"
              "tk: defineEffect!\n"
              "effect 0 : Effect\nname : FxRecord\n"
              "effect 1 : FxRecord\nname : FxRecord\n"
              "tk: defineEffect!\n"
              "effect 0 : Effect\nname : Effect\n"
              "tk: createInstance!\n"
              "tk: createInstance!\n"
              "tk: addChild!\n"
              "tk: bah!\n"
              "closed file\n"
              "about to calc ename\n"
              "ename: iDemo\n"
              "init sky\n");
    EXPECT_EQ(capture.err(), "");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, instance("iDemo"));
    EXPECT_EQ(root->effect, definition("group"));
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0]->name, "sky1");
    // The second number after "at" is the end time.
    EXPECT_EQ(root->children[0]->endTime, 60.0f);
    EXPECT_EQ(text("sky", "textureFilename"), "sky.tga");
    EXPECT_EQ(text("sky", "alpha"), "(0.5+0.5*sin(t))");
    // "2" is stored as a float parameter, while "sky.tga" and the bracketed expression stay text.
    EXPECT_EQ(*definition("sky")->getFloatParam("speed"), 2.0f);
}

// A script, the file name it is read under, the exact standard error, and what must hold.
struct ScriptCase {
    const char* what;
    std::string script;
    std::string err;
    // May be null when the standard error alone is what the case checks.
    std::function<void(ScriptReaderTest&, EffectInstance* root, const std::string& out)> check;
    // loadScript looks for the root instance under this name, cut at the first dot.
    std::string fileName = "iDemo.txt";
};

// Standard error when no instance named iDemo exists, including the blank line that follows.
const std::string kNoRoot = "Could not find value for parameter iDemo\n\n";
const std::string kRootDef = "defineEffect r as Effect\nend\ncreateInstance of r as iDemo at 0 100\n";
// 150 characters, used where long names and file names must be printed and matched in full.
const std::string kLong(150, 'L');

std::vector<ScriptCase> scriptCases() {
    using T = ScriptReaderTest;
    using namespace std::string_literals;
    std::vector<ScriptCase> cases = {
        {"last line without a line end is not executed",
         "defineEffect r as Effect\nend\ncreateInstance of r as iDemo at 0 1", kNoRoot,
         [](T& t, EffectInstance* root, const std::string&) {
             // The last line has no "\n", so it never runs, while the lines before it took effect.
             EXPECT_EQ(root, nullptr);
             EXPECT_NE(t.definition("r"), nullptr);
         }},
        {"bah ends reading",
         "defineEffect r as Effect\nend\nbah now\ncreateInstance of r as iDemo at 0 1\n", kNoRoot,
         [](T&, EffectInstance* root, const std::string& out) {
             EXPECT_EQ(root, nullptr);
             // Nothing after the bah line is read.
             EXPECT_EQ(out.find("tk: createInstance!"), std::string::npos);
         }},
        {"bah inside a block is a malformed parameter line",
         "defineEffect r as Effect\nbah\nend\ncreateInstance of r as iDemo at 0 1\n",
         "invalid operator!\n",
         [](T&, EffectInstance* root, const std::string& out) {
             // Inside a block, bah ends the block as malformed. "end" is then echoed as a
             // top-level keyword, and the createInstance line still runs.
             EXPECT_NE(root, nullptr);
             EXPECT_NE(out.find("tk: end!\n"), std::string::npos);
         }},
        {"CRLF line ends",
         "defineEffect r as FxRecord\r\nname : a b \r\nend\r\ncreateInstance of r as iDemo at 0 1\r\n",
         "",
         [](T& t, EffectInstance* root, const std::string&) {
             EXPECT_NE(root, nullptr);
             // The \r is dropped before the line is split, but the space in front of it stays in
             // the value.
             EXPECT_EQ(t.text("r", "name"), "a b ");
         }},
        {"tabs are not blanks",
         kRootDef + "\tdefineEffect a as FxRecord\nend\n"
                    "defineEffect b as FxRecord\n\tspeed : 2\n  x : 1\nend\n",
         "",
         [](T& t, EffectInstance*, const std::string& out) {
             EXPECT_EQ(t.definition("a"), nullptr);
             ASSERT_NE(t.definition("b"), nullptr);
             EXPECT_NE(out.find("tk: \tdefineEffect!\n"), std::string::npos);
             // The leading tab stays in the name, so the parameter is stored as "\tspeed"; the
             // spaces before x are skipped.
             EXPECT_EQ(t.definition("b")->floatParams.find("\tspeed"), 0);
             EXPECT_EQ(t.definition("b")->floatParams.find("x"), 1);
             EXPECT_EQ(t.definition("b")->floatParams.find("speed"), -1);
         }},
        {"end with a trailing space ends the block as malformed",
         kRootDef + "defineEffect a as FxRecord\nx : 1\nend \ny : 2\nend\naddChild iDemo to iDemo\n",
         "invalid operator!\naddChild iDemo to iDemo rejected: it would make iDemo its own "
         "ancestor\n",
         [](T& t, EffectInstance*, const std::string&) {
             ASSERT_NE(t.definition("a"), nullptr);
             // "end " ends the block as malformed, so "y : 2" and the bare end are read at top
             // level. The rejected addChild in the standard error shows that reading went on.
             EXPECT_EQ(t.definition("a")->floatParams.count(), 1);
             EXPECT_EQ(t.definition("a")->floatParams.find("y"), -1);
         }},
        {"definition lines without NAME as TYPE",
         kRootDef + "defineEffect a is FxRecord\nx : 1\nend\ndefineEffect b as\ndefineEffect\n",
         "invalid effect definition in script!\n\ninvalid effect definition in script!\n\n"
         "invalid effect definition in script!\n\n",
         [](T& t, EffectInstance*, const std::string& out) {
             // A definition line without "NAME as TYPE" opens no block, so "x : 1" and "end" are
             // echoed as top-level keywords.
             EXPECT_EQ(t.definition("a"), nullptr);
             EXPECT_EQ(t.definition("b"), nullptr);
             EXPECT_NE(out.find("tk: x!\ntk: end!\n"), std::string::npos);
         }},
        {"unknown type: the block addresses a missing definition",
         kRootDef + "defineEffect a as fxrecord\nx : 1\nend\n",
         "Effect fxrecord could not be created!\nCould not find value for parameter a\n\n",
         [](T& t, EffectInstance*, const std::string&) { EXPECT_EQ(t.definition("a"), nullptr); }},
        {"parameter lines without a value",
         kRootDef + "defineEffect a as FxRecord\nx :\ny :    \nz : %4\nend\n",
         "parameter type error!!!!\nparameter type error!!!!\n",
         [](T& t, EffectInstance*, const std::string& out) {
             ASSERT_NE(t.definition("a"), nullptr);
             // "x :" and "y :" with only blanks are type errors that store nothing. The % prefix
             // makes z an int of 4, which the loader echoes as "z = 4".
             EXPECT_EQ(t.definition("a")->intParams.count(), 1);
             EXPECT_EQ(t.definition("a")->requireInt("z"), 4);
             EXPECT_NE(out.find("z = 4\n"), std::string::npos);
         }},
        {"malformed child lines",
         kRootDef + "addChild iDemo iDemo\naddChild iDemo to\naddChild\n",
         "invalid addChild in script!\ninvalid addChild in script!\ninvalid addChild in script!\n",
         nullptr},
        {"malformed instance lines create nothing",
         kRootDef + "createInstance of r as a at 0\ncreateInstance r as b at 0 1\n",
         "",
         [](T& t, EffectInstance*, const std::string&) {
             // A line missing a time or the word "of" creates nothing and prints no error; only
             // iDemo exists.
             EXPECT_EQ(t.registry_->instances().count(), 1);
         }},
        {"duplicate definition names: the block binds on the first, both are initialised",
         kRootDef + "defineEffect a as FxRecord\nx : one\nend\ndefineEffect a as FxRecord\nx : two\n"
                    "y : 3\nend\n",
         "",
         [](T& t, EffectInstance*, const std::string& out) {
             // There are three entries: r and two named a. Lookups find the first a, so the second
             // block writes into it (x becomes "two", y is added) and the second object gets no
             // text. Init still runs once on each.
             ASSERT_EQ(t.registry_->definitions().count(), 3);
             EXPECT_EQ(t.text("a", "x"), "two");
             EXPECT_EQ(*t.definition("a")->getFloatParam("y"), 3.0f);
             ParamTable& defs = t.registry_->definitions();
             auto* first = static_cast<RecordingEffect*>(defs.entry(1).value);
             auto* second = static_cast<RecordingEffect*>(defs.entry(2).value);
             EXPECT_EQ(first, t.definition("a"));
             EXPECT_EQ(first->initCount, 1);
             ASSERT_NE(second, nullptr);
             EXPECT_EQ(second->textParams.count(), 0);
             EXPECT_EQ(second->initCount, 1);
             EXPECT_NE(out.find("init a\ninit a\n"), std::string::npos);
         }},
        {"duplicate instance names: links and the root find the first",
         "defineEffect r as Effect\nend\ncreateInstance of r as iDemo at 0 1\n"
         "createInstance of r as iDemo at 5 6\ncreateInstance of r as c at 0 1\n"
         "addChild c to iDemo\n",
         "",
         [](T& t, EffectInstance* root, const std::string&) {
             ASSERT_NE(root, nullptr);
             // The root is the first iDemo (start 0, not 5), and it received c.
             EXPECT_EQ(root->startTime, 0.0f);
             EXPECT_EQ(root->children.size(), 1u);
         }},
        {"instance times: signs allowed, text reads 0",
         kRootDef + "createInstance of r as a at -5 5\ncreateInstance of r as b at abc 2.5x\n"
                    "createInstance of r as c at inf 0x10\n", "",
         [](T& t, EffectInstance*, const std::string&) {
             // Times are read as decimal prefixes: "-5" keeps its sign, "abc" reads 0, "2.5x"
             // gives 2.5, and "inf" and "0x10" give 0.
             ASSERT_NE(t.instance("a"), nullptr);
             ASSERT_NE(t.instance("b"), nullptr);
             EXPECT_EQ(t.instance("a")->startTime, -5.0f);
             EXPECT_EQ(t.instance("a")->endTime, 5.0f);
             EXPECT_EQ(t.instance("b")->startTime, 0.0f);
             EXPECT_EQ(t.instance("b")->endTime, 2.5f);
             ASSERT_NE(t.instance("c"), nullptr);
             EXPECT_EQ(t.instance("c")->startTime, 0.0f);
             EXPECT_EQ(t.instance("c")->endTime, 0.0f);
         }},
        {"a NUL byte ends a line's text",
         kRootDef + "defineEffect a\0junk as FxRecord\nend\ncreateInstance of r as b\0c at 0 1\n"s +
             "addChild\0 b to iDemo\n\0defineEffect c as Effect\n"s,
         "invalid effect definition in script!\n\ninvalid addChild in script!\n",
         [](T& t, EffectInstance*, const std::string& out) {
             // A NUL ends the text of its line. So "defineEffect a" lacks "as TYPE",
             // "createInstance of r as b" lacks its times, and "addChild" has no operands. The
             // line after "\n\0" is empty and is not echoed.
             EXPECT_EQ(t.definition("a"), nullptr);
             EXPECT_EQ(t.registry_->definitions().count(), 1);
             EXPECT_EQ(t.registry_->instances().count(), 1);
             EXPECT_EQ(out.find("tk: !"), std::string::npos);
         }},
        {"a line of 199 characters is whole; reading goes on",
         kRootDef + "createInstance of r as c at 0 1\naddChild c to iDemo" + std::string(180, ' ') +
             "\r\naddChild c to iDemo" + std::string(180, ' ') + "\nbah\n",
         "",
         [](T&, EffectInstance* root, const std::string&) {
             // Each addChild line is 19 characters plus 180 spaces, 199 in all, one of them
             // followed by \r. Both run, so c is added twice.
             ASSERT_NE(root, nullptr);
             EXPECT_EQ(root->children.size(), 2u);
         }},
        {"a longer line runs its first 199 characters, then reading ends",
         // Cut at 199 characters the parent token reads "iDemo"; whole it would be "iDemoXYZ".
         kRootDef + "createInstance of r as c at 0 1\naddChild" + std::string(181, ' ') +
             "c to iDemoXYZ\naddChild c to iDemo\n",
         "",
         [](T&, EffectInstance* root, const std::string& out) {
             // "addChild" plus 181 spaces plus "c to iDemo" is 199 characters, so the cut line
             // runs with parent iDemo. Reading then stops, and the second addChild is never
             // echoed.
             ASSERT_NE(root, nullptr);
             EXPECT_EQ(root->children.size(), 1u);
             EXPECT_EQ(out.find("tk: addChild!\ntk:"), std::string::npos);
         }},
        {"very long names are printed whole",
         kRootDef + "defineEffect a as " + kLong + "\nend\n" + "createInstance of " + kLong +
             " as a at 0 1\naddChild " + kLong + " to iDemo\n",
         "Effect " + kLong + " could not be created!\n" +
             "Could not find value for parameter " + kLong + "\n\n" +
             "Could not find value for parameter " + kLong + "\n\n",
         nullptr},
        {"a child cannot become its own ancestor",
         kRootDef + "createInstance of r as a at 0 1\ncreateInstance of r as b at 0 1\n"
                    "addChild a to iDemo\naddChild b to a\naddChild iDemo to b\naddChild b to b\n",
         "addChild iDemo to b rejected: it would make iDemo its own ancestor\n"
         "addChild b to b rejected: it would make b its own ancestor\n",
         [](T& t, EffectInstance* root, const std::string&) {
             // Only the two links that would close a loop are rejected; the chain iDemo, a, b
             // stays.
             ASSERT_NE(root, nullptr);
             ASSERT_NE(t.instance("b"), nullptr);
             EXPECT_TRUE(t.instance("b")->children.empty());
             root->render(0.5f);  // must terminate
         }},
        {"comments, blank-tailed lines and an indented hash",
         kRootDef + "#defineEffect a as FxRecord\nx\nx \t \t\n #defineEffect b as FxRecord\n\n", "",
         [](T& t, EffectInstance*, const std::string& out) {
             // Neither hashed line defines anything. The indented one is echoed as a keyword, and
             // the lines holding only x, with or without trailing blanks, are not echoed.
             EXPECT_EQ(t.registry_->definitions().count(), 1);
             EXPECT_NE(out.find("tk: #defineEffect!\n"), std::string::npos);
             EXPECT_EQ(out.find("tk: x!"), std::string::npos);
         }},
        {"definitions are initialised after the whole file, instanced or not",
         "defineEffect a as FxRecord\nend\ndefineEffect b as FxRecord\nend\n" + kRootDef, "",
         [](T&, EffectInstance*, const std::string& out) {
             // Init runs after the root name is found, in definition order, for a and b even
             // though neither is instanced.
             EXPECT_NE(out.find("ename: iDemo\ninit a\ninit b\n"), std::string::npos);
         }},
        {"root name ends before the first dot", kRootDef, "",
         [](T&, EffectInstance* root, const std::string& out) {
             // "iDemo.v2.txt" gives the root name iDemo.
             EXPECT_NE(root, nullptr);
             EXPECT_NE(out.find("ename: iDemo\n"), std::string::npos);
         },
         "iDemo.v2.txt"},
        {"file names of any length",
         "defineEffect r as Effect\nend\ncreateInstance of r as " + kLong + " at 0 1\n", "",
         [](T&, EffectInstance* root, const std::string& out) {
             // A 150-character file name gives a 150-character root name.
             EXPECT_NE(root, nullptr);
             EXPECT_NE(out.find("ename: " + kLong + "\n"), std::string::npos);
         },
         kLong + ".txt"},
    };
    return cases;
}

TEST_F(ScriptReaderTest, ScriptTable) {
    // Each case gets a fresh registry and writes its own file; files from earlier cases stay in
    // the folder but are never loaded again.
    for (const ScriptCase& c : scriptCases()) {
        SCOPED_TRACE(c.what);
        freshRegistry();
        writeFile(c.fileName, c.script);
        OutputCapture capture;
        EffectInstance* root = registry_->loadScript(c.fileName.c_str());
        EXPECT_EQ(capture.err(), c.err);
        if (c.check) c.check(*this, root, capture.out());
    }
}

TEST_F(ScriptReaderTest, MalformedParameterLinesEndTheBlock) {
    // Each bad line ends the block with "invalid operator!". "before" is kept, "after" is never
    // stored, and the createInstance line after the block still finds a.
    for (const std::string bad : {"x:1", "x = 1", "x", "", "# note", " : 1", "end "}) {
        SCOPED_TRACE("[" + bad + "]");
        freshRegistry();
        writeFile("iDemo.txt", "defineEffect a as FxRecord\nbefore : 1\n" + bad +
                                   "\nafter : 2\nend\ncreateInstance of a as iDemo at 0 1\n");
        OutputCapture capture;
        EXPECT_NE(registry_->loadScript("iDemo.txt"), nullptr);
        EXPECT_EQ(capture.err(), "invalid operator!\n");
        Effect* a = definition("a");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->floatParams.find("before"), 0);
        EXPECT_EQ(a->floatParams.find("after"), -1);
    }
}

TEST_F(ScriptReaderTest, MissingFileIsReadAsEmpty) {
    OutputCapture capture;
    // An unopenable file still runs the closing steps, so the root name comes from the file name
    // and its missing instance is reported.
    EXPECT_EQ(registry_->loadScript("absent.txt"), nullptr);
    EXPECT_EQ(capture.out(),
              "opening absent.txt\ncouldn't open absent.txt\nclosed file\nabout to calc ename\n"
              "ename: absent\n");
    EXPECT_EQ(capture.err(), "Could not find value for parameter absent\n\n");
}

}  // namespace
