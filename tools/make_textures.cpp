// Writes the pictures of the bundled demo into a folder (normally demo/data):
//
//     build/make_textures demo/data
//
// Everything is computed from fixed formulas and a fixed-seed generator, so the files come
// out byte for byte the same on every run. TGA files are uncompressed 32-bit with the
// origin at the bottom left (the file's first row is the bottom of the picture), which the
// engine shows upright; the one JPEG is written top row first, as JPEG always is.
//
// What each picture is for in the show:
//   sky.tga          night-to-dusk gradient, full-screen background
//   sunset.jpg       horizon with a striped sun, mountains and a neon floor (JPEG)
//   plasma.tga       colourful plasma that tiles both ways, scrolled background
//   tunnel.tga       a polar checker that reads as a tunnel when zoomed and rotated
//   grid.tga         neon grid lines on black that tile, additive overlay
//   stars.tga        star field on black that tiles, additive overlay
//   flare.tga        lens flare with rays on black, additive
//   ring.tga         soft glowing ring on black, additive
//   noise.tga        grey noise that tiles, film grain and texture for fades
//   circlemask.tga   soft grey disc, used as an alpha image (first byte becomes alpha)
//   panel.tga        light panel with soft edges (alpha) behind the spectrum bars
//   logo.tga         the "VANTAR" title in chrome letters, alpha around them
//   scroller.tga     one long line of text with alpha; tiles sideways for a scroller
//   endplate.tga     the closing words, alpha around them

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "framework/Output.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A colour with components in 0..1 (alpha too).
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// A picture held top row first, one Rgba per pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double mix(double a, double b, double f) { return a + (b - a) * f; }
Rgba mixColor(const Rgba& a, const Rgba& b, double f) {
    return Rgba{mix(a.r, b.r, f), mix(a.g, b.g, f), mix(a.b, b.b, f), mix(a.a, b.a, f)};
}
double smoothstep(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0)); }

// Small deterministic generator (xorshift32); the same seed gives the same numbers.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }

private:
    std::uint32_t state_;
};

// Value noise on a lattice of period x period cells that wraps, so it tiles; u, v in cells.
class TilingNoise {
public:
    TilingNoise(int period, std::uint32_t seed) : period_(period), values_(period * period) {
        Random random(seed);
        for (double& v : values_) v = random.unit();
    }
    double at(double u, double v) const {
        const int x0 = static_cast<int>(std::floor(u));
        const int y0 = static_cast<int>(std::floor(v));
        const double fx = smooth(u - x0);
        const double fy = smooth(v - y0);
        const double a = lattice(x0, y0), b = lattice(x0 + 1, y0);
        const double c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
        return mix(mix(a, b, fx), mix(c, d, fx), fy);
    }
    int period() const { return period_; }

private:
    static double smooth(double f) { return f * f * (3 - 2 * f); }
    double lattice(int x, int y) const {
        x = ((x % period_) + period_) % period_;
        y = ((y % period_) + period_) % period_;
        return values_[y * period_ + x];
    }
    int period_;
    std::vector<double> values_;
};

// Writes an uncompressed 32-bit TGA, bottom row first (origin bottom left). False on error.
bool writeTga(const std::string& path, Picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Output::errorf("make_textures: cannot write %s", path.c_str());
        return false;
    }
    std::uint8_t header[18] = {0};
    header[2] = 2;  // uncompressed true colour
    header[12] = static_cast<std::uint8_t>(picture.width & 0xff);
    header[13] = static_cast<std::uint8_t>(picture.width >> 8);
    header[14] = static_cast<std::uint8_t>(picture.height & 0xff);
    header[15] = static_cast<std::uint8_t>(picture.height >> 8);
    header[16] = 32;
    header[17] = 8;  // 8 alpha bits, origin bottom left
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 4);
    for (int y = picture.height - 1; y >= 0 && ok; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.at(x, y);
            row[x * 4 + 0] = toByte(c.b);
            row[x * 4 + 1] = toByte(c.g);
            row[x * 4 + 2] = toByte(c.r);
            row[x * 4 + 3] = toByte(c.a);
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) Output::errorf("make_textures: write error on %s", path.c_str());
    return ok;
}

