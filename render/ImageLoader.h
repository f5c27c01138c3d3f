#pragma once

#include <memory>
#include <string>

#include "render/Image.h"

// Reads one image file format.
class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // Reads the file; null (after a message) when it cannot be read.
    virtual std::unique_ptr<Image> load(std::string fileName) = 0;
    // The file name extension this loader handles, lower case, without dot ("tga").
    virtual std::string getExtension() const = 0;
    // Unused hook; returns 0.
    virtual int reservedQuery(int argument) = 0;
};
