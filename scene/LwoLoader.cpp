#include "scene/LwoLoader.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/FormatText.h"
#include "framework/Output.h"
#include "framework/ReadWholeFile.h"
#include "math/Vec2.h"
#include "render/Mesh.h"
#include "scene/LwoObject.h"
#include "scene/MeshObject.h"

namespace {

// The identifier of a chunk, fit to print: bytes outside printable ASCII become '?'.
std::string printableId(const char* id) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        s.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return s;
}

// True when a polygon can become a triangle of a mesh with pointCount vertices.
bool usable(const LwoObject& object, const LwoPolygon& polygon) {
    if (polygon.vertexCount < 3) return false;
    for (int k = 0; k < polygon.vertexCount; ++k) {
        if (object.vertexIndex(polygon, k) >= object.pointCount) return false;
    }
    return true;
}

// One line on standard error (a warning, like the mesh's own).
void lwoWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void lwoWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    text.push_back('\n');
    Output::warning(text.c_str());
}

float finiteOrZero(float v, int& replaced) {
    if (std::isfinite(v)) return v;
    ++replaced;
    return 0.0f;
}

}  // namespace

std::unique_ptr<MeshObject> loadLwoFile(const std::string& path) {
    // Read at most the cap; a longer file keeps its start, which is all a FORM within the
    // cap needs (the rest would lie past the FORM's end).
    WholeFile file;
    if (readWholeFile(path.c_str(), kMaxLwoFileBytes, file, true) != ReadFileStatus::kOk) {
        Output::trace("failed to load lwo file\n");
        return nullptr;
    }

    // The FORM length sits in bytes 4 to 7; bytes the file does not have count as 0.
    std::uint8_t head[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < sizeof head && i < file.size; ++i) head[i] = file.bytes[i];
    const std::uint32_t formLength = (std::uint32_t(head[4]) << 24) | (std::uint32_t(head[5]) << 16) |
                                     (std::uint32_t(head[6]) << 8) | std::uint32_t(head[7]);
    const std::uint64_t total = std::uint64_t(formLength) + 8;
    Output::trace("file size: %i\n", static_cast<int>(static_cast<std::uint32_t>(total)));

    // Hold no more than the file has, whatever the FORM claims.
    if (file.cut && total > file.size) {
        Output::trace("DATA WAS NULL \n");
        lwoWarning("lwo file \"%s\": its FORM claims %llu bytes, more than an object may take (%zu); not read",
                   path.c_str(), static_cast<unsigned long long>(total), kMaxLwoFileBytes);
        return nullptr;
    }
    const std::size_t got = total < file.size ? static_cast<std::size_t>(total) : file.size;
    Output::trace("read the data, about to read to lwo object\n");

    LwoObject object;
    object.parse(file.bytes.get(), got);  // a wrong magic leaves the object empty; the load goes on
    file = WholeFile();
    Output::trace("about to close file\n");

    if (object.formCut) {
        lwoWarning("lwo file \"%s\": the FORM claims %llu bytes but the file holds %zu; reading what is there",
                   path.c_str(), static_cast<unsigned long long>(total), got);
    }
    if (object.chunkCut) {
        lwoWarning("lwo file \"%s\": chunk \"%s\" at offset %zu runs past the end of the FORM; "
                   "nothing from there on is read",
                   path.c_str(), printableId(object.chunkCutId).c_str(), object.chunkCutOffset);
    }

    int triangles = 0;
    for (const LwoPolygon& polygon : object.polygons) triangles += usable(object, polygon) ? 1 : 0;

    auto node = std::make_unique<MeshObject>();
    node->setMesh(std::make_unique<Mesh>(object.pointCount, triangles));
    Mesh& mesh = *node->getMesh();
    std::vector<Vec2> coordinates(static_cast<std::size_t>(object.pointCount));
    Output::trace("object has %i vertices and %i triangles\n", object.pointCount, object.polygonCount);

    int nonFinite = 0;
    for (int i = 0; i < object.pointCount; ++i) {
        const Vec3& p = object.points[static_cast<std::size_t>(i)];
        Vec3 n(finiteOrZero(p.x, nonFinite), finiteOrZero(p.y, nonFinite), finiteOrZero(p.z, nonFinite));
        mesh.setVertex(i, n.x, n.y, n.z);
        if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) {
            n.normalize();
            coordinates[static_cast<std::size_t>(i)].set(2.0f * n.x, 2.0f * n.y);
        }
    }
    int triangle = 0;
    for (const LwoPolygon& polygon : object.polygons) {
        if (!usable(object, polygon)) continue;
        mesh.setPolygon(triangle++, object.vertexIndex(polygon, 0), object.vertexIndex(polygon, 1),
                        object.vertexIndex(polygon, 2));
    }
    mesh.computeNormals();
    node->setTextureCoordinates(std::move(coordinates));

    const int skipped = object.polygonCount - triangles + object.cutRecords;
    if (skipped > 0) {
        lwoWarning("lwo file \"%s\": skipped %d polygons (cut short, fewer than 3 corners, or a corner "
                   "index not below the %d points)",
                   path.c_str(), skipped, object.pointCount);
    }
    if (nonFinite > 0) {
        lwoWarning("lwo file \"%s\": %d point coordinates are not finite numbers and read as 0",
                   path.c_str(), nonFinite);
    }
    return node;
}
