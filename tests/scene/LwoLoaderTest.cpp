/*
 * Tests the LWO loader end to end. Each case writes a byte fixture into a temporary directory for
 * this process and loads it with loadLwoFile. It then checks the captured stdout trace, the stderr
 * warning, the mesh's vertex and triangle counts and that every triangle index is in range. It
 * also checks that no single heap request reached 1 MiB. The replaced global operator new
 * functions record the largest request since gLargestRequest was last reset, which is how that
 * bound is measured. Further tests cover unreadable paths, an 80 MB file that is refused, the
 * texture coordinates given to points, non-finite point coordinates and the bundled demo objects.
 */
#include "scene/LwoLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "framework/Output.h"
#include "tests/support/OutputCapture.h"
#include "math/Vec2.h"
#include "render/Mesh.h"
#include "scene/LwoFixtures.h"
#include "scene/MeshObject.h"

using namespace lwo;

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// The largest single heap request since the last reset: shows what a loader dared to allocate.
static std::size_t gLargestRequest = 0;
// Records the size before allocating, so a request that then fails still counts. A zero-byte
// request asks malloc for one byte, because malloc(0) may return null and this function would then
// throw bad_alloc for a legal request.
void* operator new(std::size_t size) {
    if (size > gLargestRequest) gLargestRequest = size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Array requests go through the scalar form so they are measured too; the test reads only the
// maximum, not which form asked.
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms keep the same maximum but report failure by returning null rather than by
// throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size > gLargestRequest) gLargestRequest = size;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every replaced new takes its memory from malloc, so every delete hands it back to free; the
// sized forms ignore the size argument.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Each test gets a directory under the system temp directory, named after the process id, so test
// processes running at once do not share files. TearDown removes it with everything written into
// it.
class LwoLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("lwo-loader-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes in binary mode so no newline translation alters the bytes. The stream is closed when
    // write returns, so the loader reads the whole fixture. A second call with the same name
    // replaces the file.
    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream f(path, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    std::filesystem::path dir_;
};

// Builds the exact stdout a successful load prints. The triangle count is the one the trace
// reports, which need not match the mesh: in the skipping case the trace says 5 while the mesh
// holds 1.
std::string trace(long long fileSize, int vertices, int triangles) {
    return "file size: " + std::to_string(fileSize) +
           "\nread the data, about to read to lwo object\nabout to close file\nobject has " +
           std::to_string(vertices) + " vertices and " + std::to_string(triangles) + " triangles\n";
}

// One load and its expected results; meshVertices also sets the expected number of texture
// coordinates, one per vertex.
struct LoadCase {
    const char* name;
    Bytes bytes;
    std::string out;       // the whole trace
    int meshVertices;
    int meshTriangles;
    const char* err;       // a text the warnings must hold; "" for no warning at all
};

std::vector<LoadCase> loadCases() {
    const Bytes pts = chunk("PNTS", points({0, 0, 1, 1, 0, 0, 0, 1, 0}));
    Bytes empty = form({});
    Bytes badMagic = square();
    // Index 8 follows the four-byte FORM id and the four-byte length, so this spoils the form type
    // while the header keeps its size.
    badMagic[8] = 'X';
    // The FORM length 0xF0000000 plus the 8-byte header is 4026531848, the number the warning
    // quotes. That value does not fit an int, so the trace expects it narrowed to int, not the 74
    // bytes on disk.
    const Bytes huge = form(join({pts, chunk("POLS", record({0, 1, 2}))}), 0xF0000000ll);
    // The POLS header claims 500 bytes the file does not hold. The offset in the warning is 12 for
    // the FORM header and type, plus 8 for the PNTS header, plus 36 for three 12-byte points: 56.
    const Bytes cutChunk = form(join({pts, chunk("POLS", record({0, 1, 2}), 500)}));
    // Five records against three points: two corners, an index 3 past the last point, a good
    // triangle, a quad whose corner 65535 is out of range, and an empty record. Only the good
    // triangle reaches the mesh; the quad is dropped whole even though its first three corners are
    // valid.
    const Bytes skipping = form(join({pts, chunk("POLS", join({record({0, 1}), record({0, 1, 3}), record({2, 1, 0}),
                                                             record({0, 1, 2, 65535}), record({})}))}));
    // A full triangle followed by four bytes that begin another record but end before it does. The
    // trace therefore counts one record and the warning one skipped polygon.
    const Bytes cutRecord = form(join({pts, chunk("POLS", join({record({0, 1, 2}), Bytes{0, 3, 0, 1}}))}));
    // For the empty and the two-byte files the expected trace reports size 8, so the printed size
    // is not the byte count on disk.
    return {
        {"a triangle and a quad", square(), trace(square().size(), 4, 2), 4, 2, ""},
        {"FORM of only the type", empty, trace(12, 0, 0), 0, 0, ""},
        {"empty file", {}, trace(8, 0, 0), 0, 0, ""},
        {"shorter than its length field", Bytes{'F', 'O'}, trace(8, 0, 0), 0, 0, ""},
        {"wrong magic gives an empty mesh without a word", badMagic, trace(badMagic.size(), 0, 0), 0, 0, ""},
        {"a file of 74 bytes claiming 4 GB reads what it holds", huge,
         trace(static_cast<int>(0xF0000008u), 3, 1), 3, 1, "the FORM claims 4026531848 bytes but the file holds 74"},
        {"chunk running past the end stops the walk", cutChunk, trace(cutChunk.size(), 3, 0), 3, 0,
         "chunk \"POLS\" at offset 56 runs past the end of the FORM"},
        {"short and out-of-range polygons are skipped, the trace counts records",
         skipping, trace(skipping.size(), 3, 5), 3, 1, "skipped 4 polygons"},
        {"a cut record counts as skipped",
         cutRecord, trace(cutRecord.size(), 3, 1), 3, 1,
         "skipped 1 polygons"},
    };
}

// Each case overwrites object.lwo and starts capturing output, then resets the maximum just before
// loading, so gLargestRequest reflects only requests made from the load onwards.
TEST_F(LwoLoaderTest, LoadsFixtures) {
    for (const LoadCase& c : loadCases()) {
        SCOPED_TRACE(c.name);
        const std::string path = write("object.lwo", c.bytes);
        OutputCapture capture;
        gLargestRequest = 0;
        std::unique_ptr<MeshObject> node = loadLwoFile(path);
        // The huge case claims about 4 GB; a load that sized a buffer from that claim would break
        // this 1 MiB bound.
        EXPECT_LT(gLargestRequest, std::size_t(1) << 20);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(capture.out(), c.out);
        // An empty err means stderr must stay empty; otherwise the expected text need only appear
        // somewhere in it.
        if (*c.err == '\0') {
            EXPECT_EQ(capture.err(), "");
        } else {
            EXPECT_NE(capture.err().find(c.err), std::string::npos) << capture.err();
        }
        Mesh* mesh = node->getMesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getVertexCount(), c.meshVertices);
        EXPECT_EQ(mesh->getPolygonCount(), c.meshTriangles);
        EXPECT_EQ(node->getTextureCoordinateCount(), c.meshVertices);
        // The polygon array holds three indices per triangle, and each must name an existing
        // vertex; the skipping cases put out-of-range indices in the file to test this.
        for (int i = 0; i < 3 * mesh->getPolygonCount(); ++i) {
            EXPECT_GE(mesh->getPolygons()[i], 0);
            EXPECT_LT(mesh->getPolygons()[i], mesh->getVertexCount());
        }
        // A loaded node starts at the origin with unit scaling.
        EXPECT_EQ(node->scaling.x, 1.0f);
        EXPECT_EQ(node->position.x, 0.0f);
    }
}

// A missing file and a directory both give a null node and only the failure line, with no file
// size printed.
TEST_F(LwoLoaderTest, UnreadablePathsGiveNoNode) {
    for (const std::string& path : {(dir_ / "missing.lwo").string(), dir_.string()}) {
        SCOPED_TRACE(path);
        OutputCapture capture;
        EXPECT_EQ(loadLwoFile(path), nullptr);
        EXPECT_EQ(capture.out(), "failed to load lwo file\n");
    }
}

TEST_F(LwoLoaderTest, ObjectTooLargeToHoldGivesNoNode) {
    // A sparse file of 80 MB whose FORM claims all of it.
    const std::uint32_t size = 80u << 20;
    // The FORM claims size - 8 bytes, which with its 8-byte header is exactly the file size after
    // resize_file, so nothing is cut. The object is refused for its size alone: 80 << 20 is the
    // 83886080 in the warning.
    const std::string path = write("huge.lwo", form({}, size - 8));
    std::filesystem::resize_file(path, size);
    OutputCapture capture;
    EXPECT_EQ(loadLwoFile(path), nullptr);
    // The trace stops after the file size and the null-data line; no progress or count lines
    // follow.
    EXPECT_EQ(capture.out(), "file size: " + std::to_string(size) + "\nDATA WAS NULL \n");
    EXPECT_NE(capture.err().find("83886080 bytes, more than an object may take"), std::string::npos) << capture.err();
}

TEST_F(LwoLoaderTest, QuadKeepsItsFirstThreeCornersAndPointsGetDirectionCoordinates) {
    OutputCapture capture;
    std::unique_ptr<MeshObject> node = loadLwoFile(write("square.lwo", square()));
    ASSERT_NE(node, nullptr);
    Mesh& mesh = *node->getMesh();
    const int* triangles = mesh.getPolygons();
    // The square's second record is a quad over points 0 to 3. The mesh keeps its first three
    // corners, so both triangles read 0, 1, 2.
    EXPECT_EQ(std::vector<int>(triangles, triangles + 6), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    // Point 1 is (3, 4, 0), the point used in the coordinate comment below.
    EXPECT_EQ(mesh.getVertices()[1].x, 3.0f);
    EXPECT_EQ(mesh.getVertices()[1].y, 4.0f);
    const Vec2* uv = node->getTextureCoordinates();
    // (0, 0, 3) looks along z: (0, 0); (3, 4, 0): (1.2, 1.6); (1, 1, 0): (sqrt 2, sqrt 2).
    EXPECT_EQ(uv[0].u, 0.0f);
    EXPECT_EQ(uv[0].v, 0.0f);
    // Each expected pair is twice the x and y of the point's unit direction: (3, 4, 0) / 5 = (0.6,
    // 0.8, 0) gives (1.2, 1.6), and (1, 1, 0) gives sqrt 2 twice.
    EXPECT_FLOAT_EQ(uv[1].u, 1.2f);
    EXPECT_FLOAT_EQ(uv[1].v, 1.6f);
    EXPECT_FLOAT_EQ(uv[2].u, std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(uv[3].v, 2.0f);
}

// Four points: the origin, one with a NaN x, one with an infinite x, and (1, 1, 1); the two bad
// coordinates are the two the warning counts. Every vertex, normal and texture coordinate must
// come out finite, and the origin, having no direction, gets texture coordinate (0, 0).
TEST_F(LwoLoaderTest, PointAtTheOriginAndNonFinitePointsStayFinite) {
    const float inf = INFINITY;
    const Bytes bytes = form(join({chunk("PNTS", points({0, 0, 0, NAN, 1, 0, inf, 0, 1, 1, 1, 1})),
                                   chunk("POLS", join({record({0, 1, 2}), record({1, 2, 3})}))}));
    OutputCapture capture;
    std::unique_ptr<MeshObject> node = loadLwoFile(write("odd.lwo", bytes));
    ASSERT_NE(node, nullptr);
    EXPECT_NE(capture.err().find("2 point coordinates are not finite numbers"), std::string::npos) << capture.err();
    Mesh& mesh = *node->getMesh();
    for (int i = 0; i < mesh.getVertexCount(); ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isfinite(mesh.getVertices()[i][k]));
            EXPECT_TRUE(std::isfinite(mesh.getVertexNormals()[i][k]));
        }
        EXPECT_TRUE(std::isfinite(node->getTextureCoordinates()[i].u));
        EXPECT_TRUE(std::isfinite(node->getTextureCoordinates()[i].v));
    }
    EXPECT_EQ(node->getTextureCoordinates()[0].u, 0.0f);
    EXPECT_EQ(node->getTextureCoordinates()[0].v, 0.0f);
}

// The show's objects, as the generator wrote them: they load without a warning, and every
// triangle faces outwards (the vertex normals of the closed ones point away from the centre).
TEST_F(LwoLoaderTest, BundledObjectsLoadCleanAndFaceOutwards) {
    // Each file is read from the source tree's demo data directory and must load with an empty
    // stderr and at least one vertex.
    struct Bundled {
        const char* file;
        bool centred;  // star-shaped about the origin, so outward means away from it
    };
    for (const Bundled& b : {Bundled{"sphere.lwo", true}, Bundled{"cube.lwo", true}, Bundled{"torus.lwo", false},
                             Bundled{"knot.lwo", false}, Bundled{"logo.lwo", false}, Bundled{"cloud.lwo", false}}) {
        SCOPED_TRACE(b.file);
        OutputCapture capture;
        std::unique_ptr<MeshObject> node = loadLwoFile(std::string(VANTAR_SOURCE_DIR) + "/demo/data/" + b.file);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(capture.err(), "");
        Mesh& mesh = *node->getMesh();
        EXPECT_GT(mesh.getVertexCount(), 0);
        // Only star-shaped objects have a fixed centre to face away from, so the normal check is
        // limited to them.
        if (!b.centred) continue;
        const Vec3* v = mesh.getVertices();
        const Vec3* n = mesh.getVertexNormals();
        for (int i = 0; i < mesh.getVertexCount(); ++i) {
            // A positive dot product of position and normal means the normal points away from the
            // origin.
            EXPECT_GT(v[i].x * n[i].x + v[i].y * n[i].y + v[i].z * n[i].z, 0.0f) << "vertex " << i;
        }
    }
}

}  // namespace
