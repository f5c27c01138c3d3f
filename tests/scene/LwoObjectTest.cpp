/*
 * Tests LwoObject::parse directly on byte fixtures. Each case copies its bytes into a heap block
 * of exactly that size and parses it. It then checks the return value, the point and polygon
 * counts (both the count fields and the vector sizes) and the flags that record where the walk was
 * cut. Further tests check that points and records come out in file order, that a cut chunk is
 * reported with its offset and id, and that what LwoWriter writes parses back unchanged.
 */
#include "scene/LwoObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "scene/LwoFixtures.h"
#include "scene/LwoWriter.h"

using namespace lwo;

namespace {

// Expected results of one parse; the cut flags and cutRecords default to false and 0, so most
// cases give only ok and the two counts.
struct ParseCase {
    const char* name;
    Bytes bytes;
    bool ok;
    int points;
    int polygons;
    bool formCut = false;
    bool chunkCut = false;
    int cutRecords = 0;
};

// Parses from a heap block of exactly the fixture's size, so a sanitizer build sees any
// read past the end.
LwoObject parseExact(const Bytes& bytes, bool* ok) {
    // Empty input still allocates one byte but passes size 0, so any read at all lies outside what
    // parse was given.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    // Copies only when there is data, since data() of an empty vector need not point anywhere.
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    LwoObject object;
    *ok = object.parse(copy.get(), bytes.size());
    return object;
}

// Two points in 24 bytes, and one triangle record; parse does not check its indices against the
// points, as the cases with polygons but no points show.
const Bytes kTwoPoints = points({1, 2, 3, 4, 5, 6});
const Bytes kTriangle = record({0, 1, 0});

// Cut cases work by size arithmetic. 4 + 8 + 24 ends the FORM after the type, the PNTS header and
// two points, so POLS lies outside it. A length of 0 leaves no room even for chunks. In the
// record-cut case, 10 + 8 ends the chunk part-way through the second record. 0xFF 0xFF asks for
// more vertices than the chunk holds. Polygons are counted even where no points exist.
std::vector<ParseCase> cases() {
    // 24 bytes of points plus one stray byte: parse takes floor(25 / 12) = 2 points, and the next
    // chunk begins right after the odd byte, with no pad byte skipped.
    Bytes pnts25 = join({points({1, 2, 3, 4, 5, 6}), Bytes{0xAB}});
    return {
        {"square", square(), true, 4, 2},
        {"only the type", form({}), true, 0, 0},
        {"empty input", {}, false, 0, 0},
        {"FORM cut before the type", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4}, false, 0, 0},
        {"not FORM", [] { Bytes b = square(); b[0] = 'X'; return b; }(), false, 0, 0},
        {"FORM of another type", form(chunk("PNTS", kTwoPoints), -1, "LWO2"), false, 0, 0},
        {"PNTS of 25 bytes holds two points, the next chunk follows the 25th byte",
         form(join({chunk("PNTS", pnts25), chunk("POLS", kTriangle)})), true, 2, 1},
        {"other chunks before, between and after are skipped",
         form(join({chunk("TAGS", Bytes(6, 'x')), chunk("PNTS", kTwoPoints),
                    chunk("SURF", Bytes(3, 0)), chunk("POLS", kTriangle), chunk("SRFS", Bytes(2, 0))})),
         true, 2, 1},
        {"a second PNTS and POLS replace the first",
         form(join({chunk("PNTS", kTwoPoints), chunk("POLS", join({kTriangle, kTriangle})),
                    chunk("PNTS", points({1, 1, 1})), chunk("POLS", kTriangle)})),
         true, 1, 1},
        {"FORM length of 4 GB over a small file reads what is there",
         form(join({chunk("PNTS", kTwoPoints), chunk("POLS", kTriangle)}), 0xFFFFFFFFll), true, 2, 1,
         true},
        {"FORM length below 4 holds no chunk",
         form(join({chunk("PNTS", kTwoPoints)}), 0), true, 0, 0},
        {"FORM shorter than the file: chunks past its end are not read",
         form(join({chunk("PNTS", kTwoPoints), chunk("POLS", kTriangle)}), 4 + 8 + 24), true, 2, 0},
        {"chunk size past the end stops the walk",
         form(join({chunk("PNTS", kTwoPoints), chunk("POLS", kTriangle, 1000), chunk("PNTS", kTwoPoints)})),
         true, 2, 0, false, true},
        {"chunk size of 4 GB stops the walk",
         form(join({chunk("POLS", kTriangle), chunk("PNTS", kTwoPoints, 0xFFFFFFFFll)})), true, 0, 1,
         false, true},
        {"a tail shorter than a chunk header ends the walk",
         form(join({chunk("PNTS", kTwoPoints), Bytes{'P', 'O', 'L'}})), true, 2, 0},
        {"record cut by its chunk's end is dropped",
         form(join({chunk("PNTS", kTwoPoints),
                    chunk("POLS", join({kTriangle, record({0, 1, 1, 0}), })
                          , 10 + 8)})),
         true, 2, 1, false, false, 1},
        {"a single byte of POLS is a cut record",
         form(join({chunk("POLS", Bytes{0}), chunk("PNTS", kTwoPoints)})), true, 2, 0, false, false, 1},
        {"records of 0, 1 and 2 vertices are read as records",
         form(join({chunk("POLS", join({record({}), record({0}), record({0, 1})}))})), true, 0, 3},
        {"record whose count runs past the chunk is dropped",
         form(join({chunk("POLS", join({kTriangle, Bytes{0xFF, 0xFF, 0, 0}}))})), true, 0, 1, false,
         false, 1},
    };
}

