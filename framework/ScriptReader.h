#pragma once

#include <cstdio>
#include <string>

class EffectInstance;
class EffectRegistry;

// Reads an effect-graph script into a registry: definitions with their parameter blocks,
// instances and child links, executed line by line as they are read.
class ScriptReader {
public:
    static constexpr std::size_t kMaxLine = 199;  // characters per line, line end excluded

    explicit ScriptReader(EffectRegistry& registry) : registry_(registry) {}

    // Reads fileName, initialises every definition in definition order and returns the
    // instance named after the file name up to its first '.', or null.
    EffectInstance* load(const char* fileName);

private:
    enum class LineResult { Line, End };

    // Reads the next line into line_ ("\r" before the line end dropped). End at the end of
    // the file, and for a last line without a line end. A line longer than kMaxLine yields
    // its first kMaxLine characters and makes every later read return End.
    LineResult readLine();
    // One main-loop line (already known not to be skipped).
    void statement();
    // A "defineEffect" line and its parameter block.
    void definition();
    void instance();
    void child();

    EffectRegistry& registry_;
    std::FILE* file_ = nullptr;
    std::string line_;
    bool cutShort_ = false;  // a too-long line was read; nothing more is
    bool stop_ = false;      // "bah" seen
};
