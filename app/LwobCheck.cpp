/*
 * Checks the bytes of an IFF LWOB object file without loading it, and returns one message for each
 * kind of problem. It first validates the 12-byte FORM header. Then it steps through the chunk
 * headers up to the FORM's end, or the file's end when the FORM claims more, noting the point
 * count from PNTS and where the last POLS lies. Only after that walk does it decode the polygon
 * records. So a POLS placed before PNTS is still checked against the final point count.
 */
#include "app/LwobCheck.h"

#include <cstring>

namespace {
// Big-endian, the byte order of IFF ids and sizes.
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}
std::uint16_t be16(const std::uint8_t* p) {
    return std::uint16_t(p[0] << 8 | p[1]);
}

// Suffix for a repeat count: nothing for one occurrence, " (3 times)" for three.
std::string times(std::size_t n) {
    return n == 1 ? "" : " (" + std::to_string(n) + " times)";
}
}  // namespace

std::vector<std::string> lwobProblems(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::string> out;
    if (size < 12 || std::memcmp(bytes, "FORM", 4) != 0 || std::memcmp(bytes + 8, "LWOB", 4) != 0) {
        out.push_back("not a LightWave object: it does not start with FORM ... LWOB");
        return out;
    }
    // Computed in 64 bits so a size near 4 GiB plus the 8 header bytes cannot wrap. Example: a
    // 100-byte file whose FORM claims 200 gives 208, which is reported, and the walk stops at byte
    // 100 instead.
    const std::uint64_t formEnd = std::uint64_t(be32(bytes + 4)) + 8;
    std::size_t end = size;
    if (formEnd > size) {
        out.push_back("the FORM claims " + std::to_string(formEnd) + " bytes, the file holds " +
                      std::to_string(size));
    } else {
        end = std::size_t(formEnd);
    }
    std::size_t pointCount = 0;
    bool havePoints = false;
    struct Pols {
        std::size_t offset, size;
    };
    std::vector<Pols> polygonChunks;
    std::size_t at = 12;
    bool stopped = false;  // the walk could not go on to the FORM's end
    while (at < end) {
        // Fewer than 8 bytes cannot hold an id and a size, and reading them would run past the
        // end.
        if (end - at < 8) {
            out.push_back("chunk header at byte " + std::to_string(at) +
                          " is cut by the end of the FORM");
            stopped = true;
            break;
        }
        const std::string id(reinterpret_cast<const char*>(bytes + at), 4);
        const std::uint32_t chunkSize = be32(bytes + at + 4);
        // end - at - 8 cannot underflow here because the test above kept at least 8 bytes.
        if (chunkSize > end - at - 8) {
            out.push_back(id + " chunk at byte " + std::to_string(at) + " claims " +
                          std::to_string(chunkSize) + " bytes, past the end of the FORM (" +
                          std::to_string(end - at - 8) + " left)");
            stopped = true;
            break;
        }
        if (id == "PNTS") {
            // Each point takes 12 bytes; a remainder that is not a whole point is dropped.
            pointCount = chunkSize / 12;
            havePoints = true;
        } else if (id == "POLS") {
            polygonChunks.clear();  // a second POLS replaces the first
            polygonChunks.push_back({at + 8, chunkSize});
        }
        at += 8 + std::size_t(chunkSize);
    }
    // A stopped walk may have missed a PNTS later on, so its absence is claimed only after a
    // complete walk.
    if (!havePoints && !stopped) out.push_back("no PNTS chunk: the object has no points");
    for (const Pols& chunk : polygonChunks) {
        std::size_t p = 0, polygons = 0, tooFew = 0, badIndex = 0, cut = 0;
        std::string firstTooFew, firstBadIndex;
        const std::uint8_t* data = bytes + chunk.offset;
        // Each record is a 2-byte vertex count n, then n 2-byte point indices, then 2 more bytes:
        // 2n + 4 bytes in all, so a triangle takes 10.
        while (p < chunk.size) {
            if (chunk.size - p < 2) {
                ++cut;
                break;
            }
            const std::size_t n = be16(data + p);
            // Tested before any index is read so no record reads past the chunk. Once a record is
            // cut, the start of the next one is unknown, so the scan ends.
            if (chunk.size - p < 2 * n + 4) {
                ++cut;
                break;
            }
            if (n < 3) {
                // Only the first offender is described; the others are only counted, for the times
                // suffix.
                if (tooFew++ == 0) {
                    firstTooFew =
                        "polygon " + std::to_string(polygons) + " has " + std::to_string(n);
                }
            }
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t index = be16(data + p + 2 + 2 * k);
                // With no PNTS chunk the count stays 0 and every index is out of range.
                if (index >= pointCount) {
                    if (badIndex++ == 0) {
                        firstBadIndex = "polygon " + std::to_string(polygons) + " names point " +
                                        std::to_string(index) + " of " + std::to_string(pointCount);
                    }
                    // One bad index is enough, so each polygon counts at most once.
                    break;
                }
            }
            ++polygons;
            p += 2 * n + 4;
        }
        if (tooFew) {
            out.push_back("polygons with fewer than 3 vertices: " + firstTooFew + times(tooFew));
        }
        if (badIndex) {
            out.push_back("polygon vertex past the point count: " + firstBadIndex +
                          times(badIndex));
        }
        if (cut) {
            // offset - 8 is the chunk's header position, the same byte numbering the walk reports.
            out.push_back("the last polygon record of the POLS chunk at byte " +
                          std::to_string(chunk.offset - 8) + " is cut by the chunk's end");
        }
    }
    return out;
}