// Writes a baseline JPEG (RGB, top row first) at the given quality. False on error.
bool writeJpeg(const std::string& path, Picture& picture, int quality) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        Output::errorf("make_textures: cannot write %s", path.c_str());
        return false;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.width) * 3);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.at(x, y);
            row[x * 3 + 0] = toByte(c.r);
            row[x * 3 + 1] = toByte(c.g);
            row[x * 3 + 2] = toByte(c.b);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const bool ok = std::fclose(file) == 0;
    if (!ok) Output::errorf("make_textures: write error on %s", path.c_str());
    return ok;
}

// ---------------------------------------------------------------------------------------
// A 5x7 bitmap font: each glyph is seven rows of five bits, the high bit on the left.

struct Glyph {
    char c;
    std::uint8_t rows[7];
};

const Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'*', {0x00, 0x15, 0x0E, 0x1F, 0x0E, 0x15, 0x00}},
};

// The glyph of c, or null for a blank (space and anything the font lacks).
const Glyph* glyphFor(char c) {
    for (const Glyph& g : kFont) {
        if (g.c == c) return &g;
    }
    return nullptr;
}

// Text laid out on a grid of font cells; answers the distance (in cells) from a point to
// the nearest lit cell, so letters can be filled, outlined and given a glow.
class TextShape {
public:
    // Lays out text starting at cell (0, 0); each character takes 6 cells (5 + 1 gap).
    explicit TextShape(const std::string& text) {
        columns_ = static_cast<int>(text.size()) * 6;
        lit_.assign(static_cast<std::size_t>(columns_) * 7, false);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph* g = glyphFor(text[i]);
            if (g == nullptr) continue;
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (g->rows[row] & (0x10 >> col)) {
                        lit_[row * columns_ + static_cast<int>(i) * 6 + col] = true;
                    }
                }
            }
        }
    }
    int columns() const { return columns_; }  // width in cells, including the last gap
    // Distance from (cx, cy), in cells, to the nearest lit cell; 0 inside one. Looks no
    // further than `reach` cells; returns reach + 1 when nothing is that close.
    double distance(double cx, double cy, int reach) const {
        double best = reach + 1.0;
        const int x0 = static_cast<int>(std::floor(cx));
        const int y0 = static_cast<int>(std::floor(cy));
        for (int y = y0 - reach; y <= y0 + reach; ++y) {
            if (y < 0 || y >= 7) continue;
            for (int x = x0 - reach; x <= x0 + reach; ++x) {
                if (x < 0 || x >= columns_ || !lit_[y * columns_ + x]) continue;
                const double dx = std::max({x - cx, 0.0, cx - (x + 1)});
                const double dy = std::max({y - cy, 0.0, cy - (y + 1)});
                best = std::min(best, std::sqrt(dx * dx + dy * dy));
            }
        }
        return best;
    }

private:
    int columns_ = 0;
    std::vector<bool> lit_;  // 7 rows of columns_ cells
};

// How letters are painted: a vertical gradient fill, a dark outline, a coloured glow.
struct TextStyle {
    Rgba top, middle, bottom;  // fill colours at the top, middle and bottom of a letter
    Rgba outline;              // outline colour
    double outlineWidth;       // in cells
    Rgba glow;                 // glow colour; its alpha scales the glow's opacity
    double glowWidth;          // in cells; 0 for none
};

// Paints text onto picture (over a transparent background) with the glyph cell size
// `cell` pixels, its top-left corner at (x0, y0) in pixels; wrapX repeats it sideways.
void paintText(Picture& picture, const TextShape& shape, const TextStyle& style, double x0,
               double y0, double cell, bool wrapX) {
    const int samples = 3;  // per axis, for smooth edges
    const int reach = static_cast<int>(std::ceil(style.glowWidth + style.outlineWidth)) + 1;
    const double repeatCells = shape.columns();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            double fill = 0, outline = 0, glow = 0;
            double cyMean = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    double cx = (x + (sx + 0.5) / samples - x0) / cell;
                    const double cy = (y + (sy + 0.5) / samples - y0) / cell;
                    if (wrapX) cx = std::fmod(std::fmod(cx, repeatCells) + repeatCells, repeatCells);
                    const double d = shape.distance(cx, cy, reach);
                    fill += d <= 0 ? 1 : 0;
                    outline += d <= style.outlineWidth ? 1 : 0;
                    if (style.glowWidth > 0) glow += std::exp(-3.0 * d / style.glowWidth);
                    cyMean += cy;
                }
            }
            const double n = samples * samples;
            fill /= n;
            outline /= n;
            glow /= n;
            cyMean /= n;
            const double f = clamp01(cyMean / 7.0);
            const Rgba body = f < 0.5 ? mixColor(style.top, style.middle, f * 2)
                                      : mixColor(style.middle, style.bottom, (f - 0.5) * 2);
            // Glow under outline under fill.
            Rgba c = style.glow;
            double a = clamp01(glow * style.glow.a);
            c = mixColor(c, style.outline, outline);
            a = a + (1 - a) * outline;
            c = mixColor(c, body, fill);
            c.a = clamp01(a);
            picture.at(x, y) = c;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The pictures.

