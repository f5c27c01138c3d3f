// Runs build/vantar for real on a virtual X server: the trace it prints, the window title,
// what reaches the screen, and how keys end (or do not end) the show.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/BlackShow.h"

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a shell command and returns its standard output.
std::string capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// One virtual X server for the whole suite.
class XServer {
public:
    // Starts Xvfb on a display it picks itself (-displayfd), and makes sure it answers: two
    // servers starting at the same moment can both name a display only one of them gets.
    bool start() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (launch() && answers()) return true;
            stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(100 * (attempt + 1)));
        }
        return false;
    }

    bool launch() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::string fd = std::to_string(fds[1]);
            // -noreset: the server would otherwise reset whenever its last client leaves,
            // refusing a program that connects at that moment.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        close(fds[0]);
        if (pid_ < 0 || number.empty()) return false;
        display_ = ":" + number;
        return true;
    }

    // True when our server is still running and a client can talk to it.
    bool answers() {
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::string geometry = capture("DISPLAY=" + display_ + " xdotool getdisplaygeometry 2>/dev/null");
        return geometry.rfind("640 480", 0) == 0;
    }

    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

XServer* g_server = nullptr;

// A show folder with a script and a running vantar in it.
class Show {
public:
    explicit Show(const std::string& script) {
        char tmpl[] = "/tmp/vantar-e2e-XXXXXX";
        dir_ = mkdtemp(tmpl);
        mkdir((dir_ + "/data").c_str(), 0755);
        writeFile(dir_ + "/iDemo.txt", script);
    }
    ~Show() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::system(("rm -rf " + dir_).c_str());
    }

    // stdoutFd: where standard output goes instead of stdout.txt (-1: the file); args: the
    // program's arguments.
    void start(const char* audioDriver = "dummy", int stdoutFd = -1,
               const std::vector<std::string>& args = {}) {
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(126);
            int out = stdoutFd >= 0 ? stdoutFd : open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = open("/dev/null", O_RDONLY);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            setenv("DISPLAY", g_server->display().c_str(), 1);
            setenv("SDL_AUDIODRIVER", audioDriver, 1);
            std::string program = std::string(VANTAR_BINARY_DIR) + "/vantar";
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }

    // The show's window id, once its title shows the running clock; "" on timeout.
    std::string waitForWindow() {
        for (int i = 0; i < 300; ++i) {
            std::string id = xdotool("search --name '^Vantar   time'");
            if (!id.empty()) return id.substr(0, id.find('\n'));
            if (exited()) return "";
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    std::string xdotool(const std::string& args) {
        return capture("DISPLAY=" + g_server->display() + " xdotool " + args + " 2>/dev/null");
    }

    bool exited() {
        if (pid_ <= 0) return true;
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            pid_ = -1;
            return true;
        }
        return false;
    }

    void signal(int sig) {
        if (pid_ > 0) kill(pid_, sig);
    }

    // Waits up to timeout for the process to end; its exit status, or -1 when it did not.
    int waitExit(std::chrono::milliseconds timeout) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (exited()) return WIFEXITED(status_) ? WEXITSTATUS(status_) : -2;
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    std::string out() const { return readFile(dir_ + "/stdout.txt"); }
    std::string err() const { return readFile(dir_ + "/stderr.txt"); }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    pid_t pid_ = -1;
    int status_ = 0;
};

// Reads the screen of the virtual server (xwd, 24-bit TrueColor) and returns whether every
// pixel in it is black; false with a reason when the picture cannot be read.
bool screenIsBlack(std::string& reason) {
    std::string xwd = capture("xwd -root -silent -display " + g_server->display());
    auto be32 = [&](size_t at) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(xwd.data()) + at;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    };
    if (xwd.size() < 100) {
        reason = "no screen picture";
        return false;
    }
    uint32_t headerSize = be32(0), width = be32(16), height = be32(20), byteOrder = be32(28);
    uint32_t bitsPerPixel = be32(44), bytesPerLine = be32(48), colors = be32(76);
    uint32_t colourMask = be32(56) | be32(60) | be32(64);  // red, green and blue masks
    size_t start = headerSize + size_t(colors) * 12;
    if (bitsPerPixel != 32 || xwd.size() < start + size_t(bytesPerLine) * height) {
        reason = "unexpected picture layout";
        return false;
    }
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            size_t at = start + size_t(y) * bytesPerLine + size_t(x) * 4;
            uint32_t word = be32(at);
            if (byteOrder == 0) word = __builtin_bswap32(word);
            if (word & colourMask) {
                reason = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is not black";
                return false;
            }
        }
    return true;
}

