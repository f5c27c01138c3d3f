#pragma once

#include <memory>
#include <string>

#include "effects/LayerMotion.h"
#include "framework/Effect.h"
#include "framework/Expression.h"
#include "framework/NonFiniteGuard.h"

class Texture;

// One textured, screen-filling 2D layer in a fixed orthographic view (-1..1 both ways):
// tinted by a grey level, blended in one of three ways, and moved, scaled, rotated and
// scrolled by expressions of the local time. Backgrounds, overlays and fades.
//
// Text parameters: textureFilename, alphaFilename, alpha, uscroll, vscroll, motionx,
// motiony, sizex, sizey, angle, transparency ("solid", "additive", "modulating").
class FxGLLayerObject : public Effect {
public:
    // How the layer is blended; the value follows the "transparency" word.
    enum BlendMode : int {
        kSolid = 0,       // "solid": blending off
        kAdditive = 1,    // "additive": one, one
        kModulating = 2,  // "modulating": source alpha, one minus source alpha
        kUnknown = 3,     // any other word or none: blending off
    };

    FxGLLayerObject();
    ~FxGLLayerObject() override;

    void init() override;
    void render() override;
    std::unique_ptr<Effect> clone() const override;
    std::string typeName() const override;
    const ParamSpecs& parameters() const override;

    // Inspection for tests and tools; valid after init().
    BlendMode getBlendMode() const { return blendMode; }
    const LayerMotion* getMotion() const { return motion.get(); }
    const Texture* getTexture() const { return texture.get(); }

    // The blend mode named by a "transparency" word (whole word, case-sensitive).
    static BlendMode blendModeFor(const std::string& word);

private:
    std::unique_ptr<Texture> texture;     // loaded and uploaded in init(); id 0 if unreadable
    std::unique_ptr<LayerMotion> motion;  // built in init()
    BlendMode blendMode = kUnknown;
    Expression alphaExpr;    // grey level of the layer colour, 0..1 for sane scripts
    Expression uscrollExpr;  // horizontal texture offset, in texture repeats
    Expression vscrollExpr;  // vertical texture offset, in texture repeats
    NonFiniteGuard alphaGuard;    // keep inf and NaN of the three away from GL
    NonFiniteGuard uscrollGuard;
    NonFiniteGuard vscrollGuard;
};
