// The live mode's command line: what it takes and what it refuses, as a table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LiveWindow.h"

namespace {

// Each row is one command line and its whole outcome: the verdict of parse, the exact error text,
// and on success the folder, the size and the full-screen flag. With no arguments the window is
// 640x480, windowed, with an empty folder.
TEST(LiveWindow, ParsesItsArguments) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string folder;
        int width, height;
        bool fullScreen;
        std::string error;
    };
    // A bad size value is echoed back in its error, whether it has one number, three, a negative
    // one or one over 16384.
    const std::vector<Case> cases = {
        {{}, true, "", 640, 480, false, ""},
        {{"demo"}, true, "demo", 640, 480, false, ""},
        {{"--size", "800x600", "demo", "--fullscreen"}, true, "demo", 800, 600, true, ""},
        {{"--size=1024x768"}, true, "", 1024, 768, false, ""},
        {{"--size", "800"}, false, "", 0, 0, false, "--size 800: not two positive numbers WxH (at most 16384 each)"},
        {{"--size", "800x600x2"}, false, "", 0, 0, false, "--size 800x600x2: not two positive numbers WxH (at most 16384 each)"},
        {{"--size", "-8x6"}, false, "", 0, 0, false, "--size -8x6: not two positive numbers WxH (at most 16384 each)"},
        {{"--size", "20000x10"}, false, "", 0, 0, false, "--size 20000x10: not two positive numbers WxH (at most 16384 each)"},
        {{"--size"}, false, "", 0, 0, false, "--size needs a value WxH"},
        {{"-x"}, false, "", 0, 0, false, "unknown option -x"},
        {{"a", "b"}, false, "", 0, 0, false, "one folder only (a, then b)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        LiveWindow::Options options;
        std::string error;
        // ASSERT rather than EXPECT: a wrong verdict ends the whole test, not only this row.
        ASSERT_EQ(LiveWindow::parse(c.args, options, error), c.ok) << error;
        EXPECT_EQ(error, c.error);
        // Options of refused rows are not compared, so their zeros in the table are never checked.
        if (!c.ok) continue;
        EXPECT_EQ(options.folder, c.folder);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(options.fullScreen, c.fullScreen);
    }
}

}  // namespace
