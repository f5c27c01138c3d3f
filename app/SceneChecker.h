#pragma once

#include <string>
#include <vector>

#include "app/Diagnostics.h"
#include "app/ScriptChecker.h"

// Reads a scene description file (the one an FxScriptedScene names) as the scene reader
// does and reports every problem at its line and column: block keywords, "End" lines,
// keys and their values, names of materials, motions and camera motions, nodes and
// materials of mesh objects, parents. Like ScriptChecker it reads on as if a plain mistake
// were fixed, and collects the objects and images the file names in files().
class SceneChecker {
public:
    static constexpr std::size_t kMaxTopLine = 199;  // the reader's limits, line end excluded
    static constexpr std::size_t kMaxBlockLine = 254;

    explicit SceneChecker(Diagnostics& diagnostics) : out_(diagnostics) {}

    void check(const std::string& text, const std::string& shownName);
    const std::vector<FileReference>& files() const { return files_; }

private:
    enum class Block { None, Material, Motion, MeshObject, Camera, CameraMotion };
    struct Named {
        std::string name;
        int line = 0;
    };
    struct MeshObjectRecord {
        std::string name;
        bool hasNode = false;
        std::string parent;
        int line = 0;  // of the block keyword
        int parentLine = 0;
        int parentColumn = 0;
    };
    struct Token {
        std::string text;
        int column = 0;
    };

    void error(int line, int column, const std::string& message);
    void warning(int line, int column, const std::string& message);

    static Block keyword(const std::string& line);
    void open(Block block, int number);
    void close();
    void tokenLine(const std::string& line, int number);
    void keyValueLine(const std::string& line, int number);
    // A name looked up in records read so far; reports it when it is missing.
    bool lookup(const std::vector<Named>& records, const std::string& what, const Token& name,
                int number);
    bool numbers(const std::vector<Token>& t, std::size_t count, int number,
                 const std::string& line);
    void checkParents();

    Diagnostics& out_;
    std::string file_;
    std::vector<FileReference> files_;

    std::vector<Named> materials_;
    std::vector<Named> motions_;
    std::vector<Named> cameraMotions_;
    std::vector<MeshObjectRecord> meshObjects_;
    std::vector<Named> allMaterials_, allMotions_, allCameraMotions_;  // the whole file, for hints

    Block block_ = Block::None;
    int blockLine_ = 0;
    // The block being read.
    std::string recordName_;
    bool hasNode_ = false;
    bool hasMaterial_ = false;
    bool materialReported_ = false;
    std::string parent_;
    int parentLine_ = 0;
    int parentColumn_ = 0;
    std::string meshName_;
};
