/*
 * Binds the camera's nine channels to key names and default expressions, with position, target and
 * up on triples 0, 1 and 2.
 */
#include "scene/CameraMotion.h"

namespace {
// Channel order follows the triples: 0 position, 1 target, 2 up.
const char* const kKeys[MotionChannels::kChannelCount] = {
    "position.x", "position.y", "position.z", "target.x", "target.y",
    "target.z",   "up.x",       "up.y",       "up.z"};
// Default texts in key order: eye at (0, 0, -30), target at the origin, up along +Y.
const char* const kDefaults[MotionChannels::kChannelCount] = {"0", "0", "-30", "0", "0",
                                                              "0", "0", "1",   "0"};
}  // namespace

CameraMotion::CameraMotion() : MotionChannels(kKeys, kDefaults) {}

void CameraMotion::setPosition(const std::string& x, const std::string& y, const std::string& z) {
    setTriple(0, x, y, z);
}
void CameraMotion::setUp(const std::string& x, const std::string& y, const std::string& z) {
    setTriple(2, x, y, z);
}
void CameraMotion::setTarget(const std::string& x, const std::string& y, const std::string& z) {
    setTriple(1, x, y, z);
}

// Recompiles each triple from its stored channel texts: channels 0 to 2 for position, 6 to 8 for
// up, 3 to 5 for target.
void CameraMotion::compileAll() {
    setPosition(getChannelText(0), getChannelText(1), getChannelText(2));
    setUp(getChannelText(6), getChannelText(7), getChannelText(8));
    setTarget(getChannelText(3), getChannelText(4), getChannelText(5));
}
