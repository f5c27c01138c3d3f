#include "render/Mesh.h"

#include <cmath>

#include "framework/Output.h"

namespace {
const char kOutOfBounds[] = "trying to set value of Vertex out of bounds!\n";

// The mesh warns on standard error with its own line ends (no framework error format).
void meshWarning(const char* text) { Output::warning(text); }

// (v[a] - v[b]) x (v[a] - v[c]) with the vector helpers' rounding.
Vec3 faceNormal(const Vec3* v, int a, int b, int c) {
    Vec3 ab, ac, n;
    v[a].subtract(v[b], ab);
    v[a].subtract(v[c], ac);
    ab.cross(ac, n);
    return n;
}
}  // namespace

Mesh::Mesh(int vertexCount, int polygonCount)
    : vertexCount_(vertexCount > 0 ? vertexCount : 0),
      polygonCount_(polygonCount > 0 ? polygonCount : 0) {
    vertices_.resize(vertexCount_);
    vertexNormals_.resize(vertexCount_);
    faceNormals_.resize(polygonCount_);
    polygons_.assign(static_cast<std::size_t>(polygonCount_) * 3, 0);
}

void Mesh::setVertex(int index, float x, float y, float z) {
    if (index < 0 || index >= vertexCount_) {
        meshWarning(kOutOfBounds);
        return;
    }
    vertices_[index].set(x, y, z);
}

void Mesh::setPolygon(int index, int a, int b, int c) {
    if (index < 0 || index >= polygonCount_ || a < 0 || a >= vertexCount_ || b < 0 ||
        b >= vertexCount_ || c < 0 || c >= vertexCount_) {
        meshWarning(kOutOfBounds);
        return;
    }
    int* p = &polygons_[static_cast<std::size_t>(index) * 3];
    p[0] = a;
    p[1] = b;
    p[2] = c;
}

void Mesh::computeNormals() {
    const Vec3* v = vertices_.data();
    const int* p = polygons_.data();

    // Count the distinct vertices of every triangle, then lay the lists out back to back.
    std::vector<int>& offsets = vertexPolygons_.offsets_;
    std::vector<int>& lists = vertexPolygons_.polygons_;
    offsets.assign(static_cast<std::size_t>(vertexCount_) + 1, 0);
    for (int j = 0; j < polygonCount_; ++j) {
        const int a = p[3 * j], b = p[3 * j + 1], c = p[3 * j + 2];
        ++offsets[a + 1];
        if (b != a) ++offsets[b + 1];
        if (c != a && c != b) ++offsets[c + 1];
    }
    for (int i = 0; i < vertexCount_; ++i) offsets[i + 1] += offsets[i];
    lists.assign(static_cast<std::size_t>(offsets[vertexCount_]), 0);

    // One pass in ascending triangle order: every vertex receives its triangles' face normals
    // in the same order as the per-vertex search would add them, so the sums are identical.
    for (Vec3& n : vertexNormals_) n.clear();
    std::vector<int> fill(offsets.begin(), offsets.end() - 1);
    for (int j = 0; j < polygonCount_; ++j) {
        const int a = p[3 * j], b = p[3 * j + 1], c = p[3 * j + 2];
        faceNormals_[j] = faceNormal(v, a, b, c);
        const Vec3& f = faceNormals_[j];
        vertexNormals_[a].add(f);
        lists[fill[a]++] = j;
        if (b != a) {
            vertexNormals_[b].add(f);
            lists[fill[b]++] = j;
        }
        if (c != a && c != b) {
            vertexNormals_[c].add(f);
            lists[fill[c]++] = j;
        }
    }
    normalizeVertexNormals();
}

void Mesh::updateNormals() {
    const Vec3* v = vertices_.data();
    const int* p = polygons_.data();
    for (int j = 0; j < polygonCount_; ++j)
        faceNormals_[j] = faceNormal(v, p[3 * j], p[3 * j + 1], p[3 * j + 2]);

    const int listed = vertexPolygons_.size();
    for (int i = 0; i < vertexCount_; ++i) {
        Vec3& n = vertexNormals_[i];
        n.clear();
        if (i < listed)
            for (int j : vertexPolygons_[i]) n.add(faceNormals_[j]);
    }
    normalizeVertexNormals();
}

void Mesh::normalizeVertexNormals() {
    for (Vec3& n : vertexNormals_) {
        n.normalize();
        // A zero sum (unused vertex, cancelling faces) or non-finite positions leave no
        // direction: give the vertex the fallback normal rather than NaN.
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z))
            n.set(kFallbackNormalX, kFallbackNormalY, kFallbackNormalZ);
    }
}

Vec3* Mesh::getVertices() {
    if (vertices_.empty()) meshWarning("WARNING: returning NULL value from Mesh::getVertices()!\n");
    return vertices_.data();
}

Vec3* Mesh::getVertexNormals() {
    if (vertexNormals_.empty())
        meshWarning("WARNING: returning NULL value from Mesh::getVertexNormals()!\n");
    return vertexNormals_.data();
}

int* Mesh::getPolygons() {
    if (polygons_.empty()) meshWarning("WARNING: returning NULL value from Mesh::getPolygons()!\n");
    return polygons_.data();
}