class VantarE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_server = new XServer;
        if (!g_server->start()) {
            delete g_server;
            g_server = nullptr;
        }
    }
    static void TearDownTestSuite() {
        if (g_server) g_server->stop();
        delete g_server;
        g_server = nullptr;
    }
    void SetUp() override {
        if (!g_server) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    }
};

// The whole start-up trace of a black show without music, byte for byte.
TEST_F(VantarE2E, BlackShowTracesStartsAndEndsOnEscape) {
    Show show(kBlackShow);
    show.start();
    std::string window = show.waitForWindow();
    ASSERT_FALSE(window.empty()) << "no window; stderr:\n" << show.err();

    std::string title = show.xdotool("getwindowname " + window);
    EXPECT_TRUE(std::regex_match(title, std::regex("Vantar   time: [0-9]+\\.[0-9]{3} fps: [0-9]+\\.[0-9]{3} \n")))
        << title;

    std::this_thread::sleep_for(300ms);
    std::string reason;
    EXPECT_TRUE(screenIsBlack(reason)) << reason;

    // Any other key changes nothing.
    show.xdotool("key --window " + window + " a space Return");
    EXPECT_EQ(show.waitExit(700ms), -1) << "the show ended on a key other than Escape";

    show.xdotool("key --window " + window + " Escape");
    EXPECT_EQ(show.waitExit(10s), 1);

    EXPECT_EQ(show.out(), kBlackShowTrace);
    EXPECT_EQ(show.err(), "");
}

// A stop signal ends the show as Escape does: through the normal exit, with status 1 and the
// whole trace on standard output.
TEST_F(VantarE2E, StopSignalsEndTheShowWithStatusOne) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        Show show(kBlackShow);
        show.start();
        ASSERT_FALSE(show.waitForWindow().empty()) << "no window; stderr:\n" << show.err();
        show.signal(sig);
        EXPECT_EQ(show.waitExit(10s), 1);
        EXPECT_EQ(show.out(), kBlackShowTrace);
        EXPECT_EQ(show.err(), "");
    }
}

// Standard output piped into a program that has already exited (vantar | head): the writes
// fail, the show still runs and ends on Escape with status 1, not by SIGPIPE.
TEST_F(VantarE2E, OutputIntoAClosedPipeDoesNotEndTheShow) {
    Show show(kBlackShow);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);  // the reader is gone before the first write
    show.start("dummy", fds[1]);
    close(fds[1]);
    std::string window = show.waitForWindow();
    ASSERT_FALSE(window.empty()) << "no window; stderr:\n" << show.err();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(show.waitExit(200ms), -1) << "the show ended by itself";
    show.xdotool("key --window " + window + " Escape");
    EXPECT_EQ(show.waitExit(10s), 1) << "-2: ended by a signal";
    EXPECT_EQ(show.err(), "");
}

