// `vantar check` on whole show folders: the files a script names are decoded with the
// project's readers and reported where the script names them; the music is decoded too; a
// sound folder prints only the summary; the bundled show checks clean. Also `vantar types`.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "app/ShowChecker.h"
#include "framework/Output.h"
#include "support/OutputCapture.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp, removed afterwards.
class Folder {
public:
    // mkdtemp fills in the XXXXXX of pattern in place to make a fresh folder, and path_ copies
    // that name before pattern goes out of scope. The data subfolder is made up front because the
    // scripts name their files under data/.
    Folder() {
        char pattern[] = "/tmp/vantar-check-XXXXXX";
        path_ = mkdtemp(pattern);
        fs::create_directories(path_ / "data");
    }
    // The error_code overload of remove_all reports failure through ignored instead of throwing,
    // so the destructor cannot throw during cleanup.
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.string(); }
    // Binary mode writes the bytes unchanged, with no line-end translation. The temporary stream
    // is flushed and closed at the end of the statement, before any checker reads the file.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    fs::path path_;
};

// A 2x2 uncompressed 32-bit TGA.
std::string tinyTga() {
    // The 18 bytes are the fixed-size TGA header. The 16 pixel bytes added after it are 2 × 2
    // pixels of 4 bytes each, matching the 32 bits per pixel.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 2;
    bytes[16] = 32;
    bytes += std::string(16, '\x7f');
    return bytes;
}

// Reads the bundled mp3 whole, so a folder can carry music that decodes; if the file is missing,
// this returns an empty string.
std::string bundledTrack() {
    std::ifstream in(std::string(VANTAR_SOURCE_DIR) + "/demo/data/mean.mp3", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The diagnostic lines for folder, with the folder's path taken out of them.
std::vector<std::string> check(const Folder& folder) {
    // ShowChecker reports file names under the folder it was given, including the random /tmp
    // part. The loop strips that prefix so the expected lines can say "iDemo.txt" or
    // "data/mean.mp3"; lines that do not start with the prefix are kept as they are.
    ShowChecker checker(folder.path());
    checker.run();
    std::vector<std::string> lines;
    for (const auto& entry : checker.diagnostics().sorted()) {
        std::string line = Diagnostics::format(entry);
        const std::string prefix = folder.path() + "/";
        if (line.compare(0, prefix.size(), prefix) == 0) line.erase(0, prefix.size());
        lines.push_back(line);
    }
    return lines;
}

// A script with one layer whose texture lines are given.
std::string layerScript(const std::string& textureLines) {
    return "defineEffect g as Effect\n"
           "end\n"
           "defineEffect sky as FxGLLayerObject\n" +
           textureLines +
           "    alpha : t\n"
           "end\n"
           "createInstance of g as iDemo at 0 200\n"
           "createInstance of sky as s at 0 10\n"
           "addChild s to iDemo\n";
}

// argv points into the strings of args, which is why args is taken by value and kept alive for the
// whole call. No null pointer is appended after the last argument. Output written during the call
// is captured by OutputCapture and copied out while the capture is still alive.
int runCommand(std::vector<std::string> args, std::string* out) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    OutputCapture capture;
    const int status = runSubcommand(int(argv.size()), argv.data());
    *out = capture.out();
    return status;
}

// The real track is needed because the music is decoded too. A sound folder exits with status 0
// and prints nothing but the summary line.
TEST(ShowChecker, SoundFolderPrintsOnlyTheSummary) {
    Folder folder;
    folder.write("data/mean.mp3", bundledTrack());
    folder.write("data/sky.tga", tinyTga());
    folder.write("iDemo.txt", layerScript("    textureFilename : data/sky.tga\n"));
    std::string out;
    EXPECT_EQ(runCommand({"vantar", "check", folder.path()}, &out), 0);
    EXPECT_EQ(out, "0 errors, 0 warnings\n");
}

TEST(ShowChecker, FilesAreDecodedAndReportedWhereTheScriptNamesThem) {
    Folder folder;
    folder.write("data/mean.mp3", "not an mp3 at all, just text that goes on for a while");
    folder.write("data/short.tga", std::string(10, '\0'));
    folder.write("data/fake.jpg", "not a jpeg");
    fs::create_directories(folder.path() + "/data/dir.tga");
    folder.write("iDemo.txt", layerScript("    textureFilename : data/short.tga\n"
                                          "    alphaFilename : data/none.tga\n") +
                                  "defineEffect b as FxGLLayerObject\n"
                                  "    textureFilename : data/fake.jpg\n"
                                  "    alphaFilename : data/dir.tga\n"
                                  "    alpha : t\n"
                                  "end\n"
                                  "createInstance of b as bb at 0 10\n"
                                  "addChild bb to iDemo\n");
    const std::vector<std::string> expected = {
        "iDemo.txt:4:23: error: image 'data/short.tga': cannot decode: file ends inside its "
        "header",
        "iDemo.txt:5:21: error: image 'data/none.tga': No such file or directory",
        "iDemo.txt:12:23: error: image 'data/fake.jpg': cannot decode: Not a JPEG file: "
        "starts with 0x6e 0x6f",
        "iDemo.txt:13:21: error: image 'data/dir.tga': it is a folder",
        "data/mean.mp3: error: music: cannot decode: ",
    };
    const std::vector<std::string> actual = check(folder);
    ASSERT_EQ(actual.size(), expected.size());
    // Every line but the music one is compared in full. The music line ends with the decoder's own
    // reason, so only its prefix is fixed below.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]);
    // The decoder's own reason follows the music line's prefix.
    EXPECT_EQ(actual.back().compare(0, expected.back().size(), expected.back()), 0)
        << actual.back();
    // Checks that some reason text actually follows the prefix, so an empty reason fails.
    EXPECT_GT(actual.back().size(), expected.back().size());
}

// An empty folder yields exactly two errors, for the script and the music, and both name a file
// without a line or column.
TEST(ShowChecker, MissingScriptAndMusic) {
    Folder folder;
    EXPECT_EQ(check(folder),
              (std::vector<std::string>{"iDemo.txt: error: cannot read the script: No such file or "
                                        "directory",
                                        "data/mean.mp3: error: music: No such file or directory"}));
}

// Opening a FIFO for reading blocks until a writer opens it. If the checker opened these named
// pipes as plain files, the test would hang instead of getting these two errors.
TEST(ShowChecker, NamedPipesAreReportedWithoutWaitingForAWriter) {
    Folder folder;
    fs::create_directories(folder.path() + "/data");
    ASSERT_EQ(mkfifo((folder.path() + "/iDemo.txt").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder.path() + "/data/mean.mp3").c_str(), 0600), 0);
    EXPECT_EQ(check(folder),
              (std::vector<std::string>{"iDemo.txt: error: cannot read the script: it is a named pipe",
                                        "data/mean.mp3: error: music: it is a named pipe"}));
}

