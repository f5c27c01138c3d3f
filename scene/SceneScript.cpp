/*
 * Reads a line-based scene text into a Scene. Reader walks the top-level keywords Material,
 * Motion, CameraMotion, MeshObject and Camera, reads each block up to its End line, and appends
 * what it builds to the scene's lists in file order. Materials and motions are looked up by name
 * only among the blocks already read. After the last line, readInto makes the root and buildTree
 * hangs each mesh object node under its named parent or the root, leaving out cycles and chains
 * deeper than kMaxTreeDepth. Both read() and readText() create the camera first, and every path
 * ends with a root attached to it.
 */
#include "scene/SceneScript.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/FormatText.h"
#include "framework/Output.h"
#include "framework/ReadWholeFile.h"
#include "framework/ScriptTokenizer.h"
#include "math/Vec2.h"
#include "render/Mesh.h"
#include "render/TextureLayer.h"
#include "render/TextureManager.h"
#include "scene/LwoLoader.h"
#include "scene/ParticleCloud.h"
#include "scene/ParticleMeshObject.h"

namespace {

// Whole-string comparison ignoring ASCII case: "end" matches "End", but "End " with a trailing
// space does not.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both texts must end at the same point, so a prefix alone does not match.
    return i == a.size() && b[i] == '\0';
}

// Like atoi (leading white space, optional sign, decimal digits; 0 without digits), but the
// value wraps at 32 bits instead of overflowing, which keeps its low 8 bits exact.
int wrappedInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint32_t value = 0;
    // Reading stops at the first non-digit, so "12abc" gives 12 and "1.5" gives 1. Unsigned
    // arithmetic wraps instead of overflowing: "4294967297" gives 1, and "300" keeps its low byte,
    // 44.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + std::uint32_t(text[i] - '0');
    // Negation in unsigned form: "-5" becomes 2^32 - 5, which is the bit pattern of -5.
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

// The leading decimal number of text, as the tokenizer reads it, narrowed to float.
float decimal(const std::string& text) { return static_cast<float>(ScriptTokenizer::decimalPrefix(text.c_str())); }

// The lines of a text: split at line feeds, a carriage return before the feed dropped, each
// line cut at a zero byte (the format's lines are C texts).
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb" gives "a" and "b". A text ending in a line feed gets no empty last line, while
    // "\n\n" gives two empty lines.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool lastLine = end == std::string::npos;
        if (lastLine) end = text.size();
        std::size_t stop = end;
        // A carriage return is dropped only before a line feed, so one at the very end of the text
        // stays in the last line.
        if (!lastLine && stop > start && text[stop - 1] == '\r') --stop;
        std::string line = text.substr(start, stop - start);
        const std::size_t zero = line.find('\0');
        // Everything from the first zero byte on is dropped from that line.
        if (zero != std::string::npos) line.resize(zero);
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

class Reader {
public:
    Reader(const std::string& path, Scene& scene) : path_(path), scene_(scene) {}

