#pragma once

#include <string>

#include "framework/Expression.h"
#include "framework/NonFiniteGuard.h"

// A pair of 32-bit floats produced by a layer motion (a position or a scale).
struct LayerPair {
    float x = 0;
    float y = 0;
};

// Position, scale and rotation of a 2D layer as expressions of time. A pair is used only
// when both of its texts are given; otherwise its default applies to both components.
class LayerMotion {
public:
    // Copies the five texts and compiles each with the variable t (radians), then optimises.
    // Empty texts are compiled quietly; a faulty non-empty text is reported once, naming
    // owner (the effect definition) and the parameter, and evaluates as 0. A value that is
    // not finite (inf, NaN) is reported once per parameter and gives 0.
    LayerMotion(const std::string& motionx, const std::string& motiony,
                const std::string& sizex, const std::string& sizey, const std::string& angle,
                const char* owner);
    virtual ~LayerMotion() = default;
    LayerMotion(const LayerMotion&) = delete;
    LayerMotion& operator=(const LayerMotion&) = delete;

    // Layer centre in view units: (motionx(t), motiony(t)), or (0, 0).
    virtual LayerPair position(float t) const;
    // Layer scale: (sizex(t), sizey(t)), or (1.0, 0.75).
    virtual LayerPair size(float t) const;
    // Rotation in degrees about the view axis: angle(t), or 0.
    virtual float angle(float t) const;

private:
    std::string motionxText_;  // expression texts as given ("" when missing)
    std::string motionyText_;
    std::string sizexText_;
    std::string sizeyText_;
    std::string angleText_;
    Expression motionx_;  // compiled forms, same order as the texts
    Expression motiony_;
    Expression sizex_;
    Expression sizey_;
    Expression angle_;
    NonFiniteGuard motionxGuard_;  // one per expression, same order
    NonFiniteGuard motionyGuard_;
    NonFiniteGuard sizexGuard_;
    NonFiniteGuard sizeyGuard_;
    NonFiniteGuard angleGuard_;
};