// With the bundled track in data/: a working (silent) device streams it and plays it; a device
// that cannot be opened leaves the show running without music. The start-up trace differs
// only in its music lines, some of which have no line end.
TEST_F(VantarE2E, MusicLinesFollowTheDevice) {
    const std::string track = std::string(VANTAR_SOURCE_DIR) + "/demo/data/mean.mp3";
    if (access(track.c_str(), R_OK) != 0) GTEST_SKIP() << "no bundled track";
    const std::string script(kBlackShowTrace + std::strlen("file could not be played\n"));
    const std::string middle = script.substr(0, script.size() - std::strlen("error, stream is null!\n"));
    struct Case {
        const char* driver;
        std::regex expected;
    };
    const Case cases[] = {
        {"dummy", std::regex("streaming file \\[[1-9][0-9]* bytes\\]" +
                             std::regex_replace(middle, std::regex("[\\[\\].!]"), "\\$&"))},
        {"no-such-driver", std::regex("Can't initialize device" +
                                      std::regex_replace(script, std::regex("[\\[\\].!]"), "\\$&"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        Show show(kBlackShow);
        ASSERT_EQ(symlink(track.c_str(), (show.dir() + "/data/mean.mp3").c_str()), 0);
        show.start(c.driver);
        std::string window = show.waitForWindow();
        ASSERT_FALSE(window.empty()) << "no window; stderr:\n" << show.err();
        show.xdotool("key --window " + window + " Escape");
        EXPECT_EQ(show.waitExit(10s), 1);
        EXPECT_TRUE(std::regex_match(show.out(), c.expected)) << show.out();
        EXPECT_EQ(show.err(), "");
    }
}

// Half a download of the bundled track: the show plays what decodes, after one line saying
// the file ended early, and otherwise traces as with the whole track.
TEST_F(VantarE2E, ACutShortTrackPlaysWhatDecodesAfterOneLine) {
    const std::string track = std::string(VANTAR_SOURCE_DIR) + "/demo/data/mean.mp3";
    const std::string bytes = readFile(track);
    if (bytes.empty()) GTEST_SKIP() << "no bundled track";
    const std::string script(kBlackShowTrace + std::strlen("file could not be played\n"));
    const std::string middle = script.substr(0, script.size() - std::strlen("error, stream is null!\n"));
    Show show(kBlackShow);
    writeFile(show.dir() + "/data/mean.mp3", bytes.substr(0, bytes.size() / 2));
    show.start();
    std::string window = show.waitForWindow();
    ASSERT_FALSE(window.empty()) << "no window; stderr:\n" << show.err();
    show.xdotool("key --window " + window + " Escape");
    EXPECT_EQ(show.waitExit(10s), 1);
    const std::regex expected("data/mean\\.mp3 ended early: playing the first [0-9]+\\.[0-9] seconds\n"
                              "streaming file \\[[1-9][0-9]* bytes\\]" +
                              std::regex_replace(middle, std::regex("[\\[\\].!]"), "\\$&"));
    EXPECT_TRUE(std::regex_match(show.out(), expected)) << show.out();
    EXPECT_EQ(show.err(), "");
}

// Without a script the show still runs: black frames, a counting title, no crash.
TEST_F(VantarE2E, MissingScriptShowsBlackFramesWithCountingTitle) {
    Show show(kBlackShow);
    std::remove((show.dir() + "/iDemo.txt").c_str());
    show.start();
    std::string window = show.waitForWindow();
    ASSERT_FALSE(window.empty()) << "no window; stderr:\n" << show.err();
    std::string first = show.xdotool("getwindowname " + window);
    std::this_thread::sleep_for(500ms);
    std::string later = show.xdotool("getwindowname " + window);
    EXPECT_NE(first, later) << "the title does not count time";
    std::string reason;
    EXPECT_TRUE(screenIsBlack(reason)) << reason;
    show.xdotool("key --window " + window + " Escape");
    EXPECT_EQ(show.waitExit(10s), 1);
    EXPECT_NE(show.out().find("couldn't open iDemo.txt\n"), std::string::npos) << show.out();
    EXPECT_EQ(show.err(), "Could not find value for parameter iDemo\n\n");
}

// Malformed scripts of every kind never crash or hang the program.
TEST_F(VantarE2E, MalformedScriptsNeverCrashOrHang) {
    const std::string scripts[] = {
        "defineEffect a as Effect\nx:1\nend\ncreateInstance of a as iDemo at 0 9\n",
        "defineEffect a as Nope\nx : 1\nend\naddChild iDemo to iDemo\n",
        "createInstance of a as iDemo at 0\naddChild\nbah extra\n",
        "defineEffect a as Effect\nend\ncreateInstance of a as iDemo at 0 50\n"
        "createInstance of a as b at 0 50\naddChild b to iDemo\naddChild iDemo to b\n"
        "addChild iDemo to iDemo\nbah\n",
        "defineEffect\t a as Effect\n\x01\x02\xff\n" + std::string(5000, 'x') + "\n",
    };
    for (const std::string& script : scripts) {
        Show show(script);
        show.start();
        std::string window = show.waitForWindow();
        ASSERT_FALSE(window.empty()) << "no window for script:\n" << script << "\nstderr:\n" << show.err();
        show.xdotool("key --window " + window + " Escape");
        EXPECT_EQ(show.waitExit(10s), 1) << script;
    }
}

}  // namespace

// `vantar live`: the title's clock pauses, seeks and goes home with the keys, Tab brings the
// overlay up and down, a broken save puts its message on screen until a good one, and Escape
// ends it with status 0.
TEST_F(VantarE2E, LiveModeKeysTitleOverlayReloadAndEscape) {
    Show show(kBlackShow);
    show.start("dummy", -1, {"live"});
    const std::string window = show.waitForWindow();
    ASSERT_FALSE(window.empty()) << show.err();
    auto titleTime = [&] {
        const std::string title = show.xdotool("getwindowname " + window);
        std::smatch m;
        static const std::regex format("^Vantar   time: ([0-9]+\\.[0-9]{3}) fps: [0-9]+\\.[0-9]{3} \n?$");
        EXPECT_TRUE(std::regex_match(title, m, format)) << title;
        return m.size() > 1 ? std::stod(m[1].str()) : -1.0;
    };
    auto key = [&](const std::string& keys) {
        show.xdotool("key --window " + window + " " + keys);
        std::this_thread::sleep_for(300ms);
    };
    std::string reason;
    // Whether the screen turns black (or not) within about `tries` tenths of a second.
    auto becomes = [&](bool wantBlack, int tries) {
        for (int i = 0; i < tries; ++i) {
            if (screenIsBlack(reason) == wantBlack) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };

    key("space");
    const double paused = titleTime();
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(titleTime(), paused) << "paused: the show time stands";
    key("shift+Right");
    EXPECT_NEAR(titleTime(), paused + 10, 0.02);
    key("Left");
    EXPECT_NEAR(titleTime(), paused + 9, 0.02);
    key("Home");
    EXPECT_EQ(titleTime(), 0.0);
    key("space");
    std::this_thread::sleep_for(400ms);
    EXPECT_GT(titleTime(), 0.2) << "playing again";

    EXPECT_TRUE(becomes(true, 10)) << "the overlay is hidden at start: " << reason;
    key("Tab");
    EXPECT_TRUE(becomes(false, 10)) << "Tab shows the overlay";
    key("Tab");
    EXPECT_TRUE(becomes(true, 10)) << reason;

    // A broken save: its message on screen, the show plays on; a good save clears it.
    writeFile(show.dir() + "/iDemo.txt",
              "defineEffect show as FxNope\nend\ncreateInstance of show as iDemo at 0 200\nbah\n");
    EXPECT_TRUE(becomes(false, 30)) << "the reload's message is on screen";
    // The check's diagnostic, also on standard error.
    EXPECT_NE(show.err().find("iDemo.txt:1:"), std::string::npos) << show.err();
    EXPECT_NE(show.err().find("FxNope"), std::string::npos) << show.err();
    writeFile(show.dir() + "/iDemo.txt", kBlackShow);
    EXPECT_TRUE(becomes(true, 30)) << "the fixed save clears the message: " << reason;

    key("Escape");
    EXPECT_EQ(show.waitExit(5s), 0);
}

TEST_F(VantarE2E, LiveModeRefusesBadArguments) {
    struct Case { std::vector<std::string> args; const char* message; };
    const Case cases[] = {
        {{"live", "--size", "0x480"}, "vantar live: --size 0x480: not two positive numbers WxH (at most 16384 each)"},
        {{"live", "--size"}, "vantar live: --size needs a value WxH"},
        {{"live", "--bogus"}, "vantar live: unknown option --bogus"},
        {{"live", "a", "b"}, "vantar live: one folder only (a, then b)"},
        {{"live", "/nonexistent-show-folder"}, "vantar live: cannot enter the folder /nonexistent-show-folder"},
    };
    for (const Case& c : cases) {
        Show show(kBlackShow);
        show.start("dummy", -1, c.args);
        EXPECT_EQ(show.waitExit(5s), 1) << c.message;
        EXPECT_EQ(show.err().substr(0, std::string(c.message).size()), c.message);
    }
}
