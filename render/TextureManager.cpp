/*
 * Loads image files into textures and copies alpha between images; each call builds its own loader
 * registry, so nothing is kept from one call to the next.
 */
#include "render/TextureManager.h"

#include <algorithm>
#include <utility>

#include "framework/Output.h"
#include "render/ImageLoaderRegistry.h"

std::unique_ptr<Texture> TextureManager::loadTexture(std::string fileName, bool mipmapped) {
    ImageLoaderRegistry registry;
    Output::trace("loading texture %s\n", fileName.c_str());
    std::unique_ptr<Image> image = registry.load(fileName);
    if (image) {
        // Blue, green, red, alpha in memory becomes red, green, blue, alpha.
        for (std::uint32_t& w : image->pixels) {
            // Keeps the second and fourth bytes of the word and swaps the lowest and third:
            // 0x11223344 becomes 0x11443322.
            w = (w & 0xFF00FF00u) | ((w >> 16) & 0xFFu) | ((w & 0xFFu) << 16);
        }
    }
    return std::make_unique<Texture>(std::move(image), mipmapped, fileName);
}

void TextureManager::addAlpha(Texture* texture, std::string alphaFileName) {
    if (alphaFileName.empty() || texture == nullptr) return;
    ImageLoaderRegistry registry;
    Output::trace("adding alpha: %s\n", alphaFileName.c_str());
    std::unique_ptr<Image> alpha = registry.load(alphaFileName);
    Image* target = texture->getImage();
    if (!alpha || target == nullptr) return;
    // Pixel index by pixel index, as far as both images reach.
    const std::size_t n = std::min(target->pixelCount(), alpha->pixelCount());
    std::uint8_t* to = target->bytes();
    const std::uint8_t* from = alpha->bytes();
    for (std::size_t i = 0; i < n; ++i) to[i * 4 + 3] = from[i * 4];
}
