#pragma once
// LWOB bytes assembled piece by piece, so a test can write well-formed and broken objects
// alike: chunk sizes, record counts and the FORM length are whatever the test says.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace lwo {

using Bytes = std::vector<std::uint8_t>;

inline void u32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
}
inline void u16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
inline void f32(Bytes& b, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    u32(b, bits);
}

// A chunk: identifier, size (the data's own size unless given), data.
inline Bytes chunk(const char* id, const Bytes& data, long long size = -1) {
    Bytes b(id, id + 4);
    u32(b, size < 0 ? std::uint32_t(data.size()) : std::uint32_t(size));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// PNTS data: x, y, z per point.
inline Bytes points(std::initializer_list<float> xyz) {
    Bytes b;
    for (float f : xyz) f32(b, f);
    return b;
}

// One POLS record: count, indices, surface 1.
inline Bytes record(std::initializer_list<int> indices) {
    Bytes b;
    u16(b, std::uint16_t(indices.size()));
    for (int i : indices) u16(b, std::uint16_t(i));
    u16(b, 1);
    return b;
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// "FORM", length (the true one unless given), "LWOB", chunks.
inline Bytes form(const Bytes& chunks, long long length = -1, const char* type = "LWOB") {
    Bytes b{'F', 'O', 'R', 'M'};
    u32(b, length < 0 ? std::uint32_t(chunks.size() + 4) : std::uint32_t(length));
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

// A triangle and a quad over four points: the usual small object.
inline Bytes square() {
    return form(join({chunk("PNTS", points({0, 0, 3, 3, 4, 0, 1, 1, 0, 0, 1, 0})),
                      chunk("POLS", join({record({0, 1, 2}), record({0, 1, 2, 3})}))}));
}

}  // namespace lwo