    void run(const std::string& text) {
        lines_ = splitLines(text);
        while (next_ < lines_.size()) {
            const std::string line = lines_[next_++];
            // next_ has already been advanced, so lineNo is the 1-based number of this line.
            const int lineNo = static_cast<int>(next_);
            // A line reading bah, in any case, ends the reading; the lines after it are never
            // looked at.
            if (equalsIgnoringCase(line, "bah")) break;
            if (skippedAtTopLevel(line)) continue;
            Output::trace("parsing now:\n%s\n", line.c_str());
            Output::trace("tk: %s!\n", line.c_str());
            // Over-long lines are only reported; the line is still matched in full.
            if (line.size() > SceneScript::kTopLineLimit) tooLong(lineNo, SceneScript::kTopLineLimit);
            // Keywords match exactly and case-sensitively; any other line at the top level is
            // ignored without a note.
            if (line == "Material") {
                readMaterial();
            } else if (line == "Motion") {
                readMotion(false);
            } else if (line == "CameraMotion") {
                readMotion(true);
            } else if (line == "MeshObject") {
                readMeshObject(lineNo);
            } else if (line == "Camera") {
                readCamera();
            }
        }
    }

private:
    static bool skippedAtTopLevel(const std::string& line) {
        // Empty lines and lines starting with # are skipped. From the second character on, only
        // spaces and tabs are tested, so a one-character line, or one character followed by
        // blanks, is skipped as well.
        if (line.empty() || line[0] == '#') return true;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] != ' ' && line[i] != '\t') return false;
        }
        return true;
    }

    // The next line of a block; none at the end of the file.
    std::optional<std::string> blockLine() {
        // The end of the file ends any open block, as if End had been read.
        if (next_ >= lines_.size()) return std::nullopt;
        const std::string& line = lines_[next_++];
        if (line.size() > SceneScript::kBlockLineLimit) tooLong(lineNumber(), SceneScript::kBlockLineLimit);
        return line;
    }
    int lineNumber() const { return static_cast<int>(next_); }

    // The format attribute lets the compiler check the format against the arguments; every note
    // names the file and the line before the message.
    void note(int line, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        va_list args;
        va_start(args, format);
        const std::string text = formatText(format, args);
        va_end(args);
        Output::errorf("scene file \"%s\" line %d: %s", path_.c_str(), line, text.c_str());
    }

    void tooLong(int line, std::size_t limit) {
        note(line, "line longer than %zu characters; read whole", limit);
    }

    // Reads the argument tokens of a key line; false (after a note) when fewer than wanted.
    bool arguments(ScriptTokenizer& tokens, const std::string& key, std::size_t wanted,
                   std::vector<std::string>& out) {
        out.clear();
        // Tokens past the wanted count stay unread and are ignored: "ambient 1 2 3 4" is accepted
        // as 1 2 3, while "ambient 1 2" is noted and ignored.
        while (out.size() < wanted) {
            std::optional<std::string> token = tokens.nextToken();
            if (!token) break;
            out.push_back(*token);
        }
        if (out.size() == wanted) return true;
        note(lineNumber(), "\"%s\" takes %zu argument%s, the line has %zu; line ignored", key.c_str(), wanted,
             wanted == 1 ? "" : "s", out.size());
        return false;
    }

    // The first record of list whose name is name, or null. Traces every comparison with
    // format (candidate's name, then name), as the format's readers expect, until the file
    // has spent kTracedComparisons of them: after that (only a file with many thousands of
    // records and lookups gets there) the lookup goes through an index, untraced, so that
    // no file can make the reading take quadratic time.
    template <typename Record>
    Record* lookUp(const std::vector<std::unique_ptr<Record>>& list, const std::string& name, const char* format) {
        // The traced search runs only while the budget covers the whole list, so the budget never
        // runs out midway; with 2 comparisons left and 3 records, the index is used.
        if (comparisonsLeft_ >= list.size()) {
            for (const auto& candidate : list) {
                --comparisonsLeft_;
                Output::trace(format, candidate->getName().c_str(), name.c_str());
                if (candidate->getName() == name) return candidate.get();
            }
            return nullptr;
        }
        // This note is given at most once per Reader.
        if (!untracedNoted_) {
            untracedNoted_ = true;
            note(lineNumber(), "more than %zu name comparisons; further lookups are not traced",
                 SceneScript::kTracedComparisons);
        }
        // The index of each list holds the first record of every name, built as far as needed.
        NameIndex& index = indexFor(list);
        // The index only grows, catching up with records appended since the last lookup. emplace
        // keeps the first position of each name, so the index finds the same record as the linear
        // search.
        for (; index.upTo < list.size(); ++index.upTo) index.first.emplace(list[index.upTo]->getName(), index.upTo);
        const auto found = index.first.find(name);
        return found == index.first.end() ? nullptr : list[found->second].get();
    }

    struct NameIndex {
        std::unordered_map<std::string, std::size_t> first;  // name -> position of its first record
        std::size_t upTo = 0;                                 // records indexed so far
    };
    // One index per list type; overload resolution on the list argument picks the field.
    NameIndex& indexFor(const std::vector<std::unique_ptr<Material>>&) { return materialIndex_; }
    NameIndex& indexFor(const std::vector<std::unique_ptr<Motion>>&) { return motionIndex_; }
    NameIndex& indexFor(const std::vector<std::unique_ptr<CameraMotion>>&) { return cameraMotionIndex_; }

    // Needs three arguments, each read through wrappedInt.
    static Color colorOf(const std::vector<std::string>& a) {
        Color c;
        c.set(wrappedInt(a[0]), wrappedInt(a[1]), wrappedInt(a[2]));
        return c;
    }

    void readMaterial() {
        Output::trace("vi kommer hit iaf\n");
        auto material = std::make_unique<Material>();
        std::vector<std::string> args;
        // A block cut short by the end of the file still adds its material.
        while (std::optional<std::string> line = blockLine()) {
            // Only a line that is exactly End, in any case, ends the block; "End " with a trailing
            // space is read as a key line and ignored.
            if (equalsIgnoringCase(*line, "End")) break;
            ScriptTokenizer tokens(*line);
            const std::optional<std::string> key = tokens.nextToken();
            // Blank lines and unknown keys fall through every branch and are ignored without a
            // note.
            if (!key) continue;  // a blank line
            if (*key == "name") {
                if (arguments(tokens, *key, 1, args)) material->setName(args[0]);
            } else if (*key == "ambient") {
                if (arguments(tokens, *key, 3, args)) material->ambient = colorOf(args);
            } else if (*key == "diffuse") {
                if (arguments(tokens, *key, 3, args)) material->diffuse = colorOf(args);
            } else if (*key == "specular") {
                if (arguments(tokens, *key, 3, args)) material->specular = colorOf(args);
            } else if (*key == "exponent") {
                if (arguments(tokens, *key, 1, args)) material->setExponent(decimal(args[0]));
            } else if (*key == "lit") {
                // Flag keys take no arguments; anything after them on the line is ignored.
                material->flags |= kMaterialLit;
            } else if (*key == "smooth") {
                material->flags |= kMaterialSmooth;
            } else if (*key == "transparent") {
                material->flags |= kMaterialTransparent;
            } else if (*key == "texture") {
                readTexture(tokens, *material);
            }
        }
        scene_.materials.push_back(std::move(material));
    }

    void readTexture(ScriptTokenizer& tokens, Material& material) {
        const std::optional<std::string> file = tokens.nextToken();
        if (!file) {
            note(lineNumber(), "\"texture\" without a file; line ignored");
            return;
        }
        const std::optional<std::string> blendWord = tokens.nextToken();
        // The mapping word is read only after a blend word.
        const std::optional<std::string> mapping = blendWord ? tokens.nextToken() : std::nullopt;
        if (!mapping) {
            note(lineNumber(), "\"texture\" without %s; taken as %s", blendWord ? "a mapping word" : "blend and mapping words",
                 blendWord ? "the mesh's coordinates" : "modulating with the mesh's coordinates");
        }
        // Each texture line loads and uploads its own texture, even when the same file appeared
        // before.
        std::unique_ptr<Texture> texture = TextureManager().loadTexture(*file, true);
        texture->upload();
        // Without a blend word, blendFromWord gets an empty text.
        const int blend = TextureLayer::blendFromWord(blendWord ? blendWord->c_str() : "");
        // Any mapping word other than environment, or no mapping word, gives 0.
        const int environment = mapping && *mapping == "environment" ? 1 : 0;
        material.addLayer(texture.get(), blend, environment);
        // The scene owns the texture and the material's layer only points at it, so the texture
        // lives as long as the scene.
        scene_.textures.push_back(std::move(texture));
    }

    // "Motion" and "CameraMotion": key-value lines.
    void readMotion(bool camera) {
        // Held as the common base until the block ends; the camera flag decides the concrete type.
        std::unique_ptr<MotionChannels> motion;
        if (camera) {
            motion = std::make_unique<CameraMotion>();
            Output::trace("parsar camera motion\n");
        } else {
            motion = std::make_unique<Motion>();
            Output::trace("parsar motion\n");
        }
        motion->setSource(path_);
        const char* label = camera ? "camera motion" : "motion";
        while (std::optional<std::string> line = blockLine()) {
            // The key runs from the first non-space to the next space. On a line of only spaces,
            // both ends are the line's size and the key is empty.
            const std::size_t keyStart = std::min(line->find_first_not_of(' '), line->size());
            const std::size_t keyEnd = std::min(line->find(' ', keyStart), line->size());
            const std::string key = line->substr(keyStart, keyEnd - keyStart);
            // The value is everything after that single space, spaces included: "position.x  t*2"
            // gives " t*2".
            const std::string value = keyEnd < line->size() ? line->substr(keyEnd + 1) : std::string();
            Output::trace("%s, name = <%s>\n", label, key.c_str());
            Output::trace("%s, buf = <%s>\n", label, value.c_str());
            // Exact End ends the block, indented or not.
            if (key == "End") break;
            if (key == "name") {
                if (value.empty()) note(lineNumber(), "\"name\" without a value; the %s keeps its name", label);
                motion->setName(value);
            } else if (motion->channelOf(key) >= 0) {
                // An empty value leaves the channel's text, whether default or from an earlier
                // line, unchanged.
                if (value.empty()) {
                    note(lineNumber(), "\"%s\" without a value; the channel keeps \"%s\"", key.c_str(),
                         motion->getChannelText(motion->channelOf(key)).c_str());
                } else {
                    motion->setChannelText(key, value, lineNumber());
                }
            }
            // An unindented line whose key is End in another case, such as end, ends the block
            // too.
            if (!line->empty() && (*line)[0] != ' ' && equalsIgnoringCase(key, "End")) break;
        }
        // Compiled only once the block has been read, so keys may come in any order and a later
        // line for a key replaces an earlier one. Failures are reported by the channels, and the
        // motion is added either way.
        motion->compile();
        if (camera) {
            // The static_cast matches the type chosen at the start of the block.
            scene_.cameraMotions.emplace_back(static_cast<CameraMotion*>(motion.release()));
        } else {
            scene_.motions.emplace_back(static_cast<Motion*>(motion.release()));
        }
    }

    void readMeshObject(int blockLineNo) {
        MeshObjectRecord record;
        record.line = blockLineNo;
        std::unique_ptr<MeshObject> node;
        // Records which of mesh or particles came last.
        bool fromMesh = false;
        Material* material = nullptr;
        std::string name;
        std::vector<std::string> args;
        while (std::optional<std::string> line = blockLine()) {
            if (equalsIgnoringCase(*line, "End")) break;
            ScriptTokenizer tokens(*line);
            const std::optional<std::string> key = tokens.nextToken();
            if (!key) continue;
            if (*key == "name") {
                if (!arguments(tokens, *key, 1, args)) continue;
                name = args[0];
                Output::trace("parseMeshObject set name to %s\n", name.c_str());
            } else if (*key == "mesh") {
                if (!arguments(tokens, *key, 1, args)) continue;
                Output::trace("parseMeshObject, Loading %s\n", args[0].c_str());
                // Assigns whatever loads, possibly null, so a later mesh or particles line
                // replaces the earlier node together with the motions added to it.
                node = loadLwoFile(args[0]);
                fromMesh = true;
            } else if (*key == "particles") {
                if (!arguments(tokens, *key, 2, args)) continue;
                Output::trace("parseMeshObject, particling %s\n", args[0].c_str());
                node = particlesFrom(args[0], decimal(args[1]));
                fromMesh = false;
            } else if (*key == "material") {
                if (!arguments(tokens, *key, 1, args)) continue;
                // Only materials read before this block can be found; a name that is not found
                // keeps the material from an earlier line.
                Material* found = lookUp(scene_.materials, args[0], "comparing materials[i] = %s to name = %s\n");
                if (found) {
                    material = found;
                } else {
                    Output::trace("bajs, trying to set nonexistant material. Idiotti!\n");
                }
            } else if (*key == "parent") {
                if (!arguments(tokens, *key, 1, args)) continue;
                record.parentName = args[0];
                // Only stored here. buildTree resolves it after the whole file has been read, so
                // the parent may be defined later in the file.
                record.parentLine = lineNumber();
            } else if (*key == "motion") {
                if (!arguments(tokens, *key, 1, args)) continue;
                // Motions attach to the current node, so a motion line must follow the mesh or
                // particles line.
                if (!node) {
                    note(lineNumber(), "\"motion %s\" before the block has a node (a \"mesh\" or \"particles\" line that loaded); line ignored",
                         args[0].c_str());
                    continue;
                }
                // Only motions read before this block can be found.
                Motion* found = lookUp(scene_.motions, args[0], "comparing motions[i] = %s to name = %s\n");
                if (found) {
                    node->addMotion(found);
                } else {
                    Output::trace("bajs, trying to set nonexistant motion. Idiotti!\n");
                }
            }
        }

        if (!node) {
            note(blockLineNo, "MeshObject \"%s\" has no node (no \"mesh\" or \"particles\" line, or its object did not load); nothing is added to the tree",
                 name.c_str());
        } else {
            node->setName(name);
            if (!material) {
                note(blockLineNo, "MeshObject \"%s\" has no usable material; it is drawn with a plain one", name.c_str());
                // Every block without a material shares this one plain material.
                material = plainMaterial();
            }
            // Direction mapping overwrites the node's texture coordinates, and it runs only for
            // mesh nodes whose material reports hasMappedLayer().
            if (fromMesh && material->hasMappedLayer()) mapFromDirections(*node);
            node->setMaterial(material);
        }
        record.node = std::move(node);
        // The record is added even without a node, keeping the file order and the block's line for
        // buildTree.
        scene_.meshObjects.push_back(std::move(record));
    }

    // A particle cloud with one particle on each point of an object file; null when the file
    // did not load.
    static std::unique_ptr<MeshObject> particlesFrom(const std::string& file, float size) {
        std::unique_ptr<MeshObject> source = loadLwoFile(file);
        if (!source) return nullptr;
        Mesh* mesh = source->getMesh();
        // A loaded object without a mesh gives an empty cloud.
        const int count = mesh ? mesh->getVertexCount() : 0;
        auto particles = std::make_unique<ParticleMeshObject>(count, size);
        if (count > 0) {
            const Vec3* vertices = mesh->getVertices();
            // The source object is destroyed on return; the cloud keeps copies of its vertex
            // positions.
            for (int i = 0; i < count; ++i) particles->getCloud()->setPosition(i, vertices[i].x, vertices[i].y, vertices[i].z);
        }
        return particles;
    }

    // Texture coordinate i becomes the direction of (y, z) of vertex i; (0, 0) where that is
    // the zero vector.
    static void mapFromDirections(MeshObject& node) {
        Mesh* mesh = node.getMesh();
        // There is nothing to map without a mesh, vertices or coordinates.
        if (!mesh || mesh->getVertexCount() <= 0 || !node.getTextureCoordinates()) return;
        const Vec3* vertices = mesh->getVertices();
        Vec2* coordinates = node.getTextureCoordinates();
        // Takes the smaller count, so neither array is read or written past its end.
        const int count = std::min(node.getTextureCoordinateCount(), mesh->getVertexCount());
        for (int i = 0; i < count; ++i) {
            Vec2 c(vertices[i].y, vertices[i].z);
            // A vertex (5, 3, 4) gives (3, 4), whose direction is (0.6, 0.8); a (y, z) of (0, 0)
            // is left as it is rather than normalized.
            if (c.u != 0.0f || c.v != 0.0f) c.normalize();
            coordinates[i] = c;
        }
    }

    Material* plainMaterial() {
        // Made on first use and owned by the scene; later blocks get the same pointer.
        if (!scene_.plainMaterial) {
            const Material& plain = Material::plain();
            auto m = std::make_unique<Material>();
            // Only the flags, colours and exponent are copied from Material::plain().
            m->flags = plain.flags;
            m->ambient = plain.ambient;
            m->diffuse = plain.diffuse;
            m->specular = plain.specular;
            m->exponent = plain.exponent;
            scene_.plainMaterial = std::move(m);
        }
        return scene_.plainMaterial.get();
    }

    void readCamera() {
        // The camera must already exist; read() and readText() create it before any line is read.
        Camera& camera = *scene_.camera;
        std::vector<std::string> args;
        while (std::optional<std::string> line = blockLine()) {
            if (equalsIgnoringCase(*line, "End")) break;
            ScriptTokenizer tokens(*line);
            const std::optional<std::string> key = tokens.nextToken();
            if (!key) continue;
            if (*key == "clearcolor") {
                if (!arguments(tokens, *key, 3, args)) continue;
                // A clearcolor line sets the clear flag as well as the colour.
                camera.setClearFlag(true);
                camera.setClearColor(colorOf(args));
            } else if (*key == "motion") {
                if (!arguments(tokens, *key, 1, args)) continue;
                CameraMotion* found =
                    lookUp(scene_.cameraMotions, args[0], "comparing camera motions[i] = %s to name = %s\n");
                if (found) {
                    camera.addMotion(found);
                } else {
                    Output::trace("bajs, trying to set nonexistant camera motion. Idiotti!\n");
                }
            }
        }
    }

    std::string path_;
    Scene& scene_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;  // index of the next line; also the 1-based number of the last one read
    // The traced comparisons left before lookUp switches to the name indexes.
    std::size_t comparisonsLeft_ = SceneScript::kTracedComparisons;
    bool untracedNoted_ = false;
    NameIndex materialIndex_, motionIndex_, cameraMotionIndex_;
};

