/*
 * Binds the nine position, orientation and scaling keys and their defaults to MotionChannels, and
 * maps each setter to a triple: position 0, orientation 1, scaling 2.
 */
#include "scene/Motion.h"

namespace {
const char* const kKeys[MotionChannels::kChannelCount] = {
    "position.x",    "position.y",    "position.z",   "orientation.x", "orientation.y",
    "orientation.z", "scaling.x",     "scaling.y",    "scaling.z"};
const char* const kDefaults[MotionChannels::kChannelCount] = {"0", "0", "0", "0", "0",
                                                              "0", "1", "1", "1"};
}  // namespace

Motion::Motion() : MotionChannels(kKeys, kDefaults) {}

void Motion::setPosition(const std::string& x, const std::string& y, const std::string& z) {
    setTriple(0, x, y, z);
}
void Motion::setOrientation(const std::string& x, const std::string& y, const std::string& z) {
    setTriple(1, x, y, z);
}
void Motion::setScaling(const std::string& x, const std::string& y, const std::string& z) {
    setTriple(2, x, y, z);
}

// Re-sets each triple from its own current texts, which compiles them; this works because
// setTriple copies its arguments before it overwrites texts_.
void Motion::compileAll() {
    setPosition(getChannelText(0), getChannelText(1), getChannelText(2));
    setOrientation(getChannelText(3), getChannelText(4), getChannelText(5));
    setScaling(getChannelText(6), getChannelText(7), getChannelText(8));
}
