#pragma once

#include <string>

#include "framework/Expression.h"
#include "math/Vec3.h"

// The layout that Motion and CameraMotion share: a name and nine expressions of the time t,
// held as three (x, y, z) triples. Each channel has a key (e.g. "position.x") and a default
// text; the scene reader replaces texts by key and then compiles. A channel whose text does
// not compile is reported once on standard error (scene file, line, motion name, key, the
// parser's message and position) and evaluates to 0.
class MotionChannels {
public:
    static constexpr int kChannelCount = 9;

    virtual ~MotionChannels() = default;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Where the texts come from, for the compile messages (e.g. the scene file's path).
    void setSource(const std::string& fileName) { source_ = fileName; }
    const std::string& getSource() const { return source_; }

    // Channel index (0..8: triple * 3 + component) of key, or -1 when key names no channel.
    int channelOf(const std::string& key) const;
    // Replaces the text of the channel named key (not compiled yet); line is the source line
    // for messages (0: unknown). Returns false, changing nothing, when key names no channel.
    bool setChannelText(const std::string& key, const std::string& text, int line = 0);
    const std::string& getChannelText(int channel) const;
    const char* getChannelKey(int channel) const;

    // Compiles all nine texts with the class's three setters, in their order. Returns true
    // when every channel compiled.
    bool compile();
    // True when the channel compiled (false before compiling).
    bool channelValid(int channel) const;

    // The three channels of triple (0..2) at time t, each narrowed to float.
    Vec3 evaluateTriple(int triple, float t) const;

protected:
    // keys and defaults: kChannelCount entries each, in channel order; both static.
    MotionChannels(const char* const* keys, const char* const* defaults);
    // Sets the texts of triple and compiles them (reporting failures).
    void setTriple(int triple, const std::string& x, const std::string& y, const std::string& z);
    // The triple order in which compile() calls the setters.
    virtual void compileAll() = 0;

private:
    bool compileChannel(int channel);

    const char* const* keys_;
    std::string name_;
    std::string source_;
    std::string texts_[kChannelCount];
    int lines_[kChannelCount] = {};
    Expression expressions_[kChannelCount];
};
