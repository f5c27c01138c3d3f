/*
 * Writes rendered frames as numbered PNG files through libpng, and single pictures through
 * writeImage. open must come first: it records the size and makes or checks the folder. Each
 * writeFrame then stores the next number through writeImage, which writes a .part file and renames
 * it. finish keeps the set, while discard deletes the frames counted in written_ and any folder
 * open created; the destructor runs discard when finish was never called, and done_ blocks further
 * frames after either.
 */
#include "app/PngFrameWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Writes rows with libpng; false on any libpng or file error.
bool writePngFile(std::FILE* file, const std::uint8_t* pixels, int width, int height, int channels,
                  bool bottomUp, int level) {
    // No error callbacks are given: on an error libpng jumps back to the setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Non-zero when libpng longjmps here from any later call; both structures are freed and the
    // caller sees false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The input rows then carry a fourth byte per pixel that libpng strips, so the file stays RGB.
    if (channels == 4) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drop the alpha byte
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
        // Example: with bottomUp and height 480, the first row written is memory row 479.
        const int row = bottomUp ? height - 1 - y : y;
        png_write_row(png, const_cast<png_bytep>(pixels + stride * row));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool isFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Trailing slashes are dropped so joined paths have a single separator; a lone "/" is kept.
PngFrameWriter::PngFrameWriter(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

PngFrameWriter::~PngFrameWriter() {
    // An unfinished set is removed, so an aborted run leaves no partial sequence.
    if (!done_) discard();
}

std::string PngFrameWriter::frameName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", index);
    return name;
}

bool PngFrameWriter::open(int width, int height, int fps, std::string* error) {
    width_ = width;
    height_ = height;
    // A path that exists as a plain file also fails isFolder; mkdir then fails and errno gives the
    // reason.
    if (!isFolder(folder_)) {
        if (mkdir(folder_.c_str(), 0755) != 0) {
            setError(error, "cannot write \"" + folder_ + "\": " + std::strerror(errno));
            // Marked done so writeFrame refuses and the destructor does not discard.
            done_ = true;
            return false;
        }
        createdFolder_ = true;
    }
    // A folder may be there and still refuse files: try one now, before any frame is drawn.
    const std::string probe = folder_ + "/.vantar-probe";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) {
        setError(error, "cannot write \"" + folder_ + "\": " + std::strerror(errno));
        // discard also removes a folder created just above.
        discard();
        return false;
    }
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

bool PngFrameWriter::writeFrame(const std::uint8_t* rgba, std::string* error) {
    if (done_) {
        setError(error, "the frame folder is closed");
        return false;
    }
    // Frames are numbered from 0 by written_. It rises only on success, so a failed frame's number
    // is reused by the next call and discard never looks for it.
    const std::string path = folder_ + "/" + frameName(written_);
    if (!writeImage(path, rgba, width_, height_, 4, true, error)) return false;
    ++written_;
    return true;
}

bool PngFrameWriter::finish(std::string*) {
    // Keeps the frames: once done_ is set, the destructor skips discard.
    done_ = true;
    return true;
}

void PngFrameWriter::discard() {
    for (int i = 0; i < written_; ++i) std::remove((folder_ + "/" + frameName(i)).c_str());
    written_ = 0;
    // rmdir removes only an empty folder, so other files in it keep it in place.
    if (createdFolder_) rmdir(folder_.c_str());
    createdFolder_ = false;
    done_ = true;
}

bool PngFrameWriter::writeImage(const std::string& path, const std::uint8_t* pixels, int width,
                                int height, int channels, bool bottomUp, std::string* error,
                                int level) {
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        setError(error, "cannot write \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    bool ok = writePngFile(file, pixels, width, height, channels, bottomUp, level);
    // fflush and fclose run even after an encoding failure, so the file is always closed; either
    // of them failing also fails the write.
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (ok && std::rename(partial.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        // Saved before remove, which may change errno; 0 means libpng failed without a system
        // error.
        const int saved = errno;
        std::remove(partial.c_str());
        setError(error, "cannot write \"" + path + "\": " +
                            (saved ? std::strerror(saved) : "PNG encoding failed"));
    }
    return ok;
}
