#pragma once
// Writes LightWave objects in the LWOB form that LwoObject reads: one "PNTS" chunk, one
// "SRFS" chunk naming a single surface, one "POLS" chunk whose records all use surface 1.
// Used by the object generator, the tests and the benchmarks.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class LwoWriter {
public:
    // Appends a point; returns its index.
    int addPoint(float x, float y, float z);
    // Appends a polygon of 1 to 65535 vertex indices, in the order given.
    void addPolygon(std::initializer_list<int> vertexIndices);
    void addPolygon(const std::vector<int>& vertexIndices);

    int pointCount() const { return static_cast<int>(points_.size() / 3); }
    int polygonCount() const { return polygonCount_; }

    // The whole file: "FORM", its length, "LWOB" and the chunks.
    std::vector<std::uint8_t> bytes(const std::string& surfaceName = "Default") const;
    // Writes bytes() to path; false when the file cannot be written.
    bool write(const std::string& path, const std::string& surfaceName = "Default") const;

private:
    std::vector<float> points_;          // x, y, z per point
    std::vector<std::uint16_t> records_; // POLS records: count, indices, surface
    int polygonCount_ = 0;
};
