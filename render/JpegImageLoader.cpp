#include "render/JpegImageLoader.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "framework/Output.h"
#include "render/Load_TGA.h"

namespace {

// libjpeg's error manager extended with the place a fatal error jumps back to.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Prints the library's message as the standard handler does (standard error, one line).
void printLibraryMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    Output::error(text);
}

// Fatal error: print the library's message, then return to the decoding function.
[[noreturn]] void jumpBack(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->jump, 1);
}

// Warnings and trace messages as the standard handler treats them, except that data ending
// early is fatal: the library would pad the missing rows with grey. That covers the file
// ending and a marker turning up where image data should be (a header that claims more
// rows than the data holds).
void emitMessage(j_common_ptr info, int level) {
    jpeg_error_mgr* err = info->err;
    if (level < 0) {
        if (err->msg_code == JWRN_JPEG_EOF || err->msg_code == JWRN_HIT_MARKER) jumpBack(info);
        if (err->num_warnings == 0 || err->trace_level >= 3) (*err->output_message)(info);
        err->num_warnings++;
    } else if (err->trace_level >= level) {
        (*err->output_message)(info);
    }
}

// Decoded samples, components bytes per pixel, top row first.
struct DecodedJpeg {
    std::vector<std::uint8_t> samples;
    int width = 0;
    int height = 0;
    int components = 0;
};

// Decodes the open file into out; false after a message when it cannot. Only plain data
// lives in this frame, so the jump back from the library skips no destructor.
bool decode(std::FILE* file, const char* name, DecodedJpeg& out) {
    jpeg_decompress_struct info = {};  // zeroed, so a failed creation destroys nothing
    JumpingErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.output_message = printLibraryMessage;
    errors.base.emit_message = emitMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Output size and components are known before decompression starts, so a picture we
    // refuse costs no decoding (a progressive one would be read into memory whole).
    jpeg_calc_output_dimensions(&info);

    const int components = info.output_components;
    const std::size_t pixelCount = std::size_t(info.output_width) * info.output_height;
    const char* refusal = nullptr;
    if (components != 1 && components != 3) {
        refusal = "only greyscale and colour (3 components) are supported";
    } else if (pixelCount == 0 || pixelCount > kMaxTgaPixels) {
        refusal = "the image is empty or too large";
    }
    if (refusal != nullptr) {
        Output::trace("jpeg file %s has %u x %u pixels of %i components: %s\n", name,
                      unsigned(info.output_width), unsigned(info.output_height), components,
                      refusal);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);

    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.components = components;
    const std::size_t stride = std::size_t(out.width) * std::size_t(components);
    // The buffer grows with the rows actually decoded: the header's size alone, which a
    // few bytes can claim, allocates nothing.
    while (info.output_scanline < info.output_height) {
        const std::size_t decoded = info.output_scanline;
        out.samples.resize((decoded + 1) * stride);
        JSAMPROW row = out.samples.data() + decoded * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::unique_ptr<Image> JpegImageLoader::load(std::string fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (file == nullptr) {
        Output::trace("Error loading jpeg file %s.\n", fileName.c_str());
        return nullptr;
    }
    DecodedJpeg decoded;
    const bool ok = decode(file, fileName.c_str(), decoded);
    std::fclose(file);
    if (!ok) {
        Output::trace("jpeg loading failed for %s\n", fileName.c_str());
        return nullptr;
    }
    Output::trace("xsize: %i\nysize: %i\n", decoded.width, decoded.height);

    auto image = std::make_unique<Image>(decoded.width, decoded.height);
    const std::uint8_t* s = decoded.samples.data();
    std::uint32_t* d = image->pixels.data();
    const std::size_t n = image->pixelCount();
    if (decoded.components == 3) {
        for (std::size_t i = 0; i < n; ++i, s += 3) {
            d[i] = 0xFF000000u | std::uint32_t(s[0]) << 16 | std::uint32_t(s[1]) << 8 | s[2];
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t g = s[i];
            d[i] = 0xFF000000u | g << 16 | g << 8 | g;
        }
    }
    return image;
}
