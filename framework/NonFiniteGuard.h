#pragma once

#include <string>

// Keeps the result of a parameter's expression finite before it reaches drawing: an
// expression such as 10^400, exp(t*1000) or (-8)^0.5 yields inf or NaN, which GL would take
// as it is (the layer vanishes). One guard per parameter: the first non-finite value is
// reported once, naming the definition, the parameter and the time, and every non-finite
// value is replaced by 0.
class NonFiniteGuard {
public:
    NonFiniteGuard() = default;
    NonFiniteGuard(const char* owner, const char* param) { setNames(owner, param); }

    // Names for the report: the effect definition and the parameter (null reads as "").
    void setNames(const char* owner, const char* param);
    // value when it is finite; otherwise 0 (reported the first time, with the time t).
    float check(float value, float t) const;
    bool reported() const { return reported_; }

    static constexpr float kStandIn = 0.0f;  // what a non-finite value becomes

private:
    std::string owner_;
    std::string param_;
    mutable bool reported_ = false;
};
