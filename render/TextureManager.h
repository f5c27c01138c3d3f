#pragma once

#include <memory>
#include <string>

#include "render/Texture.h"

// Stateless front for textures: reads image files through the image loaders, puts the
// bytes into OpenGL order and can replace a texture's alpha from a second file. Keeps no
// table: every request reads its file again and yields a new, independent texture.
class TextureManager {
public:
    // Prints "loading texture <name>", reads the file and swaps the first and third byte
    // of every pixel (blue, green, red, alpha -> red, green, blue, alpha). Never null: when
    // the file cannot be read the texture holds no image. Makes no GL call.
    std::unique_ptr<Texture> loadTexture(std::string fileName, bool mipmapped);
    // Sets the alpha byte of each texture pixel to the first (blue) byte of the same pixel
    // of the image in alphaFileName, over the pixel indices both images have (the smaller
    // of the two pixel counts, in memory order). Empty name or null texture: nothing at
    // all. A texture without image or an unreadable alpha file: the alpha file is still
    // announced and read, and nothing changes.
    void addAlpha(Texture* texture, std::string alphaFileName);
};
