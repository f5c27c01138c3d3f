// Every effect type's parameter table against what the type really reads: each type is
// initialised and rendered for many frames with a tracker on the parameter accessors.
// A read the table does not list, or lists with another kind or time, fails; so does a
// table row that is never read.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "app/EffectPrototypes.h"
#include "framework/Effect.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "support/HeadlessGL.h"
#include "support/OutputCapture.h"

namespace {

namespace fs = std::filesystem;

// One traced parameter read. The ordering compares all three fields, so the set keeps one entry
// per distinct triple: the same name read during init and again during a frame gives two entries.
struct Read {
    std::string name;
    ParamKind table;
    bool everyFrame;
    bool operator<(const Read& o) const {
        return std::tie(name, table, everyFrame) < std::tie(o.name, o.table, o.everyFrame);
    }
};

// Collects the reads of one effect object. everyFrame is false while init runs and is set to true
// before the render loop, so each read is stamped with the phase it happened in.
struct Tracker {
    const Effect* effect = nullptr;
    bool everyFrame = false;
    std::set<Read> reads;

    // Installed as the read observer with the tracker as its context pointer. Reads made by any
    // other Effect object are dropped.
    static void observe(void* context, const Effect& effect, const char* name, ParamKind table) {
        auto* self = static_cast<Tracker*>(context);
        if (&effect == self->effect) self->reads.insert({name, table, self->everyFrame});
    }
};

// The accessor table a parameter of this kind is read from.
ParamKind tableOf(ParamKind kind) {
    // Expression parameters are traced under the Text accessor. A row of kind Expression therefore
    // matches a read traced as Text.
    return kind == ParamKind::Expression ? ParamKind::Text : kind;
}

// Small files every kind of file parameter can name.
class Files {
public:
    // mkdtemp replaces the XXXXXX in the buffer with a unique suffix and creates that directory,
    // which dir_ keeps.
    Files() {
        char pattern[] = "/tmp/vantar-params-XXXXXX";
        dir_ = mkdtemp(pattern);
        // An 18-byte TGA header. Byte 2 = 2 is uncompressed true-colour, bytes 12 and 14 give
        // width and height 2, and byte 16 gives 32 bits per pixel. The 16 bytes appended are the
        // 2×2×4 bytes of pixels.
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = 2;
        tga[14] = 2;
        tga[16] = 32;
        tga += std::string(16, '\x7f');
        write("a.tga", tga);
        // LWOB: three points and one triangle.
        std::string pnts = "PNTS" + be32(36) + std::string(36, '\0');
        // The PNTS size 36 is 3 points × 3 floats × 4 bytes. POLS holds one polygon in 10 bytes: a
        // vertex count of 3, indices 0, 1 and 2, then surface 1.
        std::string pols = "POLS" + be32(10) + be16(3) + be16(0) + be16(1) + be16(2) + be16(1);
        std::string body = "LWOB" + pnts + pols;
        // The FORM size counts the body including its "LWOB" type word.
        write("a.lwo", "FORM" + be32(std::uint32_t(body.size())) + body);
        // A scene file whose only line ends the reading, so it yields an empty scene.
        write("a.scene", "bah\n");
    }
    ~Files() {
        // The error_code overload is used so that cleanup in the destructor never throws.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

private:
    static std::string be32(std::uint32_t v) {
        return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    }
    static std::string be16(std::uint16_t v) { return {char(v >> 8), char(v)}; }
    void write(const char* name, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before any effect opens it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

class EffectParameters : public HeadlessDeviceTest {};

TEST_F(EffectParameters, EveryBuiltTypeReadsWhatItsTableLists) {
    EffectRegistry registry;
    registerEffectPrototypes(registry);
    Files files;
    OutputCapture quiet;  // the effects' trace is not what this test is about
    for (int i = 0; i < registry.prototypeCount(); ++i) {
        const Effect* prototype = registry.prototype(i);
        const std::string type = prototype->typeName();
        const ParamSpecs& table = prototype->parameters();

        // Each type runs twice. With none set, only the check that every read is listed applies,
        // because the coverage loop below breaks at once.
        for (bool setAll : {true, false}) {
            SCOPED_TRACE(type + (setAll ? " with every parameter set" : " with none set"));
            std::unique_ptr<Effect> effect = prototype->clone();
            // Deques keep references to earlier elements valid on push_back, so the pointers
            // handed to the setters stay valid while more values are added.
            std::deque<float> floats;
            std::deque<int> ints;
            std::deque<std::string> texts;
            for (const ParamSpec& p : table) {
                if (!setAll) break;
                switch (p.kind) {
                case ParamKind::Number:
                    floats.push_back(2.0f);
                    effect->setFloatParam(p.name, &floats.back());
                    break;
                case ParamKind::Integer:
                    ints.push_back(2);
                    effect->setIntParam(p.name, &ints.back());
                    break;
                case ParamKind::Expression:
                    texts.push_back("0.5+0.5*sin(t)");
                    effect->setTextParam(p.name, texts.back().c_str());
                    break;
                case ParamKind::Text:
                    switch (p.content) {
                    case ParamContent::ImageFile:
                        texts.push_back(files.path("a.tga"));
                        break;
                    case ParamContent::ObjectFile:
                        texts.push_back(files.path("a.lwo"));
                        break;
                    case ParamContent::SceneFile:
                        texts.push_back(files.path("a.scene"));
                        break;
                    case ParamContent::Word:
                        // Takes the first word of the row's word list. With no space, find returns
                        // npos and the whole list is used.
                        texts.push_back(
                            std::string(p.words).substr(0, std::string(p.words).find(' ')));
                        break;
                    case ParamContent::Plain:
                        texts.push_back("x");
                        break;
                    }
                    effect->setTextParam(p.name, texts.back().c_str());
                    break;
                }
            }

            Tracker tracker;
            tracker.effect = effect.get();
            // The observer is installed before init so that init's reads are recorded with
            // everyFrame false.
            Effect::setParamReadObserver(&Tracker::observe, &tracker);
            effect->init();
            tracker.everyFrame = true;
            // 300 frames at 0.05 s steps run localTime from 0 to 14.95, inside the 0–100 span set
            // for the effect.
            for (int frame = 0; frame < 300; ++frame) {
                effect->startTime = 0;
                effect->endTime = 100;
                effect->localTime = frame * 0.05f;
                effect->render();
            }
            // Cleared because the tracker goes out of scope at the end of this iteration.
            Effect::setParamReadObserver(nullptr, nullptr);

            std::set<std::string> read;
            for (const Read& r : tracker.reads) {
                read.insert(r.name);
                const ParamSpec* row = nullptr;
                for (const ParamSpec& p : table) {
                    // A row matches only on both name and accessor table. If several rows match,
                    // the last one wins.
                    if (r.name == p.name && tableOf(p.kind) == r.table) row = &p;
                }
                // An unlisted read stops the whole test here. A null row would make the next check
                // meaningless.
                ASSERT_NE(row, nullptr) << type << " reads " << paramKindName(r.table) << " '"
                                         << r.name << "', which its table does not list";
                // Only reads seen during frames constrain the row's timing. A row read only in
                // init may still be marked EveryFrame.
                if (r.everyFrame) {
                    EXPECT_EQ(row->when, ParamWhen::EveryFrame)
                        << type << " reads '" << r.name << "' every frame";
                }
            }
            for (const ParamSpec& p : table) {
                if (!setAll) break;
                // read holds names from both phases, so a row read only during init counts as
                // read.
                EXPECT_TRUE(read.count(p.name)) << type << " never reads '" << p.name << "'";
                if (p.when == ParamWhen::EveryFrame) {
                    // A row marked EveryFrame must have been read during the render loop through
                    // its own accessor table.
                    EXPECT_TRUE(tracker.reads.count({p.name, tableOf(p.kind), true}))
                        << type << " does not read '" << p.name << "' every frame";
                }
            }
        }
    }
}

// The tables are well formed: one row per name, a meaning for the reference, words for the
// word parameters, and a clone hands out the same table.
TEST(EffectParameterTables, AreWellFormed) {
    EffectRegistry registry;
    registerEffectPrototypes(registry);
    // The registry is expected to hold exactly 11 effect types.
    ASSERT_EQ(registry.prototypeCount(), 11);
    for (int i = 0; i < registry.prototypeCount(); ++i) {
        const Effect* prototype = registry.prototype(i);
        std::set<std::string> names;
        for (const ParamSpec& p : prototype->parameters()) {
            EXPECT_TRUE(names.insert(p.name).second)
                << prototype->typeName() << " lists '" << p.name << "' twice";
            EXPECT_NE(std::string(p.meaning), "") << p.name;
            // Words are present exactly when the content is Word.
            EXPECT_EQ(p.content == ParamContent::Word, p.words != nullptr) << p.name;
            // File and word contents are only meaningful on Text parameters.
            if (p.content != ParamContent::Plain) {
                EXPECT_EQ(p.kind, ParamKind::Text) << p.name;
            }
        }
        // Only the table length is compared between the clone and its prototype.
        EXPECT_EQ(prototype->clone()->parameters().size(), prototype->parameters().size());
    }
}

}  // namespace
