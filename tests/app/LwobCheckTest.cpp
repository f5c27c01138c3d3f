// The LightWave object structure check of `vantar check`: byte fixtures, each with exactly
// the problems it has.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/LwobCheck.h"

namespace {

// Writes the value most significant byte first, the order in which the chunk sizes and polygon
// words are built here.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string be16(std::uint16_t v) {
    return {char(v >> 8), char(v)};
}

// A chunk is its four-letter id, its data size as be32, then the data, so a chunk adds 8 bytes to
// its data.
std::string chunk(const std::string& id, const std::string& data) {
    return id + be32(std::uint32_t(data.size())) + data;
}
// Twelve zero bytes per point: points(3) is a 44-byte chunk, which is why the chunk after it in a
// FORM starts at byte 12 + 44 = 56.
std::string points(int n) {
    return chunk("PNTS", std::string(std::size_t(12 * n), '\0'));
}
// Vertex count, then each index, then a closing word of 1; polygon({0, 1, 2}) is 2 + 6 + 2 = 10
// bytes.
std::string polygon(std::vector<std::uint16_t> indices) {
    std::string out = be16(std::uint16_t(indices.size()));
    for (std::uint16_t i : indices) out += be16(i);
    return out + be16(1);
}
// The length field counts LWOB and the chunks; extraLength makes it claim bytes the string lacks.
// In formPastFileEnd the chunks are 62 bytes and the field says 166, and the message adds the
// 8-byte FORM header: 174 claimed against 74 held.
std::string form(const std::string& chunks, int extraLength = 0) {
    return "FORM" + be32(std::uint32_t(int(chunks.size()) + 4 + extraLength)) + "LWOB" + chunks;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

class LwobCheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(LwobCheckCases, ReportsExactlyItsProblems) {
    const Case& c = GetParam();
    EXPECT_EQ(lwobProblems(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()),
              c.expected);
}

// Where a polygon problem repeats, the first offender is named and the rest are only counted; in
// chunkPastFormEnd the 10 left are the polygon bytes after the POLS header at 56 + 8.
const Case kCases[] = {
    {"sound",
     form(points(4) + chunk("SRFS", "a\0") +
          chunk("POLS", polygon({0, 1, 2}) + polygon({0, 1, 2, 3}))),
     {}},
    {"oddPointChunkAndEmptyForm", form(chunk("PNTS", std::string(25, '\0'))), {}},
    {"notLwob",
     "FORM" + be32(4) + "ILBM",
     {"not a LightWave object: it does not start with FORM ... LWOB"}},
    {"tooShort", "FORM", {"not a LightWave object: it does not start with FORM ... LWOB"}},
    {"formPastFileEnd",
     form(points(3) + chunk("POLS", polygon({0, 1, 2})), 100),
     {"the FORM claims 174 bytes, the file holds 74"}},
    {"chunkPastFormEnd",
     form(points(3) + "POLS" + be32(400) + polygon({0, 1, 2})),
     {"POLS chunk at byte 56 claims 400 bytes, past the end of the FORM (10 left)"}},
    {"cutChunkHeader",
     form(points(3) + "POL"),
     {"chunk header at byte 56 is cut by the end of the FORM"}},
    {"noPoints", form(chunk("POLS", "")), {"no PNTS chunk: the object has no points"}},
    {"indexPastPointCount",
     form(points(3) + chunk("POLS", polygon({0, 1, 2}) + polygon({0, 3, 1}) + polygon({7, 1, 2}))),
     {"polygon vertex past the point count: polygon 1 names point 3 of 3 (2 times)"}},
    {"fewerThanThreeVertices",
     form(points(3) + chunk("POLS", polygon({0, 1}) + polygon({}))),
     {"polygons with fewer than 3 vertices: polygon 0 has 2 (2 times)"}},
    {"recordCutByChunkEnd",
     form(points(3) + chunk("POLS", polygon({0, 1, 2}) + be16(3) + be16(0))),
     {"the last polygon record of the POLS chunk at byte 56 is cut by the chunk's end"}},
};

INSTANTIATE_TEST_SUITE_P(Objects, LwobCheckCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
