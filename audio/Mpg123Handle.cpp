/*
 * Wraps one libmpg123 handle: the library is initialised once per process, create() makes and
 * configures the handle, and the destructor closes and deletes it.
 */
#include "audio/Mpg123Handle.h"

#include <mutex>

Mpg123Handle::~Mpg123Handle() {
    if (mh_) {
        mpg123_close(mh_);
        mpg123_delete(mh_);
    }
}

bool Mpg123Handle::initLibrary() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = mpg123_init() == MPG123_OK; });
    return ok;
}

bool Mpg123Handle::create(int encoding, std::string& error) {
    int err = MPG123_OK;
    mh_ = mpg123_new(nullptr, &err);
    if (!mh_) {
        error = std::string("cannot create decoder: ") + mpg123_plain_strerror(err);
        return false;
    }
    mpg123_param(mh_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clearing all formats and then enabling every supported rate with only `encoding` makes the
    // decoder output that encoding at the stream's own rate.
    mpg123_format_none(mh_);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(mh_, rates[i], MPG123_MONO | MPG123_STEREO, encoding);
    return true;
}
