#pragma once
// A triangle mesh in the form the render device draws directly: flat, contiguous arrays of
// vertex positions, unit vertex normals and index triples, plus unnormalised face normals and,
// for every vertex, the ascending list of the triangles that use it. All arrays get their
// final sizes at construction and are never reallocated, so their addresses can be handed to
// the device as vertex arrays.

#include <vector>

#include "math/Vec3.h"

class Mesh {
public:
    // The triangles that use one vertex, ascending: for (int j : mesh.getVertexPolygons()[v]).
    class IndexList {
    public:
        IndexList(const int* first, int count) : first_(first), count_(count) {}
        const int* begin() const { return first_; }
        const int* end() const { return first_ + count_; }
        int size() const { return count_; }
        int operator[](int i) const { return first_[i]; }

    private:
        const int* first_;
        int count_;
    };
    // The lists of all vertices, one per vertex; empty until computeNormals.
    class VertexPolygons {
    public:
        int size() const { return static_cast<int>(offsets_.empty() ? 0 : offsets_.size() - 1); }
        // The list of vertex v (0 <= v < size()).
        IndexList operator[](int v) const {
            return IndexList(polygons_.data() + offsets_[v], offsets_[v + 1] - offsets_[v]);
        }

    private:
        friend class Mesh;
        std::vector<int> offsets_;   // vertexCount + 1 entries; list v is [offsets_[v], offsets_[v+1])
        std::vector<int> polygons_;  // all lists back to back
    };

    // Normal given to a vertex that no triangle uses, or whose face normals cancel out.
    static constexpr float kFallbackNormalX = 0.0f;
    static constexpr float kFallbackNormalY = 0.0f;
    static constexpr float kFallbackNormalZ = 1.0f;

    // Negative counts are taken as 0. Vertices, normals and face normals start at (0, 0, 0);
    // every index starts at 0.
    Mesh(int vertexCount, int polygonCount);

    // Out-of-range index: writes nothing and prints
    // "trying to set value of Vertex out of bounds!\n" to standard error.
    void setVertex(int index, float x, float y, float z);
    // Same line, and the triangle keeps its old indices, when index is out of range or any of
    // a, b, c is not a vertex of this mesh.
    void setPolygon(int index, int a, int b, int c);

    // Face normals ((v1 - v0) x (v2 - v0), unnormalised), the per-vertex triangle lists
    // (rebuilt on every call) and the unit vertex normals: each vertex sums the face normals of
    // its triangles in ascending order (a triangle naming it twice counts once). One pass over
    // the triangles. A vertex whose sum has no direction gets the fallback normal.
    void computeNormals();
    // Same normals from the stored lists (after vertices moved); computeNormals must have run.
    void updateNormals();

    // The arrays (3 floats per vertex; 3 indices per triangle). An absent (empty) array is
    // still returned (null) after a warning line on standard error.
    Vec3* getVertices();
    Vec3* getVertexNormals();
    int* getPolygons();
    const Vec3* getFaceNormals() const { return faceNormals_.data(); }
    int getVertexCount() const { return vertexCount_; }
    int getPolygonCount() const { return polygonCount_; }
    const VertexPolygons& getVertexPolygons() const { return vertexPolygons_; }

    // When set, mesh drawing calls updateNormals before every draw.
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }
    bool isDynamic() const { return dynamic_; }

private:
    void normalizeVertexNormals();

    std::vector<Vec3> vertices_;
    std::vector<Vec3> vertexNormals_;
    std::vector<Vec3> faceNormals_;
    std::vector<int> polygons_;  // 3 per triangle; read by the device as unsigned 32-bit
    int vertexCount_ = 0;
    int polygonCount_ = 0;
    VertexPolygons vertexPolygons_;
    bool dynamic_ = false;
};
