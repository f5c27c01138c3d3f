// The loader registry: extension rule, the comparison trace, and the fallback that tries
// every loader when the extension matches none or the matching loader fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "framework/Output.h"
#include "render/ImageFixtures.h"
#include "render/ImageLoaderRegistry.h"
#include "support/OutputCapture.h"

using fixtures::cat;
using fixtures::tgaHeader;

namespace {

enum class Content { None, Tga, Jpeg };

struct Case {
    const char* fileName;
    Content content;
    bool loads;
    std::string out;  // standard output, the pixel pointer written as PTR
};

// The fallback question, with its two Mac Roman bytes.
const std::string kQuestion("h\x8Ar d\x8C?\n", 8);

// The comparison lines; a matching loader's own output follows its line at once.
std::string compare(const std::string& ext, const std::string& afterJpg = "") {
    return "comparing name " + ext + " to loader's jpg\n" + afterJpg + "comparing name " + ext +
           " to loader's tga\n";
}

const std::string kTgaSuccess =
    "Load_TGA() : width = 2 height = 1\nsuccess in loading.. data: PTR, width: 2 height: 1\n";

std::vector<Case> cases() {
    return {
        {"data/pic.tga", Content::Tga, true, compare("tga") + kTgaSuccess},
        {"data/pic.jpg", Content::Jpeg, true, compare("jpg", "xsize: 8\nysize: 8\n")},
        // Case-sensitive comparison: no match, the JPEG loader is tried first.
        {"pic.TGA", Content::Tga, true,
         compare("TGA") + kQuestion + "jpeg loading failed for pic.TGA\n" + kTgaSuccess},
        // The extension starts after the first dot.
        {"a.b.tga", Content::Tga, true,
         compare("b.tga") + kQuestion + "jpeg loading failed for a.b.tga\n" + kTgaSuccess},
        // No dot: no extension, nothing matches.
        {"pic", Content::Tga, true,
         compare("") + kQuestion + "jpeg loading failed for pic\n" + kTgaSuccess},
        // The matching loader fails: the fallback tries them all again.
        {"wrong.jpg", Content::Tga, true,
         compare("jpg", "jpeg loading failed for wrong.jpg\n") + kQuestion +
             "jpeg loading failed for wrong.jpg\n" + kTgaSuccess},
        // A missing file fails everywhere and the registry gives up without ending the run.
        {"x.tga", Content::None, false,
         compare("tga") + "Error loading tga file x.tga.\ntga loading failed for x.tga\n" +
             kQuestion + "Error loading jpeg file x.tga.\n" +
             "Error loading tga file x.tga.\ntga loading failed for x.tga\n"},
        {"nothing", Content::None, false,
         compare("") + kQuestion + "Error loading jpeg file nothing.\n" +
             "Error loading tga file nothing.\ntga loading failed for nothing\n"},
    };
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.fileName; }

class Registry : public ::testing::TestWithParam<Case> {};

TEST_P(Registry, TracesAndLoads) {
    const Case& c = GetParam();
    fixtures::ScratchDir dir;
    std::filesystem::create_directory("data");
    if (c.content == Content::Tga) {
        fixtures::writeFile(c.fileName,
                            cat(tgaHeader(2, 2, 1, 32), {1, 2, 3, 4, 5, 6, 7, 8}));
    } else if (c.content == Content::Jpeg) {
        fixtures::writeJpeg(c.fileName, 8, 8, {{9, 9, 9}});
    }
    OutputCapture capture;
    auto image = ImageLoaderRegistry().load(c.fileName);
    EXPECT_EQ(image != nullptr, c.loads);
    const std::string out =
        std::regex_replace(capture.out(), std::regex("data: (0x[0-9a-f]+|\\(nil\\)),"), "data: PTR,");
    EXPECT_EQ(out, c.out);
    if (c.content == Content::Tga && image) {
        EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0x04030201, 0x08070605}));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, Registry, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             std::string n = info.param.fileName;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
