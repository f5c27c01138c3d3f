#pragma once

#include <mpg123.h>

#include <cstddef>
#include <string>

// One libmpg123 decoder handle, owned for the length of a decode: closed and deleted when
// the owner goes. The library's one global initialisation (initLibrary) comes first.
class Mpg123Handle {
public:
    // Largest MP3 file either decoder reads; a longer one is refused, not read.
    static constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

    Mpg123Handle() = default;
    ~Mpg123Handle();
    Mpg123Handle(const Mpg123Handle&) = delete;
    Mpg123Handle& operator=(const Mpg123Handle&) = delete;

    // Runs mpg123_init once per process (a no-op on recent versions, required on old ones)
    // and tells whether it succeeded; safe from any thread.
    static bool initLibrary();

    // Creates the handle, quiet, giving `encoding` (an MPG123_ENC_* code) at whatever rate
    // and channel count (mono or stereo) the stream has. False with "cannot create
    // decoder: <reason>" in error when libmpg123 cannot make one.
    bool create(int encoding, std::string& error);

    mpg123_handle* get() const { return mh_; }  // null before create() succeeds

private:
    mpg123_handle* mh_ = nullptr;
};
