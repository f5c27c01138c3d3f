#pragma once
// The mesh normal computation as first written, kept as the reference the one-pass build
// is checked and measured against: for every vertex, search all triangles in order and add
// the face normal of each one that names the vertex.

#include <vector>

#include "math/Vec3.h"

// Fills faceNormals (polygonCount), vertexNormals and vertexPolygons (vertexCount each, sized
// by the caller) from the vertexCount points at v and the polygonCount triangles at p (three
// indices each). The vectors are overwritten, so one set serves repeated runs.
inline void quadraticNormals(const Vec3* v, int vertexCount, const int* p, int polygonCount,
                             std::vector<Vec3>& faceNormals, std::vector<Vec3>& vertexNormals,
                             std::vector<std::vector<int>>& vertexPolygons) {
    for (int j = 0; j < polygonCount; ++j) {
        Vec3 a, b;
        v[p[3 * j]].subtract(v[p[3 * j + 1]], a);
        v[p[3 * j]].subtract(v[p[3 * j + 2]], b);
        a.cross(b, faceNormals[j]);
    }
    for (int i = 0; i < vertexCount; ++i) {
        vertexNormals[i].clear();
        vertexPolygons[i].clear();
        for (int j = 0; j < polygonCount; ++j) {
            if (p[3 * j] == i || p[3 * j + 1] == i || p[3 * j + 2] == i) {
                vertexNormals[i].add(faceNormals[j]);
                vertexPolygons[i].push_back(j);
            }
        }
        vertexNormals[i].normalize();
    }
}

// The same results held in one object, for tests.
struct QuadraticNormals {
    std::vector<Vec3> faceNormals;
    std::vector<Vec3> vertexNormals;
    std::vector<std::vector<int>> vertexPolygons;

    QuadraticNormals(const Vec3* v, int vertexCount, const int* p, int polygonCount)
        : faceNormals(polygonCount), vertexNormals(vertexCount), vertexPolygons(vertexCount) {
        quadraticNormals(v, vertexCount, p, polygonCount, faceNormals, vertexNormals, vertexPolygons);
    }
};
