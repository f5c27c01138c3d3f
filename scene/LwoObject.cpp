#include "scene/LwoObject.h"

#include <cstring>

namespace {

std::uint32_t readU32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

float readFloat(const std::uint8_t* p) {
    const std::uint32_t bits = readU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

bool LwoObject::parse(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4 || std::memcmp(bytes, "FORM", 4) != 0) return false;
    if (size < 12 || std::memcmp(bytes + 8, "LWOB", 4) != 0) return false;
    formLength = readU32(bytes + 4);

    // The chunks lie between offset 12 and the FORM's end, 8 + L, and never beyond the bytes
    // given. A FORM length below 4 holds no chunk at all.
    const std::uint64_t formEnd = std::uint64_t(formLength) + 8;
    formCut = formEnd > size;
    const std::size_t end = formCut ? size : static_cast<std::size_t>(formEnd);

    std::size_t offset = 12;
    while (offset < end && end - offset >= 8) {
        const std::uint8_t* header = bytes + offset;
        const std::uint32_t chunkSize = readU32(header + 4);
        const std::size_t dataStart = offset + 8;
        if (chunkSize > end - dataStart) {
            // The chunk claims more than the FORM holds: what follows cannot be trusted.
            chunkCut = true;
            chunkCutOffset = offset;
            std::memcpy(chunkCutId, header, 4);
            break;
        }
        const std::uint8_t* data = bytes + dataStart;
        if (std::memcmp(header, "PNTS", 4) == 0) {
            const std::uint32_t count = chunkSize / 12;
            points.assign(count, Vec3());
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t* p = data + std::size_t(i) * 12;
                points[i].set(readFloat(p), readFloat(p + 4), readFloat(p + 8));
            }
            pointCount = static_cast<std::int32_t>(count);
        } else if (std::memcmp(header, "POLS", 4) == 0) {
            // Records: vertex count N, N indices, surface number: 2N + 4 bytes each. A first
            // walk finds how many whole records the chunk holds, the second copies them.
            std::size_t records = 0, total = 0, p = 0;
            while (p < chunkSize) {
                if (chunkSize - p < 2) break;
                const std::size_t n = readU16(data + p);
                if (2 * n + 4 > chunkSize - p) break;
                ++records;
                total += n;
                p += 2 * n + 4;
            }
            if (p < chunkSize) ++cutRecords;  // the record there is cut by the chunk's end
            polygons.resize(records);
            indices.resize(total);
            std::uint16_t* out = indices.data();
            p = 0;
            for (std::size_t r = 0; r < records; ++r) {
                LwoPolygon& polygon = polygons[r];
                const std::uint16_t n = readU16(data + p);
                polygon.vertexCount = n;
                polygon.firstIndex = static_cast<std::uint32_t>(out - indices.data());
                const std::uint8_t* index = data + p + 2;
                for (std::uint16_t k = 0; k < n; ++k) *out++ = readU16(index + 2 * k);
                polygon.surface = readU16(index + 2 * std::size_t(n));
                p += 2 * std::size_t(n) + 4;
            }
            polygonCount = static_cast<std::int32_t>(records);
        }
        // "SRFS", "SURF" and every other chunk: skipped by their size.
        offset = dataStart + chunkSize;
    }
    return true;
}
