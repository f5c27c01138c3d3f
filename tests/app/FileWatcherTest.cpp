// The file watcher on a temporary folder: the ways editors save, files it must ignore, and
// the debounce that turns a burst of events into one report.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/FileWatcher.h"

namespace {

// Each test gets a fresh folder under /tmp holding iDemo.txt, data/sky.tga and notes.txt, and
// TearDown deletes the whole tree, so no test sees another's files.
class FileWatcherTest : public ::testing::Test {
public:
    void SetUp() override {
        char tmpl[] = "/tmp/vantar-watch-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        char real[PATH_MAX];
        // realpath resolves any symlink in the temporary path, so strings built from dir can equal
        // the absolute paths the watcher reports, which the relative-path test depends on.
        ASSERT_NE(realpath(tmpl, real), nullptr);
        dir = real;
        mkdir((dir + "/data").c_str(), 0755);
        write("iDemo.txt", "one");
        write("data/sky.tga", "pixels");
        write("notes.txt", "not watched");
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }

    void write(const std::string& name, const std::string& text) {
        // The unnamed ofstream is closed at the end of the statement, so the bytes are on disk
        // before the next step or poll runs.
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Polls at fake times 0, 1, 2 ... seconds (debounce 0.5 s) until a report or 5 tries.
    std::vector<std::string> report(FileWatcher& watcher) {
        // Polls run at clock_, clock_ + 1 and so on, each step twice the 0.5 s debounce. clock_ is
        // never reset, so every case goes on from where the last one stopped and the watcher never
        // sees time run backward.
        for (int i = 0; i < 5; ++i) {
            if (watcher.poll(clock_)) return watcher.changed();
            clock_ += 1.0;
        }
        // Five polls without a report give an empty list, which is what the unwatched-file case
        // expects.
        return {};
    }

    std::string dir;
    double clock_ = 100.0;
};

TEST_F(FileWatcherTest, SavesOfEveryKindAreReportedOnce) {
    struct Case {
        const char* name;
        std::function<void(FileWatcherTest&)> save;
        std::vector<std::string> expected;  // names under dir
    };
    const std::vector<Case> cases = {
        {"write in place", [](FileWatcherTest& t) { t.write("iDemo.txt", "two"); }, {"iDemo.txt"}},
        {"replace by rename",
         [](FileWatcherTest& t) {
             // This is the editor style of saving: write a hidden file, then rename it over the
             // original. Only data/sky.tga may be reported, never the .swp name.
             t.write("data/.sky.tga.swp", "new pixels");
             std::rename(t.path("data/.sky.tga.swp").c_str(), t.path("data/sky.tga").c_str());
         },
         {"data/sky.tga"}},
        {"delete then create",
         [](FileWatcherTest& t) {
             // The watched path is briefly gone before it comes back, and that must still count as
             // one change.
             unlink(t.path("iDemo.txt").c_str());
             t.write("iDemo.txt", "three");
         },
         {"iDemo.txt"}},
        {"two files in one burst",
         [](FileWatcherTest& t) {
             // The expected list is data/sky.tga before iDemo.txt, which is the paths' sort order
             // and not the order of the writes.
             t.write("iDemo.txt", "four");
             t.write("data/sky.tga", "more pixels");
         },
         {"data/sky.tga", "iDemo.txt"}},
        {"a file that is not watched", [](FileWatcherTest& t) { t.write("notes.txt", "x"); }, {}},
        {"a file that appears", [](FileWatcherTest& t) { t.write("data/later.jpg", "jpeg"); }, {"data/later.jpg"}},
    };
    FileWatcher watcher(0.5);
    ASSERT_TRUE(watcher.valid());
    // files() holds 3 of the 4 paths: the one in a missing folder is dropped, while data/later.jpg
    // is kept although it does not exist yet.
    watcher.watch({path("iDemo.txt"), "/nonexistent-folder/x.tga", path("data/sky.tga"), path("data/later.jpg")});
    EXPECT_EQ(watcher.files().size(), 3u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.save(*this);
        std::vector<std::string> expected;
        for (const std::string& name : c.expected) expected.push_back(path(name));
        EXPECT_EQ(report(watcher), expected);
        // A poll 10 s later must find nothing, so the report consumed the burst.
        EXPECT_FALSE(watcher.poll(clock_ + 10)) << "reported twice";
    }
}

TEST_F(FileWatcherTest, WaitsForQuietBeforeReporting) {
    FileWatcher watcher(0.5);
    watcher.watch({path("iDemo.txt")});
    write("iDemo.txt", "a");
    // The debounce traced: the second write, seen at 10.4, restarts the quiet time. 10.8 is only
    // 0.4 s after it, and 10.95 is 0.55 s after it, past the 0.5 s.
    EXPECT_FALSE(watcher.poll(10.0));  // seen, but the burst may go on
    write("iDemo.txt", "b");
    EXPECT_FALSE(watcher.poll(10.4));  // more: the quiet time starts again
    EXPECT_FALSE(watcher.poll(10.8));
    EXPECT_TRUE(watcher.poll(10.95));
    EXPECT_EQ(watcher.changed(), std::vector<std::string>{path("iDemo.txt")});
}

TEST_F(FileWatcherTest, RelativePathsAndANewSet) {
    char old[PATH_MAX];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // Relative paths are resolved against the working directory at the moment watch() runs. The
    // old directory is restored before any assertion, so later tests are not affected.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    FileWatcher watcher(0.5);
    watcher.watch({"iDemo.txt", "data/sky.tga"});
    ASSERT_EQ(chdir(old), 0);
    EXPECT_EQ(watcher.files().count(path("data/sky.tga")), 1u);
    // The new set replaces the old one, so the write to iDemo.txt goes unreported.
    watcher.watch({path("notes.txt")});  // the old set is dropped
    write("iDemo.txt", "x");
    write("notes.txt", "y");
    EXPECT_EQ(report(watcher), std::vector<std::string>{path("notes.txt")});
}

}  // namespace
