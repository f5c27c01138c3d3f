#pragma once
// Reader of scene files: a line-oriented text of named blocks ("Material", "Motion",
// "MeshObject", "CameraMotion", "Camera") that builds the materials, motions, mesh objects,
// camera and node tree of a scripted scene, tracing nearly every step on standard output.
//
// Top level: a line is skipped when it is empty, starts with '#', or has only spaces and
// tabs after its first character; "bah" (any case) ends the file; a line equal to a block
// keyword opens that block; any other line is traced and ignored. A block ends with a line
// equal to "End" in any case, or with the file. Parents are resolved after the whole file,
// so a "parent" line may name a mesh object defined later.
//
// Bad content never stops the reading. Problems the format gives no meaning to are told on
// standard error as scene file "<path>" line <n>: ... and the reading goes on:
//  - a key line that lacks arguments is ignored (a "texture" line needs only its file;
//    a missing blend word means modulating, a missing mapping word the mesh's coordinates);
//  - a key without a value in a "Motion" or "CameraMotion" block keeps the channel's default;
//  - a "motion" line before "mesh" or "particles" in a "MeshObject" block is ignored;
//  - a "MeshObject" block that ends without a node adds nothing to the tree (it still counts
//    as a record); one without a usable material draws with a plain material;
//  - a mesh object that names itself as its parent, or parents in a cycle, stays outside the
//    tree, as do mesh objects that would hang more than kMaxTreeDepth levels deep;
//  - after a million traced name comparisons (a file of many thousands of blocks), lookups
//    are no longer traced and take constant time, so no file makes the reading quadratic;
//  - a line longer than the format's limit (199 characters at top level, 254 in a block) is
//    read whole.
// Blank lines inside blocks are ignored.

#include <cstddef>
#include <string>

#include "scene/Scene.h"

class SceneScript {
public:
    static constexpr std::size_t kTopLineLimit = 199;
    static constexpr std::size_t kBlockLineLimit = 254;
    // Levels of mesh objects under the root, at most; deeper ones stay out of the tree, so that
    // drawing the tree never recurses without bound.
    static constexpr std::size_t kMaxTreeDepth = 1000;
    // Name comparisons one file may trace; lookups beyond go through an index, untraced.
    static constexpr std::size_t kTracedComparisons = 1000000;
    // A scene file larger than this is not read (it would be no scene anyone wrote).
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

    // Reads the scene file at path into scene, replacing its camera and root and appending
    // to its lists. Prints "opening <path>", then "parsing file <path>" or "couldn't open
    // <path>" (the scene is then empty), the trace of every line, "closed file" and the
    // summary of the tree.
    static void read(const std::string& path, Scene& scene);

    // The same over text already in memory, as if it were the opened file named path.
    static void readText(const std::string& path, const std::string& text, Scene& scene);
};