Picture makeSky() {
    Picture p(256, 256);
    Random random(11);
    const Rgba top{0.02, 0.01, 0.08, 1}, mid{0.20, 0.05, 0.35, 1}, low{0.95, 0.35, 0.30, 1};
    for (int y = 0; y < p.height; ++y) {
        const double f = y / 255.0;
        const Rgba base = f < 0.6 ? mixColor(top, mid, f / 0.6) : mixColor(mid, low, (f - 0.6) / 0.4);
        for (int x = 0; x < p.width; ++x) {
            const double dither = (random.unit() - 0.5) / 255.0;
            p.at(x, y) = Rgba{base.r + dither, base.g + dither, base.b + dither, 1};
        }
    }
    return p;
}

Picture makeSunset() {
    Picture p(512, 256);
    const double horizon = 0.62 * p.height;
    TilingNoise ridge(16, 23);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double u = x / static_cast<double>(p.width);
            Rgba c;
            if (y < horizon) {
                const double f = y / horizon;
                c = mixColor(Rgba{0.05, 0.02, 0.15, 1}, Rgba{0.55, 0.10, 0.45, 1}, f);
                c = mixColor(c, Rgba{1.0, 0.55, 0.25, 1}, smoothstep(0.6, 1.0, f));
                // The sun: a disc with horizontal gaps in its lower half.
                const double dx = x - p.width * 0.5, dy = y - horizon * 0.78;
                const double r = std::sqrt(dx * dx + dy * dy);
                const double radius = 62;
                if (r < radius) {
                    const double sunF = clamp01((y - (horizon * 0.78 - radius)) / (2 * radius));
                    Rgba sun = mixColor(Rgba{1.0, 0.95, 0.4, 1}, Rgba{1.0, 0.25, 0.45, 1}, sunF);
                    const double band = std::fmod(y, 10.0);
                    const double gapWidth = 7.0 * smoothstep(0.45, 1.0, sunF);
                    const bool gap = sunF > 0.45 && band < gapWidth;
                    const double edge = clamp01(radius - r);
                    if (!gap) c = mixColor(c, sun, edge);
                }
                // Glow around the sun.
                c.r += 0.35 * std::exp(-r / 60.0);
                c.g += 0.12 * std::exp(-r / 60.0);
                // Mountains: two ridges of noise in front of the sky.
                const double far = horizon - 18 - 40 * ridge.at(u * 16, 3.0);
                const double near = horizon - 4 - 26 * ridge.at(u * 16 + 5.5, 9.0) * ridge.at(u * 8, 1.0);
                if (y > far) c = mixColor(c, Rgba{0.12, 0.03, 0.22, 1}, clamp01(y - far));
                if (y > near) c = mixColor(c, Rgba{0.05, 0.01, 0.10, 1}, clamp01(y - near));
            } else {
                // The floor: a perspective grid in magenta on near-black.
                const double depth = (y - horizon + 1) / (p.height - horizon);  // 0 far .. 1 near
                const double z = 1.0 / depth;
                const double gx = (u - 0.5) * z * 14.0;
                const double gz = z * 3.0;
                const double lineX = std::fabs(gx - std::round(gx));
                const double lineZ = std::fabs(gz - std::round(gz));
                const double w = 0.06 * z;
                const double line = std::max(1 - smoothstep(0, w, lineX), 1 - smoothstep(0, w * 1.5, lineZ));
                c = mixColor(Rgba{0.04, 0.0, 0.08, 1}, Rgba{1.0, 0.2, 0.8, 1}, line * clamp01(depth * 1.6));
                c.r += 0.25 * (1 - depth) * (1 - depth);
                c.b += 0.15 * (1 - depth);
            }
            c.a = 1;
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture makePlasma() {
    Picture p(256, 256);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double u = 2 * kPi * x / p.width, v = 2 * kPi * y / p.height;
            // Whole-number frequencies only, so the picture tiles.
            const double s = std::sin(u * 2 + 0.5) + std::sin(v * 3 + 1.3) +
                             std::sin(u * 3 + v * 2) + std::sin(std::sin(u) * 2 + std::cos(v * 2) * 2) * 1.2;
            const double k = s * 0.9;
            Rgba c{0.5 + 0.5 * std::sin(k * kPi), 0.5 + 0.5 * std::sin(k * kPi + 2.1),
                   0.5 + 0.5 * std::sin(k * kPi + 4.2), 1};
            c.r = 0.15 + 0.85 * c.r * c.r;
            c.g = 0.05 + 0.75 * c.g * c.g;
            c.b = 0.2 + 0.8 * c.b;
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture makeTunnel() {
    Picture p(256, 256);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            double sum = 0;
            Rgba c{0, 0, 0, 1};
            for (int s = 0; s < 4; ++s) {
                const double dx = x + 0.25 + 0.5 * (s & 1) - 128, dy = y + 0.25 + 0.5 * (s >> 1) - 128;
                const double r = std::sqrt(dx * dx + dy * dy) / 128.0;
                const double a = std::atan2(dy, dx) / (2 * kPi) + 0.5;
                const double depth = 0.35 / std::max(r, 0.02);
                const int check = (static_cast<int>(std::floor(depth * 4)) + static_cast<int>(std::floor(a * 16))) & 1;
                const double shade = clamp01(r * 1.4) * clamp01(1.6 - r);
                const Rgba tile = check ? Rgba{0.1, 0.85, 1.0, 1} : Rgba{0.35, 0.05, 0.6, 1};
                c.r += tile.r * shade;
                c.g += tile.g * shade;
                c.b += tile.b * shade;
                sum += 1;
            }
            c.r /= sum;
            c.g /= sum;
            c.b /= sum;
            p.at(x, y) = c;
        }
    }
    return p;
}