// A warning alone leaves the exit status at 0 unless --strict is given, and then it is 1; an error
// gives 1 without --strict. find() is used because the diagnostic lines come before the summary,
// and the summary spells "1 warning" and "1 error" in the singular.
TEST(ShowChecker, WarningsFailOnlyWhenStrict) {
    Folder folder;
    folder.write("data/mean.mp3", bundledTrack());
    folder.write("data/sky.tga", tinyTga());
    folder.write("iDemo.txt", layerScript("    textureFilename : data/sky.tga\n"
                                          "    transparency : Additive\n"));
    std::string out;
    EXPECT_EQ(runCommand({"vantar", "check", folder.path()}, &out), 0);
    EXPECT_NE(out.find("0 errors, 1 warning\n"), std::string::npos) << out;
    EXPECT_EQ(runCommand({"vantar", "check", folder.path(), "--strict"}, &out), 1);
    folder.write("iDemo.txt", layerScript("    textureFilename : data/missing.tga\n"));
    EXPECT_EQ(runCommand({"vantar", "check", folder.path()}, &out), 1);
    EXPECT_NE(out.find("1 error, 0 warnings\n"), std::string::npos) << out;
}

// Every entry, warning or error, is reported as its own failure with its formatted line, so a
// regression in the bundled show shows exactly what was found.
TEST(ShowChecker, BundledShowIsClean) {
    ShowChecker checker(std::string(VANTAR_SOURCE_DIR) + "/demo");
    checker.run();
    for (const auto& entry : checker.diagnostics().entries()) {
        ADD_FAILURE() << Diagnostics::format(entry);
    }
}

