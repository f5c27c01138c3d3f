#pragma once

#include "render/ImageLoader.h"

// Reads TGA files through Load_TGA.
class TgaImageLoader : public ImageLoader {
public:
    // On success prints "success in loading.. data: ..."; on failure "tga loading failed".
    std::unique_ptr<Image> load(std::string fileName) override;
    std::string getExtension() const override { return "tga"; }
    int reservedQuery(int argument) override { return 0; }
};