Picture makeGrid() {
    Picture p(256, 256);
    const double spacing = 32.0;  // 8 cells across: the picture tiles
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = std::fabs(std::fmod(x + 0.5, spacing) - spacing / 2);
            const double dy = std::fabs(std::fmod(y + 0.5, spacing) - spacing / 2);
            const double ex = spacing / 2 - dx, ey = spacing / 2 - dy;  // distance to a line
            const double line = std::exp(-ex * ex / 1.5) + std::exp(-ey * ey / 1.5);
            const double glow = 0.35 * (std::exp(-ex / 5.0) + std::exp(-ey / 5.0));
            const double cross = std::exp(-(ex * ex + ey * ey) / 8.0);
            p.at(x, y) = Rgba{clamp01(0.9 * line + 0.6 * glow + cross), clamp01(0.2 * line + 0.1 * glow + cross),
                              clamp01(0.8 * line + 0.9 * glow + cross), 1};
        }
    }
    return p;
}

Picture makeStars() {
    Picture p(256, 256);
    for (Rgba& c : p.pixels) c = Rgba{0, 0, 0, 1};
    Random random(5);
    for (int i = 0; i < 260; ++i) {
        const double sx = random.unit() * p.width, sy = random.unit() * p.height;
        const double bright = std::pow(random.unit(), 3.0) * 0.9 + 0.1;
        const double size = 0.5 + 1.4 * bright;
        const double tint = random.unit();
        const Rgba col{0.8 + 0.2 * tint, 0.85, 1.0 - 0.25 * tint, 1};
        const int reach = 5;
        for (int oy = -reach; oy <= reach; ++oy) {
            for (int ox = -reach; ox <= reach; ++ox) {
                const int x = static_cast<int>(std::floor(sx)) + ox, y = static_cast<int>(std::floor(sy)) + oy;
                const double dx = x + 0.5 - sx, dy = y + 0.5 - sy;
                const double v = bright * std::exp(-(dx * dx + dy * dy) / (size * size));
                Rgba& c = p.at((x + p.width) % p.width, (y + p.height) % p.height);  // wraps: tiles
                c.r = clamp01(c.r + v * col.r);
                c.g = clamp01(c.g + v * col.g);
                c.b = clamp01(c.b + v * col.b);
            }
        }
    }
    return p;
}

