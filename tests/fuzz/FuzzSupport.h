#pragma once
// Shared by the fuzzers that hand their input to a reader that only takes a file name: a
// private work folder to write the input into and to run the reader in.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

// A fresh folder under $TMPDIR (or /tmp), made on first use.
inline const std::string& workFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantar-fuzz-XXXXXX";
        if (!mkdtemp(&pattern[0])) std::abort();
        return pattern;
    }();
    return folder;
}

// Makes the work folder the current one for as long as it lives, so that file names the
// input mentions resolve there; then goes back (libFuzzer's own paths may be relative).
class InWorkFolder {
public:
    InWorkFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
        if (previous_ < 0 || chdir(workFolder().c_str()) != 0) std::abort();
    }
    ~InWorkFolder() {
        if (fchdir(previous_) != 0) std::abort();
        close(previous_);
    }
    InWorkFolder(const InWorkFolder&) = delete;
    InWorkFolder& operator=(const InWorkFolder&) = delete;

private:
    int previous_;
};

// Writes size bytes to name in the current folder (replacing it); aborts when it cannot.
inline void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
}

}  // namespace fuzz
