#pragma once

#include <string>
#include <vector>

// Problems found in a show, in the format of GCC so that editors and CI understand them:
// "file:line:col: error: message" (line and column 1-based, the column counting bytes),
// or "file: error: message" for a problem with a whole file that has no lines (the music).
class Diagnostics {
public:
    enum class Severity { Error, Warning };

    struct Entry {
        std::string file;
        int line = 0;  // 0: about the whole file
        int column = 0;
        Severity severity = Severity::Error;
        std::string message;
    };

    void error(const std::string& file, int line, int column, const std::string& message);
    void warning(const std::string& file, int line, int column, const std::string& message);

    // Puts file next in the order files are listed in (the script before what it names).
    void noteFile(const std::string& file);

    // Entries grouped by file (in the order files were first named), then by line and
    // column; entries at one place keep the order they were found in.
    std::vector<Entry> sorted() const;
    static std::string format(const Entry& entry);
    // "N errors, M warnings" with singular forms for 1.
    std::string summary() const;

    int errorCount() const { return errors_; }
    int warningCount() const { return warnings_; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void add(Entry entry);

    std::vector<Entry> entries_;
    std::vector<std::string> files_;  // first-seen order
    int errors_ = 0;
    int warnings_ = 0;
};
