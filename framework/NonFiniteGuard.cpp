#include "framework/NonFiniteGuard.h"

#include <cmath>

#include "framework/Output.h"

void NonFiniteGuard::setNames(const char* owner, const char* param) {
    owner_ = owner ? owner : "";
    param_ = param ? param : "";
}

float NonFiniteGuard::check(float value, float t) const {
    if (std::isfinite(value)) return value;
    // reported_ is mutable so the const check can latch it; later non-finite values are replaced
    // silently.
    if (!reported_) {
        reported_ = true;
        const char* what = std::isnan(value) ? "not a number" : value > 0 ? "infinite" : "minus infinite";
        Output::errorf("expression in definition \"%s\", parameter \"%s\" is %s at t = %.3f; "
                       "drawn with 0 instead (reported once)",
                       owner_.c_str(), param_.c_str(), what, static_cast<double>(t));
    }
    return kStandIn;
}
