#pragma once
// The one way the program talks to the console: trace lines to standard output and
// framework error messages to standard error. Tests capture both through a sink
// (tests/support/OutputCapture.h).

#include <cstdarg>
#include <cstddef>
#include <string>

class Output {
public:
    // Formats like printf and writes the result to standard output, as it stands.
    static void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Writes n raw bytes to standard output (for lines that carry non-ASCII bytes).
    static void traceBytes(const char* bytes, std::size_t n);
    // Writes text to standard error followed by one further line end.
    static void error(const char* text);
    // Formats like printf (no length limit), then behaves as error().
    static void errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Writes text to standard error as it stands, with no extra line end (the warnings of
    // the render and scene modules, which are not framework errors).
    static void warning(const char* text);
    // Writes n raw bytes to standard error, with no line end added (for passing on error
    // text that was captured).
    static void errorBytes(const char* bytes, std::size_t n);
    // Flushes standard output; called before the process exits.
    static void flush();
    // Writes n bytes to standard error as they stand (no line end added) and flushes it:
    // progress that is redrawn in place with a carriage return.
    static void progressBytes(const char* bytes, std::size_t n);

    // Where output goes while a capture is active (tests); null means the real streams.
    struct Sink {
        std::string out;  // everything written to standard output
        std::string err;  // everything written to standard error
    };
    static void setSink(Sink* sink);
    static Sink* sink();
};
