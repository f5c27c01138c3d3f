/*
 * Routes every console write through one file-local sink pointer: while a sink is set, bytes are
 * appended to its out or err string, otherwise they go to stdout or stderr. Formatted writes first
 * try a 512-byte stack buffer and allocate only for longer text. Only error and errorf append a
 * line end.
 */
#include "framework/Output.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace {
Output::Sink* g_sink = nullptr;

// Formats into a stack buffer when it fits, so per-frame trace lines never allocate.
template <typename Write>
void formatAndWrite(const char* format, va_list args, Write write) {
    char small[512];
    va_list copy;
    va_copy(copy, args);
    // Measured on a copy so args stays unused for the second, larger pass.
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    // A format error writes nothing, not even errorf's line end.
    if (n < 0) return;
    // n excludes the terminator: 511 characters fit the 512-byte buffer, 512 go to the heap.
    if (static_cast<std::size_t>(n) < sizeof small) {
        write(small, static_cast<std::size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    write(big.data(), static_cast<std::size_t>(n));
}

void writeOut(const char* bytes, std::size_t n) {
    if (g_sink) g_sink->out.append(bytes, n);
    else std::fwrite(bytes, 1, n, stdout);
}

void writeErr(const char* bytes, std::size_t n) {
    if (g_sink) {
        g_sink->err.append(bytes, n);
        g_sink->err.push_back('\n');
    } else {
        std::fwrite(bytes, 1, n, stderr);
        std::fputc('\n', stderr);
    }
}
}  // namespace

void Output::trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatAndWrite(format, args, writeOut);
    va_end(args);
}

void Output::traceBytes(const char* bytes, std::size_t n) { writeOut(bytes, n); }

void Output::error(const char* text) {
    std::string_view view(text ? text : "");
    writeErr(view.data(), view.size());
}

void Output::errorf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatAndWrite(format, args, writeErr);
    va_end(args);
}

void Output::warning(const char* text) {
    std::string_view view(text ? text : "");
    errorBytes(view.data(), view.size());
}

void Output::errorBytes(const char* bytes, std::size_t n) {
    if (g_sink) g_sink->err.append(bytes, n);
    else std::fwrite(bytes, 1, n, stderr);
}

void Output::flush() { std::fflush(stdout); }

// A sink only collects the bytes; nothing is flushed then.
void Output::progressBytes(const char* bytes, std::size_t n) {
    if (g_sink) {
        g_sink->err.append(bytes, n);
        return;
    }
    std::fwrite(bytes, 1, n, stderr);
    std::fflush(stderr);
}

void Output::setSink(Sink* sink) { g_sink = sink; }
Output::Sink* Output::sink() { return g_sink; }
