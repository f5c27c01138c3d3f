#pragma once
// A LightWave object of the old LWOB form, read from memory: an IFF "FORM" of type "LWOB"
// whose "PNTS" chunk holds the points and whose "POLS" chunk holds the polygons. Surfaces
// and every other chunk are skipped. The reader never looks outside the bytes it is given.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Vec3.h"

// One polygon record: its vertex indices sit in LwoObject::indices from firstIndex on.
struct LwoPolygon {
    std::uint16_t vertexCount = 0;
    std::uint16_t surface = 0;      // as stored; not used further
    std::uint32_t firstIndex = 0;   // position of the first vertex index in LwoObject::indices
};

class LwoObject {
public:
    // Walks the chunks of an LWOB file of size bytes. False when the first four bytes are
    // not "FORM" or bytes 8 to 11 are not "LWOB" (the object then stays empty); true
    // otherwise, even when the walk had to stop early (see the counters below).
    //
    // Every multi-byte number is big-endian. Chunks follow each other with no pad byte.
    // The walk covers the FORM's own length, cut to the bytes given. A second "PNTS" or
    // "POLS" chunk replaces the first.
    bool parse(const std::uint8_t* bytes, std::size_t size);

    // Vertex index k (0 <= k < vertexCount) of a polygon.
    std::uint16_t vertexIndex(const LwoPolygon& polygon, int k) const {
        return indices[polygon.firstIndex + static_cast<std::uint32_t>(k)];
    }

    std::vector<Vec3> points;                // pointCount points, in file order
    std::vector<LwoPolygon> polygons;        // polygonCount records, in file order
    std::vector<std::uint16_t> indices;      // the records' vertex indices, back to back
    std::int32_t pointCount = 0;
    std::int32_t polygonCount = 0;           // polygon records read

    // What the walk had to leave out.
    std::uint32_t formLength = 0;            // the FORM length the file claims
    bool formCut = false;                    // the FORM claims more bytes than were given
    bool chunkCut = false;                   // a chunk ran past the FORM's end; walk stopped there
    std::size_t chunkCutOffset = 0;          // offset of that chunk's header
    char chunkCutId[5] = {0, 0, 0, 0, 0};    // its identifier (bytes as read)
    std::int32_t cutRecords = 0;             // "POLS" records cut by their chunk's end, dropped
};
