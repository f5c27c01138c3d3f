/*
 * Keeps name/value pairs in a heap array of kCapacity zeroed entries, searched linearly from the
 * start so the earliest of duplicate names wins.
 */
#include "framework/ParamTable.h"

#include <cstring>

#include "framework/Output.h"

ParamTable::ParamTable() : entries_(new Entry[kCapacity]()) {}

ParamTable::~ParamTable() { delete[] entries_; }

int ParamTable::find(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < count_; ++i) {
        // Entries with a null name are passed over rather than handed to strcmp.
        if (entries_[i].name && std::strcmp(entries_[i].name, name) == 0) return i;
    }
    return -1;
}

int ParamTable::add(const char* name, void* value) {
    // A full table rejects the pair and overwrites nothing; 256 entries fit.
    if (count_ >= kCapacity) {
        Output::error("parameter could not be set!\n");
        return -1;
    }
    entries_[count_].name = name;
    entries_[count_].value = value;
    ++count_;
    return 0;
}

void* ParamTable::lookup(const char* name) const {
    int i = find(name);
    if (i >= 0) return entries_[i].value;
    // Printed whole, however long the name is.
    Output::errorf("Could not find value for parameter %s\n", name ? name : "");
    return nullptr;
}