// Hangs every record's node under its parent (the first record whose node has that name)
// or under the root. A node whose chain of parents comes back to itself stays outside.
void buildTree(const std::string& path, Scene& scene) {
    const std::size_t n = scene.meshObjects.size();
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Only records with a node can be parents; when two nodes share a name, the earlier one is the
    // parent.
    std::unordered_map<std::string, std::size_t> firstNamed;  // the first record of each name
    for (std::size_t j = 0; j < n; ++j) {
        if (scene.meshObjects[j].node) firstNamed.emplace(scene.meshObjects[j].node->getName(), j);
    }
    std::vector<std::size_t> parent(n, kNone);
    for (std::size_t i = 0; i < n; ++i) {
        const MeshObjectRecord& record = scene.meshObjects[i];
        if (!record.node || record.parentName.empty()) continue;
        const auto found = firstNamed.find(record.parentName);
        // A parent name that matches no node leaves kNone, and such a node later stays outside the
        // tree without a message.
        if (found != firstNamed.end()) parent[i] = found->second;
    }
    // Which nodes lie on a cycle of parents: walk up from each node not yet known, until the
    // walk leaves the records, meets a known node, or meets itself.
    enum : char { kUnknown, kWalking, kOnCycle, kFree };
    // kWalking marks the nodes on the current walk, so meeting one of them means the walk has
    // closed a loop.
    std::vector<char> state(n, kUnknown);
    std::vector<std::size_t> walk;
    for (std::size_t i = 0; i < n; ++i) {
        walk.clear();
        std::size_t at = i;
        // Each record is walked at most once over all the walks, because a walk stops at any node
        // already marked.
        while (at != kNone && state[at] == kUnknown) {
            state[at] = kWalking;
            walk.push_back(at);
            at = parent[at];
        }
        const bool cycle = at != kNone && state[at] == kWalking;
        bool onCycle = false;  // the walk's nodes from `at` on form the cycle
        for (std::size_t k : walk) {
            // Example: 0 names 1, 1 names 0, and 2 names 1. The walk from 0 visits 0 and 1 and
            // meets 0 again, so 0 and 1 are on the cycle; the walk from 2 stops at 1, which is
            // already known, so 2 is free.
            if (cycle && k == at) onCycle = true;
            state[k] = onCycle ? kOnCycle : kFree;
        }
    }
    // How deep each node would hang (a child of the root is at depth 1), so that a chain of
    // parents too long to walk safely stays out of the tree.
    std::vector<std::size_t> depth(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        walk.clear();
        std::size_t at = i;
        // A walk stops at a node whose depth is already known or that is on a cycle; nodes below a
        // cycle count from depth 0.
        while (at != kNone && depth[at] == 0 && state[at] != kOnCycle) {
            walk.push_back(at);
            at = parent[at];
        }
        std::size_t d = at != kNone && state[at] != kOnCycle ? depth[at] : 0;
        // Depths are filled top down from where the walk stopped: with 0 under the root, 1 under 0
        // and 2 under 1, the depths are 1, 2 and 3.
        for (auto k = walk.rbegin(); k != walk.rend(); ++k) depth[*k] = ++d;
    }
    int tooDeep = 0;
    int firstTooDeepLine = 0;
    for (std::size_t i = 0; i < n; ++i) {
        MeshObjectRecord& record = scene.meshObjects[i];
        if (!record.node) continue;
        // Too-deep nodes are left out before any other test and counted for one message that names
        // the first one's line.
        if (depth[i] > SceneScript::kMaxTreeDepth) {
            if (tooDeep++ == 0) firstTooDeepLine = record.line;
            continue;
        }
        if (record.parentName.empty()) {
            scene.root->addChild(record.node.get());
        } else if (parent[i] == kNone) {
            // no node of that name: the node stays outside the tree
        } else if (state[i] == kOnCycle) {
            // parent[i] == i only when the record names its own node.
            const char* what = parent[i] == i ? "names itself as its parent" : "is in a cycle of parents";
            Output::errorf("scene file \"%s\" line %d: MeshObject \"%s\" %s; it stays outside the tree", path.c_str(),
                           record.parentLine, record.node->getName().c_str(), what);
        } else {
            // The parent's node exists, because only records with nodes enter firstNamed.
            scene.meshObjects[parent[i]].node->addChild(record.node.get());
        }
    }
    if (tooDeep > 0) {
        Output::errorf("scene file \"%s\" line %d: %d MeshObject%s would hang more than %zu levels deep; "
                       "they stay outside the tree",
                       path.c_str(), firstTooDeepLine, tooDeep, tooDeep == 1 ? "" : "s", SceneScript::kMaxTreeDepth);
    }
}