// The output must list the plain Effect type first, with "(no parameters)". Each listed type must
// appear alone on a line. Parameter rows are checked in their fixed-width layout: name, kind,
// whether it is required, and when it is read.
TEST(ShowChecker, TypesListsEveryTypeWithItsParameters) {
    std::string out;
    EXPECT_EQ(runCommand({"vantar", "types"}, &out), 0);
    for (const char* type : {"FxScriptedScene", "FxGLLayerObject", "FxRenderParticleSwarm",
                             "FxAsmParticles", "FxDrawSpectrum", "FxShellObjects", "FxBallFuck",
                             "FxSyncedTunnel", "FxJumpingBoxes", "FxKnarkPlatta"}) {
        EXPECT_NE(out.find("\n" + std::string(type) + "\n"), std::string::npos)
            << type << " missing from:\n"
            << out;
    }
    const std::string plain = "Effect\n  (no parameters)\n";
    EXPECT_EQ(out.compare(0, plain.size(), plain), 0) << out;
    EXPECT_NE(out.find("\n  alpha             expression required init "), std::string::npos);
    EXPECT_NE(out.find("\n  pDepth            integer    required every frame "),
              std::string::npos);
}

// Status 2 marks a usage error, both for a misspelled subcommand and for check given two folders.
TEST(ShowChecker, UnknownSubcommandIsAUsageError) {
    std::string out;
    EXPECT_EQ(runCommand({"vantar", "chekc"}, &out), 2);
    EXPECT_EQ(runCommand({"vantar", "check", "a", "b"}, &out), 2);
}

}  // namespace

namespace {
// The README's effect reference is the output of `vantar types`, word for word.
TEST(ShowChecker, ReadmeReferenceIsTheTypesOutput) {
    // The README must hold the whole `vantar types` output as one fenced block, character for
    // character, so any change to a type's parameters fails this test until the README is updated.
    std::ifstream in(std::string(VANTAR_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::string out;
    ASSERT_EQ(runCommand({"vantar", "types"}, &out), 0);
    EXPECT_NE(readme.find("```\n" + out + "```\n"), std::string::npos)
        << "README.md's effect reference differs from `build/vantar types`; paste it again";
}
}  // namespace

namespace {
// A scene file named by an FxScriptedScene is checked in its own lines, and the objects and
// images it names are read and reported where it names them.
TEST(ShowChecker, SceneFilesAndTheirObjectsAreChecked) {
    // The scene file is checked against its own line numbers. Its mesh and texture files are read
    // and reported at the scene lines that name them, while a missing scene file is reported at
    // its iDemo.txt line.
    Folder folder;
    folder.write("data/mean.mp3", bundledTrack());
    folder.write("data/a.tga", tinyTga());
    // An object whose one polygon names a point it does not have.
    std::string pols = std::string("\0\3\0\0\0\1\0\7\0\1", 10);
    std::string body = "LWOB" + std::string("PNTS\0\0\0\x24", 8) + std::string(36, '\0') +
                       std::string("POLS\0\0\0\x0a", 8) + pols;
    // The size fields match the bytes that follow them: 0x24 is the 36 zero bytes, 0x0a is the 10
    // bytes of pols, and the FORM length is body.size() (66) stored in the last of four bytes,
    // which holds only while the body stays under 256 bytes.
    folder.write("data/bad.lwo", "FORM" + std::string("\0\0\0", 3) + char(body.size()) + body);
    folder.write("scene.txt",
                 "Material\nname m\ntexture data/a.tga additive environment\nEnd\n"
                 "MeshObject\nname ball\nmesh data/bad.lwo\nmaterial m\nEnd\n"
                 "MeshObject\nname box\nmesh data/none.lwo\nmaterial mm\nEnd\n");
    folder.write("iDemo.txt",
                 "defineEffect g as Effect\nend\n"
                 "defineEffect sc as FxScriptedScene\n"
                 "    scriptFileName : scene.txt\nend\n"
                 "defineEffect sc2 as FxScriptedScene\n"
                 "    scriptFileName : scene2.txt\nend\n"
                 "createInstance of g as iDemo at 0 200\n"
                 "createInstance of sc as s at 0 10\naddChild s to iDemo\n"
                 "createInstance of sc2 as s2 at 0 10\naddChild s2 to iDemo\n");
    // Column 22 follows the 21 characters of "    scriptFileName : ". In scene.txt, column 6
    // follows "mesh " and column 10 follows "material ".
    EXPECT_EQ(check(folder),
              (std::vector<std::string>{
                  "iDemo.txt:7:22: error: scene file 'scene2.txt': No such file or directory",
                  "scene.txt:7:6: error: object 'data/bad.lwo': polygon vertex past the point "
                  "count: polygon 0 names point 7 of 3",
                  "scene.txt:12:6: error: object 'data/none.lwo': No such file or directory",
                  "scene.txt:13:10: error: no material 'mm' (did you mean 'm'?)",
              }));
}
}  // namespace