Picture makeFlare() {
    Picture p(256, 256);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x + 0.5 - 128) / 128.0, dy = (y + 0.5 - 128) / 128.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx);
            const double core = std::exp(-r * 14.0);
            const double halo = 0.45 * std::exp(-r * 4.0);
            const double rays = 0.5 * std::pow(std::fabs(std::cos(a * 3.0)), 60.0) * std::exp(-r * 3.0) +
                                0.3 * std::pow(std::fabs(std::cos(a * 3.0 + kPi / 6)), 120.0) * std::exp(-r * 5.0);
            const double ring = 0.18 * std::exp(-std::pow((r - 0.62) / 0.03, 2.0));
            const double fade = 1 - smoothstep(0.8, 1.0, r);  // black at the border
            const double v = (core + halo + rays) * fade;
            p.at(x, y) = Rgba{clamp01(v + ring * 0.6), clamp01(v * 0.85 + ring * 0.3),
                              clamp01(v * 0.7 + ring), 1};
        }
    }
    return p;
}

Picture makeRing() {
    Picture p(256, 256);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x + 0.5 - 128) / 128.0, dy = (y + 0.5 - 128) / 128.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double band = std::exp(-std::pow((r - 0.7) / 0.05, 2.0));
            const double soft = 0.4 * std::exp(-std::pow((r - 0.7) / 0.16, 2.0));
            const double v = (band + soft) * (1 - smoothstep(0.92, 1.0, r));
            p.at(x, y) = Rgba{clamp01(v * 0.3 + band * 0.4), clamp01(v * 0.9), clamp01(v), 1};
        }
    }
    return p;
}

Picture makeNoise() {
    Picture p(256, 256);
    TilingNoise coarse(8, 3), medium(32, 4), fine(128, 7);
    Random grain(9);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double u = x / 256.0, v = y / 256.0;
            double n = 0.5 * coarse.at(u * 8, v * 8) + 0.3 * medium.at(u * 32, v * 32) +
                       0.2 * fine.at(u * 128, v * 128);
            n = clamp01(n + (grain.unit() - 0.5) * 0.15);
            p.at(x, y) = Rgba{n, n, n, 1};
        }
    }
    return p;
}

Picture makeCircleMask() {
    Picture p(256, 256);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x + 0.5 - 128) / 128.0, dy = (y + 0.5 - 128) / 128.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double v = 1 - smoothstep(0.55, 0.95, r);
            p.at(x, y) = Rgba{v, v, v, 1};
        }
    }
    return p;
}

Picture makePanel() {
    Picture p(256, 256);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double u = (x + 0.5) / 256.0, v = (y + 0.5) / 256.0;
            Rgba c = mixColor(Rgba{0.75, 0.95, 1.0, 1}, Rgba{1.0, 0.7, 0.9, 1}, u);
            const double centre = 1 - std::fabs(v - 0.5) * 2;  // 1 at the middle line
            c = mixColor(c, Rgba{1, 1, 1, 1}, 0.5 * std::pow(centre, 6.0));
            const double scan = (y % 4 < 2) ? 1.0 : 0.88;
            c.r *= scan;
            c.g *= scan;
            c.b *= scan;
            const double edge = smoothstep(0.0, 0.08, u) * smoothstep(0.0, 0.08, 1 - u) *
                                smoothstep(0.0, 0.06, v) * smoothstep(0.0, 0.06, 1 - v);
            c.a = 0.55 * edge;
            p.at(x, y) = c;
        }
    }
    return p;
}

const TextStyle kChrome{Rgba{0.85, 1.0, 1.0, 1}, Rgba{0.15, 0.25, 0.65, 1}, Rgba{1.0, 0.55, 0.85, 1},
                        Rgba{0.03, 0.0, 0.08, 1}, 0.45, Rgba{1.0, 0.2, 0.7, 0.9}, 2.5};
