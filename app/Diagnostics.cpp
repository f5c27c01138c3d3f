/*
 * Collects errors and warnings with their places, counts each kind, and renders them as GCC-style
 * lines. add notes the entry's file in first-seen order before storing the entry, so every entry's
 * file has a rank. sorted copies the entries and orders them by that rank, then by line and
 * column.
 */
#include "app/Diagnostics.h"

#include <algorithm>

void Diagnostics::error(const std::string& file, int line, int column, const std::string& message) {
    add({file, line, column, Severity::Error, message});
}

void Diagnostics::warning(const std::string& file, int line, int column,
                          const std::string& message) {
    add({file, line, column, Severity::Warning, message});
}

void Diagnostics::noteFile(const std::string& file) {
    // A linear search keeps each file at the place it was first named; naming a file again changes
    // nothing.
    if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.push_back(file);
}

void Diagnostics::add(Entry entry) {
    noteFile(entry.file);
    if (entry.severity == Severity::Error)
        ++errors_;
    else
        ++warnings_;
    entries_.push_back(std::move(entry));
}

std::vector<Diagnostics::Entry> Diagnostics::sorted() const {
    std::vector<Entry> out = entries_;
    auto fileRank = [this](const std::string& file) {
        // The rank is the file's position in files_, so a script noted before the files it names
        // sorts first.
        return std::find(files_.begin(), files_.end(), file) - files_.begin();
    };
    // A stable sort keeps entries at the same file, line and column in the order they were found.
    std::stable_sort(out.begin(), out.end(), [&](const Entry& a, const Entry& b) {
        const auto fa = fileRank(a.file);
        const auto fb = fileRank(b.file);
        if (fa != fb) return fa < fb;
        if (a.line != b.line) return a.line < b.line;
        return a.column < b.column;
    });
    return out;
}

std::string Diagnostics::format(const Entry& entry) {
    std::string text = entry.file;
    // A line of 0 leaves out both numbers, giving "file: error: message".
    if (entry.line > 0) {
        text += ":" + std::to_string(entry.line) + ":" + std::to_string(entry.column);
    }
    text += entry.severity == Severity::Error ? ": error: " : ": warning: ";
    text += entry.message;
    return text;
}

std::string Diagnostics::summary() const {
    auto count = [](int n, const char* one, const char* many) {
        // Only exactly 1 takes the singular, so 0 gives "0 errors, 0 warnings".
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return count(errors_, "error", "errors") + ", " + count(warnings_, "warning", "warnings");
}