// Both the count fields and the vector sizes are checked, so they cannot drift apart unnoticed.
TEST(LwoObjectTest, ParsesFixtures) {
    for (const ParseCase& c : cases()) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        LwoObject object = parseExact(c.bytes, &ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(object.pointCount, c.points);
        EXPECT_EQ(object.points.size(), std::size_t(c.points));
        EXPECT_EQ(object.polygonCount, c.polygons);
        EXPECT_EQ(object.polygons.size(), std::size_t(c.polygons));
        EXPECT_EQ(object.formCut, c.formCut);
        EXPECT_EQ(object.chunkCut, c.chunkCut);
        EXPECT_EQ(object.cutRecords, c.cutRecords);
    }
}

// In the square fixture point 0 has z = 3 and point 1 is (3, 4, 0); the second record is a quad on
// surface 1 whose corners are 0, 1, 2, 3 in order.
TEST(LwoObjectTest, ReadsPointsAndRecordsInFileOrder) {
    bool ok = false;
    LwoObject object = parseExact(square(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(object.pointCount, 4);
    EXPECT_EQ(object.points[1].x, 3.0f);
    EXPECT_EQ(object.points[1].y, 4.0f);
    EXPECT_EQ(object.points[1].z, 0.0f);
    EXPECT_EQ(object.points[0].z, 3.0f);
    ASSERT_EQ(object.polygonCount, 2);
    EXPECT_EQ(object.polygons[0].vertexCount, 3);
    EXPECT_EQ(object.polygons[1].vertexCount, 4);
    EXPECT_EQ(object.polygons[1].surface, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(object.vertexIndex(object.polygons[1], k), k);
}

// The reported offset is that of the chunk whose size ran past the end: 12 for the FORM header and
// type, 8 for the PNTS header, 24 for two points, giving 44.
TEST(LwoObjectTest, ReportsWhereTheWalkStopped) {
    bool ok = false;
    LwoObject object =
        parseExact(form(join({chunk("PNTS", kTwoPoints), chunk("POLS", kTriangle, 99)})), &ok);
    EXPECT_TRUE(object.chunkCut);
    EXPECT_EQ(object.chunkCutOffset, 12u + 8u + 24u);
    EXPECT_STREQ(object.chunkCutId, "POLS");
}

// A round trip through LwoWriter; the five-corner polygon repeats indices, and corner 4 must read
// back as 2.
TEST(LwoObjectTest, ReadsWhatTheWriterWrites) {
    LwoWriter writer;
    writer.addPoint(1.5f, -2.0f, 1e-3f);
    writer.addPoint(0, 0, 0);
    writer.addPoint(-7, 8, 9);
    writer.addPolygon({0, 1, 2});
    writer.addPolygon({2, 1, 0, 1, 2});
    bool ok = false;
    LwoObject object = parseExact(writer.bytes("odd"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(object.formCut);
    EXPECT_FALSE(object.chunkCut);
    ASSERT_EQ(object.pointCount, 3);
    EXPECT_EQ(object.points[0].x, 1.5f);
    EXPECT_EQ(object.points[0].z, 1e-3f);
    EXPECT_EQ(object.points[2].y, 8.0f);
    ASSERT_EQ(object.polygonCount, 2);
    EXPECT_EQ(object.polygons[1].vertexCount, 5);
    EXPECT_EQ(object.vertexIndex(object.polygons[1], 4), 2);
}

}  // namespace
