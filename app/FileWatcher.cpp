/*
 * Watches files through inotify on their folders. watch resolves each path to its folder's real
 * path, adds one watch per folder and records the full file names. poll drains every queued event
 * without blocking and gathers the watched names into a pending set. It hands them over once the
 * last event is older than the debounce time. If inotify_init1 fails, fd_ stays negative, and
 * watch and poll do nothing.
 */
#include "app/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Covers writes in place, creation, deletion, renames into and out of the folder, and attribute
// changes.
constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO |
                                IN_MOVED_FROM | IN_ATTRIB;

// Splits a path into its folder's real path and its name; false when the folder is missing.
bool resolve(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    // For example, "a.txt" gives "." and "a.txt", "/x" gives "/" and "x", and "dir/" gives an
    // empty name and is refused.
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return false;
    char real[PATH_MAX];
    // realpath fails for a missing folder and resolves links and "..", so built names match the
    // ones drain builds.
    if (!realpath(dir.c_str(), real)) return false;
    folder = real;
    return true;
}

}  // namespace

FileWatcher::FileWatcher(double debounceSeconds) : debounce_(debounceSeconds) {
    // The descriptor is non-blocking, so a read with nothing queued returns EAGAIN instead of
    // waiting.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

FileWatcher::~FileWatcher() {
    if (fd_ >= 0) close(fd_);
}

void FileWatcher::unwatchAll() {
    for (const auto& entry : folders_) inotify_rm_watch(fd_, entry.first);
    folders_.clear();
}

void FileWatcher::watch(const std::vector<std::string>& paths) {
    if (fd_ < 0) return;
    unwatchAll();
    files_.clear();
    for (const std::string& path : paths) {
        std::string folder, name;
        if (!resolve(path, folder, name)) continue;
        const int wd = inotify_add_watch(fd_, folder.c_str(), kMask);
        if (wd < 0) continue;
        folders_[wd] = folder;  // the same folder twice gives the same descriptor
        files_.insert(folder == "/" ? "/" + name : folder + "/" + name);
    }
}

void FileWatcher::drain(double nowSeconds) {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        // Reads until the queue is empty; a read interrupted by a signal is retried.
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;  // EAGAIN: nothing more now
        }
        // Events have variable length, a header followed by len name bytes; a truncated trailing
        // event ends the pass.
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += sizeof(inotify_event) + event->len;
            if (at > n) break;
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: any file may have changed.
                pending_.insert(files_.begin(), files_.end());
                lastEvent_ = nowSeconds;
                continue;
            }
            if (event->len == 0) continue;  // about the folder itself
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end()) continue;
            // The name is NUL-padded up to len, so strnlen trims the padding.
            const std::string name(event->name, strnlen(event->name, event->len));
            const std::string file = folder->second == "/" ? "/" + name : folder->second + "/" + name;
            if (files_.count(file) == 0) continue;
            pending_.insert(file);
            lastEvent_ = nowSeconds;
        }
    }
}

bool FileWatcher::poll(double nowSeconds) {
    if (fd_ < 0) return false;
    drain(nowSeconds);
    // With a 0.15 s debounce and the last event at 10.00, a poll at 10.10 returns false and a poll
    // at 10.16 reports.
    if (pending_.empty() || nowSeconds - lastEvent_ < debounce_) return false;
    changed_.assign(pending_.begin(), pending_.end());
    pending_.clear();
    return true;
}

bool FileWatcher::poll() {
    using namespace std::chrono;
    return poll(duration<double>(steady_clock::now().time_since_epoch()).count());
}
