/*
 * Draws one textured quad over a fixed orthographic view that runs from -1 to 1 both ways. init()
 * sets everything up once: the texture with an optional alpha image, three compiled expressions
 * with their guards, a LayerMotion built from five more expression texts, and the blend mode. Each
 * render() evaluates these at the local time. The motion gives translation, size and rotation, the
 * alpha expression gives the grey colour, and uscroll and vscroll give the texture offsets.
 * render() draws nothing until init() has built the motion and the texture.
 */
#include "effects/FxGLLayerObject.h"

#include "framework/Output.h"
#include "render/RenderDevice.h"
#include "render/Texture.h"
#include "render/TextureManager.h"

FxGLLayerObject::FxGLLayerObject() = default;
FxGLLayerObject::~FxGLLayerObject() = default;

// The comparison is exact and case-sensitive. "Solid", " solid" and the empty text of an unset
// parameter all give kUnknown.
FxGLLayerObject::BlendMode FxGLLayerObject::blendModeFor(const std::string& word) {
    if (word == "solid") {
        return kSolid;
    }
    if (word == "additive") {
        return kAdditive;
    }
    if (word == "modulating") {
        return kModulating;
    }
    return kUnknown;
}

void FxGLLayerObject::init() {
    const std::string alphaFilename = getTextParamString("alphaFilename");
    const std::string textureFilename = getTextParamString("textureFilename");

    // The alpha image is added to the loaded texture before upload() is called further down.
    TextureManager manager;
    texture = manager.loadTexture(textureFilename, false);
    if (!alphaFilename.empty()) {
        manager.addAlpha(texture.get(), alphaFilename);
    }

    // No default for the grey level: an empty text is compiled as it is, reported, and
    // draws as 0.
    alphaExpr.compile(getTextParamString("alpha"), definitionName(), "alpha");
    const std::string uscroll = getTextParamString("uscroll");
    // A missing scroll text is compiled as "0", so the quad is not scrolled. Each guard is given
    // the same definition and parameter names as its expression.
    uscrollExpr.compile(uscroll.empty() ? "0" : uscroll, definitionName(), "uscroll");
    const std::string vscroll = getTextParamString("vscroll");
    vscrollExpr.compile(vscroll.empty() ? "0" : vscroll, definitionName(), "vscroll");
    alphaGuard.setNames(definitionName(), "alpha");
    uscrollGuard.setNames(definitionName(), "uscroll");
    vscrollGuard.setNames(definitionName(), "vscroll");

    texture->upload();

    const std::string motionx = getTextParamString("motionx");
    const std::string motiony = getTextParamString("motiony");
    const std::string sizex = getTextParamString("sizex");
    const std::string sizey = getTextParamString("sizey");
    const std::string angle = getTextParamString("angle");
    // LayerMotion gets the raw texts, empty ones included. The defaults listed in the parameter
    // table (centre (0, 0), size (1, 0.75), angle 0) are applied inside it.
    motion = std::make_unique<LayerMotion>(motionx, motiony, sizex, sizey, angle,
                                           definitionName());

    // An unset "transparency" reads as an empty word, which gives kUnknown.
    blendMode = blendModeFor(getTextParamString("transparency"));
}

