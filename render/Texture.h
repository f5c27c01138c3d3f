#pragma once

#include <memory>

#include "render/Image.h"

// An image kept in memory in the byte order OpenGL takes (red, green, blue, alpha per
// pixel) and uploaded once to the render device, which names it. A texture whose file could
// not be read holds no image: it uploads nothing and its name stays 0, so drawing code that
// binds it draws untextured.
class Texture {
public:
    Texture() = default;
    // Takes over image (may be null); mipmapped chooses the filter code at upload.
    Texture(std::unique_ptr<Image> image, bool mipmapped);
    // Releases the GL name through the current device, when there is one.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Creates the GL texture through currentDevice() with repeat wrapping and filter code 4
    // (mipmapped) or 2 (linear); stores and returns the name. Without an image, or without a
    // device, creates nothing and returns 0.
    unsigned upload();
    // The name from the last upload; 0 before upload or when nothing was uploaded.
    unsigned getTextureId() const { return textureId_; }
    // The pixels; null when the file could not be loaded. Kept after upload.
    Image* getImage() const { return image_.get(); }
    // True when an image is present.
    bool valid() const { return image_ != nullptr; }
    bool isMipmapped() const { return mipmapped_; }

private:
    std::unique_ptr<Image> image_;  // RGBA bytes per pixel; null when loading failed
    unsigned textureId_ = 0;        // GL texture name; 0 = none
    bool mipmapped_ = true;         // filter code 4 when true, 2 when false
};
