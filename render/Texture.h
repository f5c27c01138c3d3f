#pragma once

#include <memory>
#include <string>

#include "render/Image.h"

class RenderDevice;

// An image kept in memory in the byte order OpenGL takes (red, green, blue, alpha per
// pixel) and uploaded once to the render device, which names it. A texture whose file could
// not be read holds no image: it uploads nothing and its name stays 0, so drawing code that
// binds it draws untextured. A texture frees its GL name when it is destroyed.
class Texture {
public:
    Texture() = default;
    // Takes over image (may be null); mipmapped chooses the filter code at upload; fileName
    // names the texture in messages.
    Texture(std::unique_ptr<Image> image, bool mipmapped, std::string fileName = std::string());
    ~Texture();  // release()
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Creates the GL texture through currentDevice() with repeat wrapping and filter code 4
    // (mipmapped) or 2 (linear); stores and returns the name (releasing an earlier one).
    // Without an image, or without a device, creates nothing and returns 0. An image wider
    // or taller than the device's largest texture is reported and not uploaded (0): it
    // draws untextured, as an unreadable one does.
    unsigned upload();
    // Frees the GL name through the device that made it, when that device is still the
    // current one (names belong to its context); the name is 0 afterwards either way.
    void release();
    // The name from the last upload; 0 before upload or when nothing was uploaded.
    unsigned getTextureId() const { return textureId_; }
    // The pixels; null when the file could not be loaded. Kept after upload.
    Image* getImage() const { return image_.get(); }
    // True when an image is present.
    bool valid() const { return image_ != nullptr; }
    bool isMipmapped() const { return mipmapped_; }
    const std::string& fileName() const { return fileName_; }

private:
    std::unique_ptr<Image> image_;      // RGBA bytes per pixel; null when loading failed
    unsigned textureId_ = 0;            // GL texture name; 0 = none
    RenderDevice* device_ = nullptr;    // the device that made textureId_
    bool mipmapped_ = true;             // filter code 4 when true, 2 when false
    std::string fileName_;              // for messages; may be empty
};
