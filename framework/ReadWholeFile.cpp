#include "framework/ReadWholeFile.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadFileStatus readWholeFile(const char* path, std::size_t maxBytes, WholeFile& out, bool keepStart) {
    out = WholeFile();
    // Opened without blocking: opening a named pipe for reading waits for a writer, which
    // may never come. A regular file reads the same either way.
    const int fd = path ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0) return ReadFileStatus::kCannotOpen;
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
        return ReadFileStatus::kCannotOpen;
    }
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        std::fclose(file);
        return ReadFileStatus::kNotRegular;
    }
    std::size_t size = static_cast<std::size_t>(info.st_size);
    bool cut = false;
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        if (!keepStart) {
            std::fclose(file);
            return ReadFileStatus::kTooLarge;
        }
        size = maxBytes;
        cut = true;
    }
    // Left uninitialised: fread fills what the file holds, and only that much is handed on.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size > 0 ? size : 1]);
    const std::size_t got = size > 0 ? std::fread(bytes.get(), 1, size, file) : 0;
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return ReadFileStatus::kCannotRead;
    out.bytes = std::move(bytes);
    out.size = got;
    out.cut = cut;
    return ReadFileStatus::kOk;
}

const char* describe(ReadFileStatus status) {
    switch (status) {
    case ReadFileStatus::kOk: return "";
    case ReadFileStatus::kCannotOpen: return "cannot open";
    case ReadFileStatus::kNotRegular: return "is not a regular file";
    case ReadFileStatus::kTooLarge: return "is too large";
    case ReadFileStatus::kCannotRead: return "cannot be read";
    }
    return "";
}
