#pragma once

// A fixed-capacity table of named, untyped value pointers. The table stores both pointers
// unchanged and owns neither; entries keep insertion order and are never removed.
class ParamTable {
public:
    static constexpr int kCapacity = 256;

    struct Entry {
        void* value = nullptr;       // what it points to depends on the table
        const char* name = nullptr;  // zero-terminated
    };

    ParamTable();
    ~ParamTable();
    ParamTable(const ParamTable&) = delete;
    ParamTable& operator=(const ParamTable&) = delete;

    // Index of the first entry whose name equals name byte for byte, or -1.
    int find(const char* name) const;
    // Appends (name, value); when full writes "parameter could not be set!\n" to stderr, returns -1.
    int add(const char* name, void* value);
    // Value of the first entry of that name; when absent writes
    // "Could not find value for parameter <name>\n" to stderr and returns null.
    void* lookup(const char* name) const;

    int count() const { return count_; }
    Entry& entry(int i) { return entries_[i]; }
    const Entry& entry(int i) const { return entries_[i]; }

private:
    Entry* entries_;  // kCapacity entries, zeroed at construction
    int count_ = 0;   // 0..kCapacity
};
