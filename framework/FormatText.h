#pragma once
// Formatting a message into a string, like vprintf but with no length limit, for callers
// that build a message before handing it to framework/Output.

#include <cstdarg>
#include <string>

// The text format and args give; empty when the format cannot be applied. args is used
// up as by vprintf (the caller still calls va_end).
std::string formatText(const char* format, va_list args);
