#pragma once
// Small image files for the image and texture tests: TGA bytes built in memory, JPEG files
// written with libjpeg's compressor, and a scratch folder that the test works in.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// An 18-byte TGA header (no colour map), followed by idLength bytes of image ID.
inline Bytes tgaHeader(int type, int width, int height, int depth, int idLength = 0) {
    Bytes b(18, 0);
    b[0] = std::uint8_t(idLength);
    b[2] = std::uint8_t(type);
    b[12] = std::uint8_t(width & 0xFF);
    b[13] = std::uint8_t(width >> 8);
    b[14] = std::uint8_t(height & 0xFF);
    b[15] = std::uint8_t(height >> 8);
    b[16] = std::uint8_t(depth);
    for (int i = 0; i < idLength; ++i) b.push_back(0xEE);
    return b;
}

// head followed by tail.
inline Bytes cat(Bytes head, std::initializer_list<int> tail) {
    for (int v : tail) head.push_back(std::uint8_t(v));
    return head;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Writes a JPEG of width x height pixels at quality 100. bands splits the image into equal
// horizontal bands, top band first; every pixel of a band has that band's samples (1 grey,
// 3 RGB or 4 CMYK values).
inline void writeJpeg(const std::string& path, int width, int height,
                      const std::vector<Bytes>& bands) {
    const int components = int(bands.front().size());
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row(std::size_t(width) * std::size_t(components));
    for (int r = 0; r < height; ++r) {
        const Bytes& px = bands[std::size_t(r) * bands.size() / std::size_t(height)];
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) row[std::size_t(x * components + c)] = px[c];
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// A fresh folder under /tmp that is the working directory while this object lives, so
// tests name their files relatively ("data/pic.tga").
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/vantar-images-XXXXXX";
        path_ = mkdtemp(pattern);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace fixtures
