/*
 * Runs readWholeFile over a table of paths and checks what it returns and what it leaves in the
 * result. The table covers regular files under, at and over the cap (with and without keepStart),
 * a missing path, a folder, /dev/zero, a named pipe with no writer, and a null path. Files builds
 * the temporary folder holding these paths and removes it when destroyed, so the table is only
 * valid while a Files object lives. For each case the test checks the status, the bytes and size
 * left in out, the cut flag, and that describe gives an empty string exactly for kOk.
 */
#include "framework/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh folder under /tmp with one 10-byte file "ten" ("0123456789"), an empty one and a
// named pipe no one writes to.
class Files {
public:
    Files() {
        // mkdtemp fills in the six X's in place; if it fails, folder_ stays empty and every path
        // starts at "/".
        char folder[] = "/tmp/vantarreadXXXXXX";
        if (mkdtemp(folder) != nullptr) folder_ = folder;
        write("ten", "0123456789");
        write("empty", "");
        // No process ever opens the pipe for writing, so the pipe case expects kNotRegular rather
        // than a read that waits for a writer.
        mkfifo(path("pipe").c_str(), 0600);
    }
    // The entries are removed before rmdir, because rmdir only removes an empty folder.
    ~Files() {
        std::remove(path("pipe").c_str());
        std::remove(path("ten").c_str());
        std::remove(path("empty").c_str());
        rmdir(folder_.c_str());
    }
    std::string path(const char* name) const { return folder_ + "/" + name; }
    const std::string& folder() const { return folder_; }

private:
    void write(const char* name, const std::string& text) {
        // Binary mode writes the bytes exactly; if the open fails the file is simply not made, and
        // the cases that read it then fail.
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        if (f == nullptr) return;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string folder_;
};

struct ReadCase {
    const char* name;
    std::string path;
    // Inclusive limit in bytes: ten bytes pass under cap 10 and are kTooLarge under cap 9.
    std::size_t cap;
    // With true, a file over the cap gives kOk with its first cap bytes and cut set, e.g. "0123"
    // for cap 4.
    bool keepStart;
    ReadFileStatus status;
    std::string bytes;  // what out holds
    bool cut;
};

TEST(ReadWholeFileTest, ReadsRegularFilesUpToTheCap) {
    Files files;
    // Every failing case expects empty bytes, so a failed read must leave out.size at 0.
    const ReadCase cases[] = {
        {"a small file", files.path("ten"), 100, false, ReadFileStatus::kOk, "0123456789", false},
        {"a file exactly at the cap", files.path("ten"), 10, false, ReadFileStatus::kOk, "0123456789", false},
        {"an empty file", files.path("empty"), 100, false, ReadFileStatus::kOk, "", false},
        {"a file over the cap", files.path("ten"), 9, false, ReadFileStatus::kTooLarge, "", false},
        {"the start of a file over the cap", files.path("ten"), 4, true, ReadFileStatus::kOk, "0123", true},
        {"a missing file", files.path("missing"), 100, false, ReadFileStatus::kCannotOpen, "", false},
        {"a folder", files.folder(), 100, true, ReadFileStatus::kNotRegular, "", false},
        {"an endless device", "/dev/zero", 100, true, ReadFileStatus::kNotRegular, "", false},
        {"a named pipe without a writer", files.path("pipe"), 100, true, ReadFileStatus::kNotRegular, "", false},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WholeFile out;
        out.size = 99;  // replaced whatever the outcome
        EXPECT_EQ(readWholeFile(c.path.c_str(), c.cap, out, c.keepStart), c.status);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.bytes.get()), out.size), c.bytes);
        EXPECT_EQ(out.cut, c.cut);
        // describe gives an empty string for kOk and some text for every other status in the
        // table.
        EXPECT_EQ(describe(c.status)[0] == '\0', c.status == ReadFileStatus::kOk);
    }
    WholeFile out;
    // A null path counts as a path that cannot be opened; keepStart takes its default here.
    EXPECT_EQ(readWholeFile(nullptr, 100, out), ReadFileStatus::kCannotOpen);
}

}  // namespace
