#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/ImageLoader.h"

// Picks an image loader by file name extension; when none matches or the matching one
// fails, tries every loader in turn. Holds the JPEG loader first, the TGA loader second.
class ImageLoaderRegistry {
public:
    ImageLoaderRegistry();

    // The extension is everything after the first '.' of the name ("a.b.tga" -> "b.tga");
    // a name without '.' has none and matches no loader. Returns null when every loader
    // failed.
    std::unique_ptr<Image> load(const std::string& fileName);

private:
    std::vector<std::unique_ptr<ImageLoader>> loaders_;
};
