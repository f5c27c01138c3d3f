#pragma once

#include <cstddef>
#include <memory>
#include <string>

class MeshObject;

// Reads a LightWave object file (LWOB) into a new MeshObject node: a mesh of one triangle
// per polygon (its first three corners), vertex normals computed, and texture coordinates
// (2 n.x, 2 n.y) from each point's direction n (a point at the origin gets (0, 0)). Traces
// each step on standard output. Null when the file cannot be opened ("failed to load lwo
// file") or its data cannot be held ("DATA WAS NULL "). A file that is no LWOB gives a node
// with an empty mesh.
//
// Broken content never reaches the mesh: the walk stays inside the file; polygons cut short,
// with fewer than 3 corners or with a corner index not below the point count are left out,
// and coordinates that are not finite numbers read as 0. Each such finding is told once per
// file on standard error.
std::unique_ptr<MeshObject> loadLwoFile(const std::string& path);

// The most bytes of one object file that are read (an LWOB of 65,536 points and a million
// triangles takes 11 MB); an object whose FORM claims more, in a file that holds more, is
// refused ("DATA WAS NULL ").
constexpr std::size_t kMaxLwoFileBytes = std::size_t(64) << 20;
