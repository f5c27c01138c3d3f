#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Demo.h"

class EffectRegistry;

// One loaded copy of the show in the working folder: its registry (which owns every effect,
// instance, texture and mesh the script made) and the frame that draws it. The live mode
// keeps the playing copy and loads others beside it (a reload, a fresh copy for a seek);
// dropping a copy releases everything it holds.
class LiveShow {
public:
    static constexpr const char* kScript = "iDemo.txt";

    ~LiveShow();

    // Registers the effect types and reads the script, which initialises every effect. The
    // trace goes to standard output as always; what the load writes to standard error is
    // passed on there too and also returned in `messages`, one line each (empty lines
    // dropped). Never null: a script that cannot be read gives a show with no root.
    // The effects start up from the shared random generator's start seed, as in a fresh
    // process; the generator is left as it was found, for the copy that is playing.
    static std::unique_ptr<LiveShow> load(std::vector<std::string>& messages);

    // The frame at t as the show draws it (projection, clear, the effect tree). The fade and
    // the show's end are the caller's.
    void draw(float t);

    // What a load registers in each new registry: the program's effect types, unless a test
    // sets a function that adds types of its own.
    using Registrar = void (*)(EffectRegistry& registry);
    static void setRegistrar(Registrar registrar);

    EffectInstance* root() const { return demo_.root; }
    // The shared random generator's state right after this copy's start-up, which began
    // from the generator's start seed as in a fresh process.
    std::uint32_t randomAfterStart() const { return randomAfterStart_; }
    // The files this copy was made from: the script, every file an effect's text parameter
    // names, and the files named inside those of them that are text (scene descriptions).
    // Paths as the script gives them, relative to the working folder.
    const std::vector<std::string>& files() const { return files_; }

private:
    LiveShow();
    void collectFiles();

    std::unique_ptr<EffectRegistry> registry_;
    Demo demo_;  // the frame steps; its root is this copy's root
    std::vector<std::string> files_;
    std::uint32_t randomAfterStart_ = 0;
    float lastBeatTime_ = 0;  // this copy's beat clock, as a fresh process starts it
};