// text is null when the file could not be read; the scene still gets a root and a tree built from
// no records.
void readInto(const std::string& path, const std::string* text, Scene& scene) {
    if (text) {
        Reader(path, scene).run(*text);
    }
    Output::trace("closed file\n");
    scene.root = std::make_unique<SceneNode>();
    buildTree(path, scene);
    // The camera draws from this root.
    scene.camera->setRoot(scene.root.get());
    Output::trace("root har %d barn\n", static_cast<int>(scene.root->getChildren().size()));
    Output::trace("meshObjects: %d\n", static_cast<int>(scene.meshObjects.size()));
    Output::trace("motions: %d\n", static_cast<int>(scene.motions.size()));
}

}  // namespace

void SceneScript::read(const std::string& path, Scene& scene) {
    scene.camera = std::make_unique<Camera>();
    Output::trace("opening %s\n", path.c_str());
    WholeFile file;
    const ReadFileStatus status = readWholeFile(path.c_str(), kMaxFileBytes, file);
    if (status != ReadFileStatus::kOk) {
        Output::trace("couldn't open %s\n", path.c_str());
        // Only a file that is too large is reported as an error; other read failures are only
        // traced.
        if (status == ReadFileStatus::kTooLarge) {
            Output::errorf("scene file \"%s\" is larger than a scene file may be (%zu bytes); not read", path.c_str(),
                           kMaxFileBytes);
        }
        // Continues with no text, so the scene still ends up with a camera and an empty root.
        readInto(path, nullptr, scene);
        return;
    }
    Output::trace("parsing file %s\n", path.c_str());
    const std::string text(reinterpret_cast<const char*>(file.bytes.get()), file.size);
    // Frees the file buffer before parsing, so only the text copy is kept.
    file = WholeFile();
    readInto(path, &text, scene);
}

// Works like read() with the text supplied directly, so the file size limit does not apply here.
void SceneScript::readText(const std::string& path, const std::string& text, Scene& scene) {
    scene.camera = std::make_unique<Camera>();
    Output::trace("opening %s\n", path.c_str());
    Output::trace("parsing file %s\n", path.c_str());
    readInto(path, &text, scene);
}
