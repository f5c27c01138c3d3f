#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One picture of several frames of a show in a grid, each with its show time written under
// it (a small built-in pixel font), on a dark background; saved as a PNG.
class ContactSheet {
public:
    static constexpr int kMargin = 8;       // pixels around and between the frames
    static constexpr int kLabelHeight = 18; // pixels under each frame for its time
    static constexpr int kGlyphScale = 2;   // the 3x5 font drawn at this many pixels per dot

    // The largest sheet made, in bytes of RGB (about 18000 x 18000 pixels); a capture
    // refuses a sheet beyond it before drawing anything.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t(1) << 30;

    // count frames of width x height each.
    ContactSheet(int count, int frameWidth, int frameHeight);
    // The bytes of RGB a sheet of count frames of frameWidth x frameHeight holds.
    static std::uint64_t bytesFor(int count, int frameWidth, int frameHeight);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGB bytes, top row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Places frame `slot` (0..count-1): RGBA bytes as GL reads them (bottom row first),
    // labelled with `seconds`.
    void place(int slot, const std::uint8_t* rgba, double seconds);
    // Top-left corner of a slot's frame on the sheet.
    void slotOrigin(int slot, int& x, int& y) const;

    bool write(const std::string& path, std::string* error) const;

    // The label for a time: seconds with two decimals and an "s", e.g. "83.45s".
    static std::string label(double seconds);
    // Draws text (digits, '.', ':', 's', ' ') at (x, y) (top-left) in the given colour.
    void drawText(int x, int y, const std::string& text, std::uint8_t r, std::uint8_t g,
                  std::uint8_t b);

private:
    // The grid of count frames (count below 1 counts as 1) and the sheet's size in pixels.
    static void layout(int count, int frameWidth, int frameHeight, int& columns, int& rows,
                       std::int64_t& width, std::int64_t& height);

    int count_;
    int frameWidth_;
    int frameHeight_;
    int columns_;
    int rows_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};
