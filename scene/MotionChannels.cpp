/*
 * Holds nine channel texts with their keys and source lines, compiles each one into an Expression
 * and reports failures. The scene reader sets texts by key. compile() then has the subclass's
 * compileAll() pass each triple back through setTriple, which stores and compiles the channels one
 * by one.
 */
#include "scene/MotionChannels.h"

#include "framework/Output.h"

// Only the keys pointer is kept, so the key table must outlive the object; the defaults are copied
// into texts_.
MotionChannels::MotionChannels(const char* const* keys, const char* const* defaults)
    : keys_(keys) {
    for (int i = 0; i < kChannelCount; ++i) texts_[i] = defaults[i];
}

int MotionChannels::channelOf(const std::string& key) const {
    // Exact, case-sensitive match; the first key that matches wins.
    for (int i = 0; i < kChannelCount; ++i)
        if (key == keys_[i]) return i;
    return -1;
}

bool MotionChannels::setChannelText(const std::string& key, const std::string& text, int line) {
    const int channel = channelOf(key);
    if (channel < 0) return false;
    texts_[channel] = text;
    lines_[channel] = line;
    return true;
}

const std::string& MotionChannels::getChannelText(int channel) const {
    // A static empty string, so the returned reference stays valid for an out-of-range channel.
    static const std::string none;
    return channel >= 0 && channel < kChannelCount ? texts_[channel] : none;
}

const char* MotionChannels::getChannelKey(int channel) const {
    return channel >= 0 && channel < kChannelCount ? keys_[channel] : "";
}

bool MotionChannels::channelValid(int channel) const {
    return channel >= 0 && channel < kChannelCount && expressions_[channel].valid();
}

bool MotionChannels::compile() {
    compileAll();
    for (int i = 0; i < kChannelCount; ++i)
        if (!expressions_[i].valid()) return false;
    return true;
}

void MotionChannels::setTriple(int triple, const std::string& x, const std::string& y,
                               const std::string& z) {
    // A triple outside 0..2 changes nothing.
    if (triple < 0 || triple > 2) return;
    const std::string* texts[3] = {&x, &y, &z};
    // Copy first: the arguments may be this record's own texts.
    std::string copies[3] = {*texts[0], *texts[1], *texts[2]};
    for (int c = 0; c < 3; ++c) {
        texts_[triple * 3 + c] = copies[c];
        compileChannel(triple * 3 + c);
    }
}

bool MotionChannels::compileChannel(int channel) {
    Expression& expression = expressions_[channel];
    const std::string& text = texts_[channel];
    if (expression.compileQuiet(text)) return true;

    // One message per failing channel: where it came from, which motion and key, and where
    // the parser stopped. The channel then evaluates to 0.
    std::string where = source_.empty() ? std::string("scene file") : "scene file \"" + source_ + "\"";
    if (lines_[channel] > 0) where += " line " + std::to_string(lines_[channel]);
    if (text.empty()) {
        Output::errorf("%s: motion \"%s\", key \"%s\": empty expression", where.c_str(),
                       name_.c_str(), keys_[channel]);
    } else {
        Output::errorf("%s: motion \"%s\", key \"%s\": %s at position %d in \"%s\"",
                       where.c_str(), name_.c_str(), keys_[channel], expression.errorMessage(),
                       expression.errorPosition(), text.c_str());
    }
    return false;
}

Vec3 MotionChannels::evaluateTriple(int triple, float t) const {
    // A triple outside 0..2 reads triple 2, which holds the scaling channels in Motion.
    if (triple < 0 || triple > 2) triple = 2;
    return Vec3(expressions_[triple * 3].eval(t), expressions_[triple * 3 + 1].eval(t),
                expressions_[triple * 3 + 2].eval(t));
}
