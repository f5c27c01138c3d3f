/*
 * Holds a decoded image and uploads it as a texture to the current render device, remembering
 * which device holds the resulting name. Each upload first releases the previous name.
 */
#include "render/Texture.h"

#include <utility>

#include "framework/Output.h"
#include "render/RenderDevice.h"

Texture::Texture(std::unique_ptr<Image> image, bool mipmapped, std::string fileName)
    : image_(std::move(image)), mipmapped_(mipmapped), fileName_(std::move(fileName)) {}

Texture::~Texture() { release(); }

void Texture::release() {
    // A name is deleted only through the device that created it, and only while that device is
    // still current. In every case the name is forgotten.
    if (textureId_ != 0 && device_ != nullptr && device_ == currentDevice())
        device_->deleteTexture(textureId_);
    textureId_ = 0;
    device_ = nullptr;
}

unsigned Texture::upload() {
    if (!image_) return 0;
    RenderDevice* device = currentDevice();
    if (device == nullptr) {
        Output::trace("texture upload without a render device\n");
        return 0;
    }
    release();
    // GL refuses a larger image with no more than an error flag, and the texture draws white.
    const int largest = device->maxTextureSize();
    // With a limit of 4096, an 8192x1024 image is refused. A limit of 0 means unknown, so no check
    // is made.
    if (largest > 0 && (image_->width > largest || image_->height > largest)) {
        Output::errorf("texture %s is %dx%d pixels, larger than the %d a side the device allows: "
                       "not uploaded, drawn untextured",
                       fileName_.empty() ? "(unnamed)" : fileName_.c_str(), image_->width,
                       image_->height, largest);
        return 0;
    }
    // The clamp code is always 0. The filter is mipmapped or linear, depending on the constructor
    // flag.
    textureId_ = device->createTexture(image_->width, image_->height, image_->pixels.data(), 0,
                                       mipmapped_ ? kFilterMipmap : kFilterLinear);
    device_ = device;
    return textureId_;
}