void FxGLLayerObject::render() {
    RenderDevice* device = currentDevice();
    if (device == nullptr || motion == nullptr || texture == nullptr) {
        return;  // not initialised, or no device: nothing can be drawn
    }
    const float t = localTime;

    // With the view fixed at -1..1, a quad from -1 to 1 at the origin with scale 1 fills the whole
    // view.
    device->setOrtho2D(-1, 1, -1, 1);
    device->setMatrixMode(kModelView);
    device->loadIdentity();
    device->disableLighting();
    device->disableDepthTest();
    device->disableCulling();

    const LayerPair p = motion->position(t);
    const LayerPair s = motion->size(t);
    // The translation is issued before the scale and the rotation. Vertices are therefore rotated
    // first, then scaled along the view axes, then moved. A rotated layer with unequal sizes is
    // drawn as a parallelogram.
    device->translate(p.x, p.y, 0);

    device->setActiveTextureUnit(0);
    const unsigned textureId = texture->getTextureId();
    // A texture id of 0 marks an image that could not be read.
    if (textureId != 0) {
        device->bindTexture(textureId);
    } else {
        // The image could not be read: draw the quad untextured in the layer colour.
        device->disableTexture(0);
    }

    // Colour material is switched off only while the quad is drawn and is turned back on at the
    // end.
    device->disableCap(kCapColorMaterial);
    // The guarded grey level goes to red, green and blue alike, with alpha fixed at 1. In
    // modulating mode, any transparency therefore comes from the texture's own alpha or the alpha
    // image.
    const float g = alphaGuard.check(alphaExpr.eval(t), t);
    device->color4f(g, g, g, 1.0f);

    switch (blendMode) {
    case kSolid:
        device->disableBlending();
        Output::trace("fuck you 2 \n");
        break;
    case kAdditive:
        device->enableBlending();
        device->setBlendFunc(kBlendOne, kBlendOne);
        break;
    case kModulating:
        device->enableBlending();
        device->setBlendFunc(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
        break;
    case kUnknown:
        Output::trace("fuck you \n");
        device->disableBlending();
        break;
    }

    device->scale(s.x, s.y, 1);
    device->rotate(motion->angle(t), 0, 0, 1);

    // Both offsets are added to all four corners alike. For example, u = 0.25 shifts the image a
    // quarter of its width sideways.
    const float u = uscrollGuard.check(uscrollExpr.eval(t), t);
    const float v = vscrollGuard.check(vscrollExpr.eval(t), t);

    device->polygonMode(kFaceFrontAndBack, kPolygonFill);
    device->begin(kQuads);
    // The top-left corner gets (u, v), and v grows towards the bottom edge.
    device->texCoord2f(u, v);
    device->vertex2f(-1.0f, 1.0f);
    device->texCoord2f(u + 1.0f, v);
    device->vertex2f(1.0f, 1.0f);
    device->texCoord2f(u + 1.0f, v + 1.0f);
    device->vertex2f(1.0f, -1.0f);
    device->texCoord2f(u, v + 1.0f);
    device->vertex2f(-1.0f, -1.0f);
    device->end();

    device->enableCap(kCapColorMaterial);
}

// The clone is a fresh instance with no texture, motion or compiled expressions. It needs init()
// before it draws anything.
std::unique_ptr<Effect> FxGLLayerObject::clone() const {
    return std::make_unique<FxGLLayerObject>();
}

std::string FxGLLayerObject::typeName() const { return "FxGLLayerObject"; }

const ParamSpecs& FxGLLayerObject::parameters() const {
    using K = ParamKind;
    const ParamWhen init = ParamWhen::Init;
    static const ParamSpecs table = {
        {"textureFilename", K::Text, true, init, "image of the layer (TGA or JPEG)",
         ParamContent::ImageFile},
        {"alphaFilename", K::Text, false, init,
         "image whose first byte per pixel becomes the layer's alpha; none: the texture "
         "keeps its own",
         ParamContent::ImageFile},
        {"alpha", K::Expression, true, init,
         "grey level of the layer colour: 0 black, 1 the texture as it is"},
        {"uscroll", K::Expression, false, init, "horizontal texture offset, in repeats; none: 0"},
        {"vscroll", K::Expression, false, init, "vertical texture offset, in repeats; none: 0"},
        {"motionx", K::Expression, false, init,
         "x of the layer centre (view -1..1); (0, 0) unless motiony is set too"},
        {"motiony", K::Expression, false, init,
         "y of the layer centre (view -1..1); (0, 0) unless motionx is set too"},
        {"sizex", K::Expression, false, init,
         "horizontal scale; (1, 0.75) unless sizey is set too"},
        {"sizey", K::Expression, false, init,
         "vertical scale; (1, 0.75) unless sizex is set too"},
        {"angle", K::Expression, false, init, "rotation in degrees about the view axis; none: 0"},
        {"transparency", K::Text, false, init,
         "blending: solid (off), additive (one, one), modulating (source alpha); any other "
         "word or none: off, with a trace line every frame",
         ParamContent::Word, "solid additive modulating"},
    };
    return table;
}
