/*
 * Builds a contact sheet: a grid of frames, each with its time drawn beneath it in a small bitmap
 * font, kept in one RGB buffer and written as a PNG. layout fixes the grid and the sheet's size in
 * pixels; bytesFor uses it to weigh a sheet before allocating one, and the constructor uses it to
 * fill the buffer with the background. place copies one RGBA frame into its slot and labels it,
 * and write hands the finished buffer to PngFrameWriter::writeImage.
 */
#include "app/ContactSheet.h"

#include <cmath>
#include <cstdio>

#include "app/PngFrameWriter.h"

namespace {

constexpr std::uint8_t kBackground = 24;

// 3x5 glyphs, one row per entry, the three low bits left to right.
struct Glyph {
    char c;
    std::uint8_t rows[5];
};
constexpr Glyph kFont[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {':', {0, 2, 0, 2, 0}},
    {'s', {0, 3, 6, 3, 6}}, {'-', {0, 0, 7, 0, 0}},
};

const Glyph* glyph(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

void ContactSheet::layout(int count, int frameWidth, int frameHeight, int& columns, int& rows,
                          std::int64_t& width, std::int64_t& height) {
    if (count < 1) count = 1;
    // Rows of frames that make a sheet about as wide as 4:3 frames make it tall.
    columns = static_cast<int>(std::ceil(std::sqrt(count * 1.5)));
    if (columns > count) columns = count;
    if (columns < 1) columns = 1;
    rows = (count + columns - 1) / columns;
    // Counted in 64 bits, so an oversized sheet is still measured correctly for bytesFor to reject
    // it.
    width = kMargin + std::int64_t(columns) * (std::int64_t(frameWidth) + kMargin);
    height = kMargin + std::int64_t(rows) * (std::int64_t(frameHeight) + kLabelHeight + kMargin);
}

std::uint64_t ContactSheet::bytesFor(int count, int frameWidth, int frameHeight) {
    int columns = 0, rows = 0;
    std::int64_t width = 0, height = 0;
    layout(count, frameWidth, frameHeight, columns, rows, width, height);
    // Three bytes per pixel, RGB.
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3;
}

ContactSheet::ContactSheet(int count, int frameWidth, int frameHeight)
    : count_(count < 1 ? 1 : count), frameWidth_(frameWidth), frameHeight_(frameHeight) {
    std::int64_t width = 0, height = 0;
    layout(count_, frameWidth_, frameHeight_, columns_, rows_, width, height);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 3, kBackground);
}

void ContactSheet::slotOrigin(int slot, int& x, int& y) const {
    x = kMargin + (slot % columns_) * (frameWidth_ + kMargin);
    y = kMargin + (slot / columns_) * (frameHeight_ + kLabelHeight + kMargin);
}

void ContactSheet::place(int slot, const std::uint8_t* rgba, double seconds) {
    // Ignores a slot outside the sheet or a null frame; the frame must hold frameWidth_ x
    // frameHeight_ RGBA pixels.
    if (slot < 0 || slot >= count_ || !rgba) return;
    int x0 = 0, y0 = 0;
    slotOrigin(slot, x0, y0);
    for (int y = 0; y < frameHeight_; ++y) {
        // Source rows are taken last to first, so a frame stored bottom row first lands upright;
        // the alpha byte is dropped.
        const std::uint8_t* src = rgba + static_cast<std::size_t>(frameHeight_ - 1 - y) * frameWidth_ * 4;
        std::uint8_t* dst = pixels_.data() + (static_cast<std::size_t>(y0 + y) * width_ + x0) * 3;
        for (int x = 0; x < frameWidth_; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // Centres the glyphs, 5 * kGlyphScale pixels tall, in the label band below the frame.
    const int textY = y0 + frameHeight_ + (kLabelHeight - 5 * kGlyphScale) / 2;
    drawText(x0, textY, label(seconds), 230, 230, 230);
}

std::string ContactSheet::label(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fs", seconds);
    return text;
}

void ContactSheet::drawText(int x, int y, const std::string& text, std::uint8_t r,
                            std::uint8_t g, std::uint8_t b) {
    for (char c : text) {
        const Glyph* shape = glyph(c);
        for (int row = 0; shape && row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // 4 >> col picks bit 2 for the left column and bit 0 for the right one.
                if (!(shape->rows[row] & (4 >> col))) continue;
                for (int dy = 0; dy < kGlyphScale; ++dy) {
                    for (int dx = 0; dx < kGlyphScale; ++dx) {
                        const int px = x + col * kGlyphScale + dx;
                        const int py = y + row * kGlyphScale + dy;
                        // Clips each pixel to the sheet, so text near an edge is cut rather than
                        // written outside the buffer.
                        if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
                        std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(py) * width_ + px) * 3;
                        p[0] = r;
                        p[1] = g;
                        p[2] = b;
                    }
                }
            }
        }
        // Advances three glyph columns plus one of space; a character missing from the font still
        // takes its width.
        x += 4 * kGlyphScale;
    }
}

bool ContactSheet::write(const std::string& path, std::string* error) const {
    return PngFrameWriter::writeImage(path, pixels_.data(), width_, height_, 3, false, error, 9);
}