const TextStyle kScrollerStyle{Rgba{1.0, 1.0, 0.7, 1}, Rgba{1.0, 0.8, 0.3, 1}, Rgba{1.0, 0.35, 0.2, 1},
                               Rgba{0.0, 0.0, 0.0, 1}, 0.35, Rgba{0.0, 0.0, 0.0, 0.6}, 1.0};

// Text centred on a picture of the given size, glyph cells of `cell` pixels.
Picture makePlate(const std::string& text, int width, int height, double cell, const TextStyle& style) {
    Picture p(width, height);
    const TextShape shape(text);
    const double textWidth = (shape.columns() - 1) * cell;  // without the last gap
    paintText(p, shape, style, (width - textWidth) / 2, (height - 7 * cell) / 2, cell, false);
    return p;
}

// One line of text repeated sideways: the picture tiles along x.
Picture makeScroller(const std::string& text) {
    const TextShape shape(text);
    const double cell = 4.0;
    Picture p(static_cast<int>(shape.columns() * cell), 32);
    paintText(p, shape, kScrollerStyle, 0, (32 - 7 * cell) / 2, cell, true);
    return p;
}

// The particle swarm's picture: every pixel that is not pure black becomes a particle, so
// the letters are painted on black with no glow, about 2,500 pixels in all.
Picture makeSwarmPicture() {
    Picture p(176, 40);
    const TextShape shape("VANTAR");
    const double cell = 4.5;
    const double textWidth = (shape.columns() - 1) * cell;
    const double x0 = (p.width - textWidth) / 2, y0 = (p.height - 7 * cell) / 2;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double d = shape.distance((x + 0.5 - x0) / cell, (y + 0.5 - y0) / cell, 2);
            const double f = clamp01(y / static_cast<double>(p.height));
            p.at(x, y) = d <= 0 ? mixColor(Rgba{1.0, 0.9, 0.5, 1}, Rgba{1.0, 0.3, 0.7, 1}, f)
                                : Rgba{0, 0, 0, 1};
        }
    }
    return p;
}

// A soft round spark for point sprites: pale blue in the middle, black at the rim, so that
// many of them added up stay blue rather than burn out white.
Picture makeSpark() {
    Picture p(32, 32);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x + 0.5 - 16) / 16.0, dy = (y + 0.5 - 16) / 16.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double v = std::exp(-r * r * 6.0) * (1 - smoothstep(0.8, 1.0, r));
            p.at(x, y) = Rgba{clamp01(v * 0.45), clamp01(v * 0.65), clamp01(v * 1.0), 1};
        }
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        Output::error("usage: make_textures <output folder>");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = true;
    auto tga = [&](const char* name, Picture picture) {
        if (!writeTga(folder + name, picture)) {
            ok = false;
            return;
        }
        Output::trace("wrote %s%s (%ix%i)\n", folder.c_str(), name, picture.width, picture.height);
    };

    tga("sky.tga", makeSky());
    Picture sunset = makeSunset();
    if (writeJpeg(folder + "sunset.jpg", sunset, 88)) {
        Output::trace("wrote %ssunset.jpg (%ix%i)\n", folder.c_str(), sunset.width, sunset.height);
    } else {
        ok = false;
    }
    tga("plasma.tga", makePlasma());
    tga("tunnel.tga", makeTunnel());
    tga("grid.tga", makeGrid());
    tga("stars.tga", makeStars());
    tga("flare.tga", makeFlare());
    tga("ring.tga", makeRing());
    tga("noise.tga", makeNoise());
    tga("circlemask.tga", makeCircleMask());
    tga("panel.tga", makePanel());
    tga("logo.tga", makePlate("VANTAR", 512, 128, 12.0, kChrome));
    // 24 pixels per character; a quarter of the line is on screen at a time.
    tga("scroller.tga", makeScroller("VANTAR  *  ONE WINDOW, ONE TRACK, ONE SCRIPT  *  "
                                     "LAYERS AND BARS AT 128 BPM  *  "));
    tga("endplate.tga", makePlate("THANKS FOR WATCHING", 512, 64, 4.0, kChrome));
    tga("swarm.tga", makeSwarmPicture());
    tga("spark.tga", makeSpark());
    return ok ? 0 : 1;
}
