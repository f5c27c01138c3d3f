/*
 * Loads one copy of the show without disturbing the one that is playing. Output is captured, and
 * the shared random generator is set to its start seed. The registrar and the script then build
 * the effects, and the generator's state after that start-up is recorded. The generator and the
 * sink are then put back, and the captured output is passed on. Standard error is split into
 * message lines, and the files the copy depends on are collected. At draw time each copy lends the
 * scripted scenes its own beat clock.
 */
#include "app/LiveShow.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/EffectPrototypes.h"
#include "framework/Effect.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "framework/RandomGenerator.h"
#include "scene/FxScriptedScene.h"

namespace {

// Empty and very long paths are refused before stat; directories and missing paths give false.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && path.size() < 4096 && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Compares, ignoring case, the text from the last dot onward: "Logo.PNG" gives ".png", which is
// binary.
bool hasBinaryExtension(const std::string& path) {
    static const char* const kBinary[] = {".tga", ".jpg", ".jpeg", ".lwo", ".mp3", ".png"};
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* b : kBinary)
        if (ext == b) return true;
    return false;
}

// Words of a text file that name existing files (a scene description names its objects and
// images). Small files only; the rest are not scanned.
void namedInside(const std::string& path, std::vector<std::string>& out) {
    // The file is read in 8 KiB chunks until at least 1 MiB is held, so the text can run up to one
    // chunk past that limit.
    constexpr long kMaxScan = 1 << 20;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    std::string text;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < kMaxScan) text.append(buf, n);
    std::fclose(f);
    std::string word;
    // Each word between separators is kept only if it names an existing regular file. For
    // texture="img/a.tga", the words are texture and img/a.tga.
    auto flush = [&] {
        if (isRegularFile(word)) out.push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '=' || c == ':' || c == '\0') flush();
        else word.push_back(c);
    }
    // The last word has no separator after it.
    flush();
}

using Registrar = LiveShow::Registrar;

// The default registrar; setRegistrar with null brings it back.
Registrar g_registrar = &registerEffectPrototypes;

}  // namespace

void LiveShow::setRegistrar(Registrar registrar) {
    g_registrar = registrar ? registrar : &registerEffectPrototypes;
}

LiveShow::LiveShow() = default;
LiveShow::~LiveShow() {
    // The root points into the registry, so it is cleared before the registry that owns it is
    // released.
    demo_.root = nullptr;
    registry_.reset();  // every effect, instance, texture and mesh of this copy
}

std::unique_ptr<LiveShow> LiveShow::load(std::vector<std::string>& messages) {
    std::unique_ptr<LiveShow> show(new LiveShow());
    Output::Sink captured;
    Output::Sink* previous = Output::sink();
    Output::setSink(&captured);
    RandomGenerator& random = sharedRandom();
    // The playing copy's random stream is saved here and restored below, so loading a copy does
    // not shift the draws of the playing one.
    const std::uint32_t playing = random.state();
    random.seed(RandomGenerator::kStartSeed);
    show->registry_ = std::make_unique<EffectRegistry>();
    g_registrar(*show->registry_);
    show->demo_.root = show->registry_->loadScript(kScript);
    // The state a replay seeds from, so its frames draw the same numbers as frames after a real
    // start-up.
    show->randomAfterStart_ = random.state();
    random.seed(playing);
    // The previous sink is put back before the captured text is passed on, so the text goes where
    // it would have gone without capture.
    Output::setSink(previous);
    Output::traceBytes(captured.out.data(), captured.out.size());
    Output::errorBytes(captured.err.data(), captured.err.size());

    messages.clear();
    std::size_t at = 0;
    const std::string& err = captured.err;
    // The `end > at` test drops empty lines: "a\n\nb" gives "a" and "b".
    while (at < err.size()) {
        std::size_t end = err.find('\n', at);
        if (end == std::string::npos) end = err.size();
        if (end > at) messages.push_back(err.substr(at, end - at));
        at = end + 1;
    }
    show->collectFiles();
    return show;
}

// Keeps each text parameter of every effect definition that names a regular file. It then scans
// the non-binary ones, one level deep, for further file names, removes duplicates in first-seen
// order, and puts the script first whether or not it exists.
void LiveShow::collectFiles() {
    std::vector<std::string> named;
    ParamTable& definitions = registry_->definitions();
    for (int i = 0; i < definitions.count(); ++i) {
        const auto* effect = static_cast<const Effect*>(definitions.entry(i).value);
        if (!effect) continue;
        for (int j = 0; j < effect->textParams.count(); ++j) {
            const char* value = static_cast<const char*>(effect->textParams.entry(j).value);
            if (value && isRegularFile(value)) named.emplace_back(value);
        }
    }
    std::vector<std::string> inside;
    for (const std::string& path : named)
        if (!hasBinaryExtension(path)) namedInside(path, inside);
    std::set<std::string> seen;
    files_.clear();
    for (const std::vector<std::string>* list : {&named, &inside})
        for (const std::string& path : *list)
            if (path != kScript && seen.insert(path).second) files_.push_back(path);
    files_.insert(files_.begin(), kScript);
}

void LiveShow::draw(float t) {
    // The scripted scenes' beat clock is one value for the whole program; each copy keeps
    // its own and lends it for its frame, so a copy replayed for a seek starts from the
    // beat clock of a fresh process, not from where the playing copy left it.
    FxScriptedScene::setLastBeatTime(lastBeatTime_);
    demo_.drawFrame(t);
    // Taken back after the frame, so this copy's next frame goes on from where its own clock
    // stands.
    lastBeatTime_ = FxScriptedScene::lastBeatTime();
}
