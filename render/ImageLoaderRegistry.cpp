/*
 * Sends a file name to image loaders. The loader whose extension equals the text after the first
 * dot goes first. If that gives no image, every loader is tried in construction order until one
 * returns an image.
 */
#include "render/ImageLoaderRegistry.h"

#include "framework/Output.h"
#include "render/JpegImageLoader.h"
#include "render/TgaImageLoader.h"

ImageLoaderRegistry::ImageLoaderRegistry() {
    loaders_.push_back(std::make_unique<JpegImageLoader>());
    loaders_.push_back(std::make_unique<TgaImageLoader>());
}

std::unique_ptr<Image> ImageLoaderRegistry::load(const std::string& fileName) {
    // find takes the first dot, so "a.b.tga" yields "b.tga", which matches no loader and goes
    // straight to the fallback pass.
    const std::size_t dot = fileName.find('.');
    const bool hasExtension = dot != std::string::npos;
    const std::string extension = hasExtension ? fileName.substr(dot + 1) : std::string();

    // Every loader is compared, even after a match.
    std::unique_ptr<Image> result;
    for (const auto& loader : loaders_) {
        const std::string loaderExtension = loader->getExtension();
        Output::trace("comparing name %s to loader's %s\n", extension.c_str(),
                      loaderExtension.c_str());
        // !result keeps the first successful match, while a failed match leaves result null.
        if (hasExtension && extension == loaderExtension && !result) {
            result = loader->load(fileName);
        }
    }
    if (result) return result;

    // "Hur gör vi nu?" with a-diaeresis 0x8A and a-ring 0x8C, in the Mac character set.
    static const char kQuestion[8] = {'h', '\x8A', 'r', ' ', 'd', '\x8C', '?', '\n'};
    Output::traceBytes(kQuestion, sizeof kQuestion);
    // Every loader is retried here, JPEG first, including one that already failed above.
    for (const auto& loader : loaders_) {
        result = loader->load(fileName);
        if (result) return result;
    }
    return nullptr;
}
