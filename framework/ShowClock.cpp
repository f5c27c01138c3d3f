/*
 * Holds the running clock as a file-local pointer, stored and returned without taking ownership.
 */
#include "framework/ShowClock.h"

namespace {
ShowClock* g_clock = nullptr;
}  // namespace

ShowClock* currentClock() { return g_clock; }
void setCurrentClock(ShowClock* clock) { g_clock = clock; }
