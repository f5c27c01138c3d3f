#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/Diagnostics.h"
#include "app/ScriptChecker.h"

// `vantar check`: every problem of a show folder, without a window or a sound device.
// Reads "iDemo.txt" with ScriptChecker, then decodes what it names with the project's own
// readers: images (TGA, JPEG) and the music ("data/mean.mp3"). Paths in diagnostics are
// the folder joined with the names the show uses.
class ShowChecker {
public:
    explicit ShowChecker(std::string folder) : folder_(std::move(folder)) {}

    // Runs every check; the loaders' trace is kept off the console.
    void run();
    const Diagnostics& diagnostics() const { return diagnostics_; }

    // The types the show registers, each with its parameter table.
    static std::vector<EffectTypeInfo> effectTypes();
    // folder joined with a name the show uses ("demo" + "data/a.tga" -> "demo/data/a.tga").
    static std::string inFolder(const std::string& folder, const std::string& name);

private:
    void checkScript();
    void checkFile(const FileReference& file);
    void checkMusic();
    // "" when the image decodes, else why not.
    std::string imageProblem(const std::string& path);
    // "" when the file can be opened for reading, else why not.
    static std::string openProblem(const std::string& path);

    std::string folder_;
    Diagnostics diagnostics_;
    std::map<std::string, std::string> decoded_;  // path -> problem ("" none), each read once
};
