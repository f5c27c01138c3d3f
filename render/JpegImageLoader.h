#pragma once

#include "render/ImageLoader.h"

// Reads baseline and progressive JPEG files through libjpeg. Colour files come out as
// opaque RGB, greyscale files as opaque grey (red = green = blue); other colour spaces
// (CMYK) are refused. Rows are stored top row first.
class JpegImageLoader : public ImageLoader {
public:
    // Null, after a message, when the file cannot be opened or decoded (a file that ends
    // early counts as undecodable).
    std::unique_ptr<Image> load(std::string fileName) override;
    std::string getExtension() const override { return "jpg"; }
    int reservedQuery(int argument) override { return 0; }
};
