#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Tells when any of a set of files changes on disk (inotify). It watches the folders that
// hold the files rather than the files, so a save that replaces a file (write a new one,
// rename it over the old) is seen as well as one that writes in place, and a file that does
// not exist yet is seen when it appears. Changes are debounced: an editor's burst of events
// (truncate, writes, close, rename) is reported once, when the folder has been quiet for the
// debounce time. Never blocks.
class FileWatcher {
public:
    static constexpr double kDefaultDebounce = 0.15;  // seconds of quiet before a report

    explicit FileWatcher(double debounceSeconds = kDefaultDebounce);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // False when inotify could not be started (the watcher then never reports anything).
    bool valid() const { return fd_ >= 0; }

    // Replaces the set of watched files. Paths are relative to the working folder or
    // absolute; a file whose folder does not exist is left out. Pending changes are kept.
    void watch(const std::vector<std::string>& paths);
    // The watched files, each as its folder's real path + "/" + its name.
    const std::set<std::string>& files() const { return files_; }

    // Reads what happened since the last call. Returns true, once per burst, when watched
    // files changed and nothing more happened for the debounce time; changed() then lists
    // them. nowSeconds is any steady clock (poll() uses the process's).
    bool poll(double nowSeconds);
    bool poll();
    // The files of the last burst poll() reported (sorted, as in files()).
    const std::vector<std::string>& changed() const { return changed_; }

private:
    void drain(double nowSeconds);
    void unwatchAll();

    int fd_ = -1;
    double debounce_;
    std::set<std::string> files_;
    std::unordered_map<int, std::string> folders_;  // watch descriptor -> folder real path
    std::set<std::string> pending_;                 // changed files not yet reported
    double lastEvent_ = 0;                          // time the last pending change was seen
    std::vector<std::string> changed_;
};
