/*
 * Builds a LightWave LWOB object in memory and serializes it as big-endian IFF. Points are kept as
 * floats and polygons as 16-bit records; bytes() writes FORM, PNTS, SRFS and POLS in that order
 * and patches the FORM length last, and write() puts that result in a file.
 */
#include "scene/LwoWriter.h"

#include <cstdio>
#include <cstring>

namespace {

// Most significant byte first: 0x01020304 becomes the bytes 01 02 03 04.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void putId(std::vector<std::uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

}  // namespace

int LwoWriter::addPoint(float x, float y, float z) {
    points_.push_back(x);
    points_.push_back(y);
    points_.push_back(z);
    return pointCount() - 1;
}

void LwoWriter::addPolygon(std::initializer_list<int> vertexIndices) {
    addPolygon(std::vector<int>(vertexIndices));
}

void LwoWriter::addPolygon(const std::vector<int>& vertexIndices) {
    // Record layout: vertex count, the indices, then surface 1. Each value is cast to 16 bits, so
    // an index of 65536 is written as 0.
    records_.push_back(static_cast<std::uint16_t>(vertexIndices.size()));
    for (int index : vertexIndices) records_.push_back(static_cast<std::uint16_t>(index));
    records_.push_back(1);
    ++polygonCount_;
}

std::vector<std::uint8_t> LwoWriter::bytes(const std::string& surfaceName) const {
    std::vector<std::uint8_t> out;
    out.reserve(32 + surfaceName.size() + points_.size() * 4 + records_.size() * 2);
    putId(out, "FORM");
    // Placeholder until every chunk has been written.
    putU32(out, 0);  // filled in below
    putId(out, "LWOB");

    putId(out, "PNTS");
    putU32(out, static_cast<std::uint32_t>(points_.size() * 4));
    for (float f : points_) {
        std::uint32_t bits;
        // The float's bit pattern is copied rather than converted, then written big-endian like
        // any other 32-bit value.
        std::memcpy(&bits, &f, sizeof bits);
        putU32(out, bits);
    }

    // Surface names are zero-terminated and padded to an even length.
    std::string name = surfaceName;
    name.push_back('\0');
    // "Default" plus its zero is 8 bytes and stays as it is; "Cube" plus its zero is 5 bytes and
    // gets a second zero.
    if (name.size() % 2) name.push_back('\0');
    putId(out, "SRFS");
    putU32(out, static_cast<std::uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());

    putId(out, "POLS");
    putU32(out, static_cast<std::uint32_t>(records_.size() * 2));
    for (std::uint16_t v : records_) putU16(out, v);

    // Counts everything after the FORM id and its length field, "LWOB" included.
    const std::uint32_t formLength = static_cast<std::uint32_t>(out.size() - 8);
    out[4] = std::uint8_t(formLength >> 24);
    out[5] = std::uint8_t(formLength >> 16);
    out[6] = std::uint8_t(formLength >> 8);
    out[7] = std::uint8_t(formLength);
    return out;
}

bool LwoWriter::write(const std::string& path, const std::string& surfaceName) const {
    const std::vector<std::uint8_t> data = bytes(surfaceName);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose can fail while flushing buffered data, so both the write and the close must succeed.
    return std::fclose(file) == 0 && ok;
}
