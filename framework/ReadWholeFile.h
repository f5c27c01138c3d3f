#pragma once
// Reading a whole file into memory in one go, as the loaders do before they parse: only a
// regular file is read (a folder or a device opens too, but has no size to trust), and
// never more than a cap the caller chooses, so a huge or endless file cannot exhaust memory.

#include <cstddef>
#include <cstdint>
#include <memory>

enum class ReadFileStatus {
    kOk,
    kCannotOpen,  // no such file, or no permission
    kNotRegular,  // a folder, a device, a pipe...
    kTooLarge,    // longer than the cap (and the caller did not ask for its start)
    kCannotRead,  // the read itself failed
};

struct WholeFile {
    std::unique_ptr<std::uint8_t[]> bytes;  // size bytes, all read from the file
    std::size_t size = 0;
    bool cut = false;  // the file was longer than the cap: bytes holds its first cap bytes
};

// Reads the regular file at path into out (replacing what it held). A file longer than
// maxBytes gives kTooLarge, or with keepStart its first maxBytes bytes (and out.cut). The
// size is taken when the file is opened: a file that shrinks meanwhile gives what it still
// holds, one that grows is read to its old size. Anything but kOk leaves out empty.
ReadFileStatus readWholeFile(const char* path, std::size_t maxBytes, WholeFile& out,
                             bool keepStart = false);

// A few words for a message: "cannot open", "is not a regular file", "is too large",
// "cannot be read"; empty for kOk.
const char* describe(ReadFileStatus status);
