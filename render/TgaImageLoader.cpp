/*
 * Adapts Load_TGA to the image loader interface, turning its result into an Image and tracing
 * success or failure.
 */
#include "render/TgaImageLoader.h"

#include <utility>

#include "framework/Output.h"
#include "render/Load_TGA.h"

std::unique_ptr<Image> TgaImageLoader::load(std::string fileName) {
    std::unique_ptr<TgaImage> tga = Load_TGA(fileName.c_str());
    if (!tga) {
        Output::trace("tga loading failed for %s\n", fileName.c_str());
        return nullptr;
    }
    // Width, height and the moved pixel buffer of the TGA result make up the returned Image.
    auto image = std::make_unique<Image>(tga->width, tga->height, std::move(tga->pixels));
    Output::trace("success in loading.. data: %p, width: %i height: %i\n",
                  static_cast<void*>(image->pixels.data()), image->width, image->height);
    return image;
}
