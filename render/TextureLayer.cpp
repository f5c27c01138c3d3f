/*
 * Maps scene-file blend words to layer codes; null or unknown words give modulating.
 */
#include "render/TextureLayer.h"

#include <cstring>

int TextureLayer::blendFromWord(const char* word) {
    if (!word) return kLayerModulating;
    if (std::strcmp(word, "replacing") == 0) return kLayerReplacing;
    if (std::strcmp(word, "additive") == 0) return kLayerAdditive;
    return kLayerModulating;
}
