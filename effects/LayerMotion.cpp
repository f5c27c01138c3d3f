#include "effects/LayerMotion.h"

namespace {

// Compiles text into expression: quietly when it is empty (it is then never evaluated),
// with a report otherwise; then runs the optimisation step.
void compileMotionText(Expression& expression, const std::string& text, const char* owner,
                       const char* param) {
    if (text.empty()) {
        expression.compileQuiet(text);
    } else {
        expression.compile(text, owner, param);
    }
    expression.optimize();
}

}  // namespace

LayerMotion::LayerMotion(const std::string& motionx, const std::string& motiony,
                         const std::string& sizex, const std::string& sizey,
                         const std::string& angle, const char* owner)
    : motionxText_(motionx),
      motionyText_(motiony),
      sizexText_(sizex),
      sizeyText_(sizey),
      angleText_(angle) {
    compileMotionText(motionx_, motionxText_, owner, "motionx");
    compileMotionText(motiony_, motionyText_, owner, "motiony");
    compileMotionText(sizex_, sizexText_, owner, "sizex");
    compileMotionText(sizey_, sizeyText_, owner, "sizey");
    compileMotionText(angle_, angleText_, owner, "angle");
}

LayerPair LayerMotion::position(float t) const {
    if (motionxText_.empty() || motionyText_.empty()) {
        return LayerPair{0.0f, 0.0f};
    }
    return LayerPair{motionx_.eval(t), motiony_.eval(t)};
}

LayerPair LayerMotion::size(float t) const {
    if (sizexText_.empty() || sizeyText_.empty()) {
        return LayerPair{1.0f, 0.75f};
    }
    return LayerPair{sizex_.eval(t), sizey_.eval(t)};
}

float LayerMotion::angle(float t) const {
    if (angleText_.empty()) {
        return 0.0f;
    }
    return angle_.eval(t);
}
