/*
 * Tests how a Texture gives back its device texture name. Each test makes a RecordingDevice
 * current, builds textures over blank images, uploads some of them and compares the recorded
 * createTexture and deleteTexture calls. TearDown sets the current device back to null so no later
 * test draws on a recorder that has gone. The last fixture runs on a headless GL device, where the
 * largest allowed size comes from GL itself.
 */
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Output.h"
#include "support/HeadlessGL.h"
#include "support/OutputCapture.h"
#include "support/RecordingDevice.h"

namespace {

// The name is what an oversize message has to quote, so the cases that read the error output pass
// their own.
std::unique_ptr<Texture> texture(int width, int height, const char* name = "pic.tga") {
    return std::make_unique<Texture>(std::make_unique<Image>(width, height), false, name);
}

class TextureRelease : public ::testing::Test {
protected:
    void SetUp() override { setCurrentDevice(&device_); }
    void TearDown() override { setCurrentDevice(nullptr); }
    RecordingDevice device_;
};

TEST_F(TextureRelease, ATextureFreesItsNameOnceWhenDestroyed) {
    auto a = texture(4, 4);
    auto b = texture(4, 4);
    auto never = texture(4, 4);
    auto empty = std::make_unique<Texture>(nullptr, false);
    EXPECT_EQ(a->upload(), 1u);
    EXPECT_EQ(b->upload(), 2u);
    EXPECT_EQ(empty->upload(), 0u);
    // Clearing the record after the uploads leaves only the deletions to compare.
    device_.clear();

    a.reset();
    never.reset();
    empty.reset();
    // Of the three textures reset here, only a holds a name: never was not uploaded and empty got
    // 0. So the only call recorded is the delete of name 1.
    EXPECT_EQ(device_.calls, std::vector<std::string>{"deleteTexture(1)"});

    // After a manual release the id reads 0, and the later destruction must not free name 2 a
    // second time.
    b->release();
    EXPECT_EQ(b->getTextureId(), 0u);
    b.reset();  // released already: nothing more
    EXPECT_EQ(device_.calls, (std::vector<std::string>{"deleteTexture(1)", "deleteTexture(2)"}));
}

TEST_F(TextureRelease, UploadingAgainFreesTheEarlierName) {
    auto t = texture(2, 2);
    t->upload();
    // The second upload gets name 2 and must free name 1 on the way; the delete is expected at
    // position 1 of the record.
    EXPECT_EQ(t->upload(), 2u);
    EXPECT_EQ(device_.find("deleteTexture(1)"), 1);
}

TEST_F(TextureRelease, ANameOfAnotherDeviceIsLeftAlone) {
    auto t = texture(2, 2);
    t->upload();
    RecordingDevice other;
    setCurrentDevice(&other);  // the first device's names mean nothing here
    // The reset happens while other is current, and neither device may record a delete, so a name
    // is freed only on the device that made it.
    t.reset();
    EXPECT_TRUE(other.calls.empty());
    EXPECT_EQ(device_.count("deleteTexture("), 0);
}

struct SizeCase {
    int width, height;
    bool uploaded;
};

TEST_F(TextureRelease, ImagesLargerThanTheDeviceAllowsAreReportedNotUploaded) {
    device_.maxTextureSizeValue = 16;
    // With a limit of 16, a side equal to the limit uploads and a side one over it is refused,
    // whichever side it is.
    const SizeCase cases[] = {{16, 16, true}, {17, 8, false}, {8, 17, false}, {1, 16, true}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        device_.clear();
        auto t = texture(c.width, c.height, "data/wide.tga");
        OutputCapture capture;
        const unsigned name = t->upload();
        EXPECT_EQ(name != 0, c.uploaded);
        EXPECT_EQ(t->getTextureId(), name);
        EXPECT_EQ(device_.count("createTexture("), c.uploaded ? 1 : 0);
        if (c.uploaded) {
            EXPECT_EQ(capture.err(), "");
        } else {
            const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
            EXPECT_NE(capture.err().find("data/wide.tga"), std::string::npos) << capture.err();
            EXPECT_NE(capture.err().find(size), std::string::npos) << capture.err();
            // The refusal has to name the file, the refused size such as "17x8", and the limit 16.
            EXPECT_NE(capture.err().find("16"), std::string::npos) << capture.err();
        }
        t->release();
    }
}

// On a real device the limit is GL's own: a 20000 x 8 image is refused with a message instead
// of failing inside GL and drawing white.
class TextureOnGL : public HeadlessDeviceTest {};

TEST_F(TextureOnGL, TheDevicesLimitIsChecked) {
    const int largest = device_->maxTextureSize();
    ASSERT_GT(largest, 0);
    // Unless the limit is positive and under 20000, the wide image would not exceed it and the
    // refusal below would prove nothing.
    ASSERT_LT(largest, 20000);
    auto wide = texture(20000, 8, "wide.tga");
    OutputCapture capture;
    EXPECT_EQ(wide->upload(), 0u);
    EXPECT_NE(capture.err().find("wide.tga"), std::string::npos);
    // An image exactly as wide as the limit, one pixel high, must still upload.
    auto fits = texture(largest, 1);
    EXPECT_NE(fits->upload(), 0u);
}

}  // namespace
