#pragma once

class Texture;

// How a texture layer combines with what lies under it.
enum LayerBlend : int { kLayerReplacing = 0, kLayerAdditive = 1, kLayerModulating = 2 };

// One texture of a material, drawn on the texture unit of its position in the material.
class TextureLayer {
public:
    TextureLayer(Texture* texture, int blend, int environment)
        : texture(texture), blend(blend), environment(environment) {}

    // The blend code of a scene-file word: "replacing" 0, "additive" 1, "modulating" 2, any
    // other word (or none) 2. Compared exactly.
    static int blendFromWord(const char* word);

    Texture* texture;  // not owned (textures belong to the texture manager); may be null
    int blend;         // LayerBlend code
    int environment;   // 1: texture coordinates from sphere mapping; 0: the mesh's own
};
