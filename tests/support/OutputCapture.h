#pragma once

#include <string>

#include "framework/Output.h"

// Captures trace and error output for as long as it lives (tests only).
class OutputCapture {
public:
    OutputCapture() { previous_ = Output::sink(); Output::setSink(&sink_); }
    ~OutputCapture() { Output::setSink(previous_); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;
    const std::string& out() const { return sink_.out; }
    const std::string& err() const { return sink_.err; }
    void clear() { sink_.out.clear(); sink_.err.clear(); }

private:
    Output::Sink sink_;
    Output::Sink* previous_ = nullptr;
};
