/*
 * Implements how effects set and look up entries in their parameter tables, with an optional
 * observer for the whole process that hears every read. It also holds the cue lookup and the empty
 * default parameter list.
 */
#include "framework/Effect.h"

#include <limits>

float Effect::timeToNextCue() {
    // Scans in vector order and returns at the first later cue, so the result is right only when
    // cueTimes is ascending; a cue equal to localTime is skipped.
    for (float cue : cueTimes) {
        if (cue > localTime) return cue - localTime;
    }
    return std::numeric_limits<float>::max();
}

const ParamSpecs& Effect::parameters() const {
    // A function-local static shared by every plain Effect, so the returned reference stays valid
    // for the life of the program.
    static const ParamSpecs none;
    return none;
}

namespace {
// There is one observer for every effect in the process, not one per object; setParamReadObserver
// replaces it.
Effect::ParamReadObserver readObserver = nullptr;
void* readObserverContext = nullptr;

void noteRead(const Effect& effect, const char* name, ParamKind table) {
    if (readObserver) readObserver(readObserverContext, effect, name, table);
}

// Replaces the value of the first entry called name, or adds a new entry.
void bind(ParamTable& table, const char* name, void* value) {
    int i = table.find(name);
    // Binding a name again only swaps the pointer, so the table's count does not grow.
    if (i >= 0) table.entry(i).value = value;
    else table.add(name, value);
}
}  // namespace

void Effect::setFloatParam(const char* name, float* value) { bind(floatParams, name, value); }

void Effect::setIntParam(const char* name, int* value) { bind(intParams, name, value); }

void Effect::setTextParam(const char* name, const char* value) {
    // The table stores void*, so const is cast away here and put back when getTextParam reads the
    // entry.
    bind(textParams, name, const_cast<char*>(value));
}

void Effect::setParamReadObserver(ParamReadObserver observer, void* context) {
    readObserver = observer;
    readObserverContext = context;
}

float* Effect::getFloatParam(const char* name) const {
    // The observer is told before the lookup, so reads of missing names are reported too.
    noteRead(*this, name, ParamKind::Number);
    return static_cast<float*>(floatParams.lookup(name));
}

int* Effect::getIntParam(const char* name) const {
    noteRead(*this, name, ParamKind::Integer);
    return static_cast<int*>(intParams.lookup(name));
}

const char* Effect::getTextParam(const char* name) const {
    noteRead(*this, name, ParamKind::Text);
    return static_cast<const char*>(textParams.lookup(name));
}

std::string Effect::getTextParamString(const char* name) const {
    const char* text = getTextParam(name);
    // A null pointer, meaning the script did not set the text, becomes an empty string.
    return text ? std::string(text) : std::string();
}

float Effect::requireFloat(const char* name, bool* found) const {
    const float* value = getFloatParam(name);
    // found reports whether the entry exists, since a stored 0 and a missing entry both return 0.
    if (found) *found = value != nullptr;
    return value ? *value : 0.0f;
}

int Effect::requireInt(const char* name, bool* found) const {
    const int* value = getIntParam(name);
    if (found) *found = value != nullptr;
    return value ? *value : 0;
}
