/*
 * Turns five expression texts into a 2D layer's position, scale and rotation at time t. The
 * constructor keeps the texts, compiles each into its Expression and optimises it; the getters
 * then check the texts to choose between the defaults and the evaluated expressions, and pass
 * every evaluated value through that parameter's NonFiniteGuard.
 */
#include "effects/LayerMotion.h"

namespace {

// Compiles text into expression: quietly when it is empty (it is then never evaluated),
// with a report otherwise; then runs the optimisation step.
void compileMotionText(Expression& expression, const std::string& text, const char* owner,
                       const char* param) {
    // An empty text never reaches eval, as each getter checks its text first, so compiling it must
    // not produce an error report.
    if (text.empty()) {
        expression.compileQuiet(text);
    } else {
        expression.compile(text, owner, param);
    }
    // Optimised whether the compile succeeded or not, and empty or not.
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
      angleText_(angle),
      motionxGuard_(owner, "motionx"),
      motionyGuard_(owner, "motiony"),
      sizexGuard_(owner, "sizex"),
      sizeyGuard_(owner, "sizey"),
      angleGuard_(owner, "angle") {
    // The kept copies are compiled rather than the arguments; owner is only passed on for reports.
    compileMotionText(motionx_, motionxText_, owner, "motionx");
    compileMotionText(motiony_, motionyText_, owner, "motiony");
    compileMotionText(sizex_, sizexText_, owner, "sizex");
    compileMotionText(sizey_, sizeyText_, owner, "sizey");
    compileMotionText(angle_, angleText_, owner, "angle");
}

LayerPair LayerMotion::position(float t) const {
    // One missing text drops the whole pair: a motionx without motiony places the layer at (0, 0).
    if (motionxText_.empty() || motionyText_.empty()) {
        return LayerPair{0.0f, 0.0f};
    }
    return LayerPair{motionxGuard_.check(motionx_.eval(t), t), motionyGuard_.check(motiony_.eval(t), t)};
}

LayerPair LayerMotion::size(float t) const {
    if (sizexText_.empty() || sizeyText_.empty()) {
        // The default scale gives a 4:3 shape, width 1 and height 0.75.
        return LayerPair{1.0f, 0.75f};
    }
    return LayerPair{sizexGuard_.check(sizex_.eval(t), t), sizeyGuard_.check(sizey_.eval(t), t)};
}

float LayerMotion::angle(float t) const {
    if (angleText_.empty()) {
        return 0.0f;
    }
    // A non-finite result, such as from a division by zero, is reported once by the guard and
    // gives 0.
    return angleGuard_.check(angle_.eval(t), t);
}
