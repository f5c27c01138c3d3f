/*
 * Sizes the text with a measuring pass on a copy of args, then formats once into a string of
 * exactly that length.
 */
#include "framework/FormatText.h"

#include <cstdio>

std::string formatText(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // size()+1 lets vsnprintf's terminating zero land on the string's own end byte.
    if (n > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
    return text;
}
