#include "render/Texture.h"

#include <utility>

#include "framework/Output.h"
#include "render/RenderDevice.h"

Texture::Texture(std::unique_ptr<Image> image, bool mipmapped)
    : image_(std::move(image)), mipmapped_(mipmapped) {}

Texture::~Texture() {
    RenderDevice* device = currentDevice();
    if (textureId_ != 0 && device != nullptr) device->deleteTexture(textureId_);
}

unsigned Texture::upload() {
    if (!image_) return 0;
    RenderDevice* device = currentDevice();
    if (device == nullptr) {
        Output::trace("texture upload without a render device\n");
        return 0;
    }
    textureId_ = device->createTexture(image_->width, image_->height, image_->pixels.data(), 0,
                                       mipmapped_ ? kFilterMipmap : kFilterLinear);
    return textureId_;
}
