// Writes the LightWave objects (LWOB) of the bundled demo into a folder (normally demo/data):
//
//     build/make_objects demo/data
//
// Everything comes from fixed formulas and a fixed-seed generator, so the files come out
// byte for byte the same on every run. Every polygon is a triangle wound counter-clockwise
// seen from outside (its normal points out), which is what the loader and the lighting want.
//
// What each object is for in the show:
//   sphere.lwo   smooth ball of radius 10 (32 x 16 facets), lit or sphere-mapped
//   torus.lwo    ring of radius 8 with a tube of radius 3
//   knot.lwo     (2, 3) torus knot, a tube of radius 1.6 around a curve about 10 across
//   cube.lwo     cube of side 10 with its own four corners per face, so it lights flat
//   logo.lwo     the word VANTAR as an extruded solid, about 44 wide, 10 high, 3 deep
//   cloud.lwo    2400 points in a flat spiral galaxy, no polygons: a particle source
//   ball.lwo     smooth ball of radius 1.2, for scenes that place and scale many copies
//   hoop.lwo     upright ring of radius 0.5 with a tube of radius 0.05, for nested shells

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Output.h"
#include "scene/LwoWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct P3 {
    double x = 0, y = 0, z = 0;
};
P3 operator-(const P3& a, const P3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator+(const P3& a, const P3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator*(const P3& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
P3 cross(const P3& a, const P3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 unit(const P3& a) {
    const double l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1.0 / l) : a;
}

// Triangles over points, each wound so that its normal points away from a reference point
// inside the solid near it (the "core" of its first corner).
class Solid {
public:
    int add(const P3& p, const P3& core) {
        points_.push_back(p);
        cores_.push_back(core);
        return static_cast<int>(points_.size()) - 1;
    }
    void triangle(int a, int b, int c) {
        const P3 n = cross(points_[b] - points_[a], points_[c] - points_[a]);
        if (dot(n, points_[a] - cores_[a]) < 0) std::swap(b, c);
        triangles_.push_back({a, b, c});
    }
    void quad(int a, int b, int c, int d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    LwoWriter writer() const {
        LwoWriter w;
        for (const P3& p : points_) w.addPoint(float(p.x), float(p.y), float(p.z));
        for (const auto& t : triangles_) w.addPolygon({t[0], t[1], t[2]});
        return w;
    }

private:
    std::vector<P3> points_;
    std::vector<P3> cores_;
    std::vector<std::vector<int>> triangles_;
};

Solid makeSphere(double radius, int segments, int rings) {
    Solid s;
    const P3 centre;
    const int top = s.add({0, radius, 0}, centre);
    std::vector<std::vector<int>> ring(rings - 1);
    for (int r = 1; r < rings; ++r) {
        const double theta = kPi * r / rings;
        for (int k = 0; k < segments; ++k) {
            const double phi = 2 * kPi * k / segments;
            ring[r - 1].push_back(s.add({radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                                         radius * std::sin(theta) * std::sin(phi)},
                                        centre));
        }
    }
    const int bottom = s.add({0, -radius, 0}, centre);
    for (int k = 0; k < segments; ++k) {
        const int k1 = (k + 1) % segments;
        s.triangle(top, ring[0][k], ring[0][k1]);
        for (int r = 0; r + 1 < rings - 1; ++r) s.quad(ring[r][k], ring[r + 1][k], ring[r + 1][k1], ring[r][k1]);
        s.triangle(bottom, ring[rings - 2][k1], ring[rings - 2][k]);
    }
    return s;
}

// A tube of the given radius around a closed curve c(u), u in [0, 1).
Solid makeTube(const std::function<P3(double)>& curve, double radius, int along, int around) {
    Solid s;
    std::vector<std::vector<int>> rings(along);
    for (int i = 0; i < along; ++i) {
        const double u = double(i) / along;
        const P3 c = curve(u);
        const P3 tangent = unit(curve(u + 0.5 / along) - curve(u - 0.5 / along));
        // A frame that turns smoothly along planar-ish curves: the side points towards the axis.
        P3 side = unit(cross(tangent, {0, 0, 1}));
        if (dot(side, side) == 0) side = {1, 0, 0};
        const P3 normal = cross(side, tangent);
        for (int k = 0; k < around; ++k) {
            const double a = 2 * kPi * k / around;
            rings[i].push_back(s.add(c + side * (radius * std::cos(a)) + normal * (radius * std::sin(a)), c));
        }
    }
    for (int i = 0; i < along; ++i) {
        const int i1 = (i + 1) % along;
        for (int k = 0; k < around; ++k) {
            const int k1 = (k + 1) % around;
            s.quad(rings[i][k], rings[i1][k], rings[i1][k1], rings[i][k1]);
        }
    }
    return s;
}

Solid makeTorus() {
    return makeTube([](double u) { return P3{8 * std::cos(2 * kPi * u), 8 * std::sin(2 * kPi * u), 0}; },
                    3.0, 48, 24);
}

Solid makeKnot() {
    auto curve = [](double u) {
        const double a = 2 * kPi * u;
        const double r = 3.0 + 1.6 * std::cos(3 * a);
        return P3{r * std::cos(2 * a) * 1.4, r * std::sin(2 * a) * 1.4, 2.2 * std::sin(3 * a)};
    };
    return makeTube(curve, 1.6, 192, 16);
}

// A box given by its eight corners (bottom face 0-3, top face 4-7, both in the same turning
// sense), each face with its own four points so that it lights flat.
void addBox(Solid& s, const P3 (&c)[8]) {
    P3 centre;
    for (const P3& p : c) centre = centre + p * 0.125;
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces) {
        int v[4];
        for (int k = 0; k < 4; ++k) v[k] = s.add(c[f[k]], centre);
        s.quad(v[0], v[1], v[2], v[3]);
    }
}

Solid makeCube() {
    Solid s;
    const double h = 5;
    const P3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h},
                     {-h, h, -h},  {h, h, -h},  {h, h, h},  {-h, h, h}};
    addBox(s, c);
    return s;
}

// The word VANTAR drawn with straight strokes (letter cells 6 wide, 10 high), each stroke a
// bar 1.6 wide and 3 deep.
Solid makeLogo() {
    struct Stroke {
        double x0, y0, x1, y1;
    };
    const std::vector<std::vector<Stroke>> letters = {
        {{0.4, 10, 3, 0.4}, {5.6, 10, 3, 0.4}},                                       // V
        {{0.4, 0, 3, 9.6}, {5.6, 0, 3, 9.6}, {1.4, 3.4, 4.6, 3.4}},                     // A
        {{0.8, 0, 0.8, 10}, {5.2, 0, 5.2, 10}, {0.8, 10, 5.2, 0}},                      // N
        {{0, 9.2, 6, 9.2}, {3, 0, 3, 9.2}},                                            // T
        {{0.4, 0, 3, 9.6}, {5.6, 0, 3, 9.6}, {1.4, 3.4, 4.6, 3.4}},                     // A
        {{0.8, 0, 0.8, 10}, {0, 9.2, 4.4, 9.2}, {4.0, 9.2, 5.2, 8.0}, {5.2, 8.4, 5.2, 6.0},
         {5.2, 6.4, 4.0, 5.0}, {0, 5.0, 4.4, 5.0}, {2.8, 5.0, 5.6, 0}},                // R
    };
    const double halfWidth = 0.8, halfDepth = 1.5, advance = 7.5;
    const double left = -(letters.size() * advance - 1.5) / 2;
    Solid s;
    for (std::size_t l = 0; l < letters.size(); ++l) {
        const double ox = left + l * advance;
        for (const Stroke& st : letters[l]) {
            const P3 a{ox + st.x0, st.y0 - 5, 0}, b{ox + st.x1, st.y1 - 5, 0};
            const P3 along = unit(b - a);
            const P3 side = P3{-along.y, along.x, 0} * halfWidth;
            const P3 front{0, 0, halfDepth};
            const P3 c[8] = {a - side - front, b - side - front, b + side - front, a + side - front,
                             a - side + front, b - side + front, b + side + front, a + side + front};
            addBox(s, c);
        }
    }
    return s;
}

// A flat spiral galaxy of points with a little thickness; no polygons.
LwoWriter makeCloud() {
    std::uint32_t seed = 20261213u;
    auto random = [&seed]() {  // 0..1, a 32-bit linear congruential generator
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    LwoWriter w;
    const int arms = 3;
    for (int i = 0; i < 2400; ++i) {
        const double r = 1.0 + 14.0 * std::sqrt(random());
        const double arm = 2 * kPi * (i % arms) / arms;
        const double angle = arm + r * 0.35 + (random() - 0.5) * 0.9;
        const double spread = 0.6 + 0.08 * r;
        w.addPoint(float(r * std::cos(angle) + (random() - 0.5) * spread),
                   float((random() - 0.5) * spread * 0.8),
                   float(r * std::sin(angle) + (random() - 0.5) * spread));
    }
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        Output::error("usage: make_objects <output folder>");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = true;
    auto write = [&](const char* name, const LwoWriter& w) {
        if (!w.write(folder + name)) {
            Output::errorf("could not write %s%s", folder.c_str(), name);
            ok = false;
            return;
        }
        Output::trace("wrote %s%s (%i points, %i triangles)\n", folder.c_str(), name, w.pointCount(),
                      w.polygonCount());
    };
    write("sphere.lwo", makeSphere(10, 32, 16).writer());
    write("torus.lwo", makeTorus().writer());
    write("knot.lwo", makeKnot().writer());
    write("cube.lwo", makeCube().writer());
    write("logo.lwo", makeLogo().writer());
    write("cloud.lwo", makeCloud());
    write("ball.lwo", makeSphere(1.2, 32, 16).writer());
    write("hoop.lwo",
          makeTube([](double u) { return P3{0.5 * std::cos(2 * kPi * u), 0.5 * std::sin(2 * kPi * u), 0}; },
                   0.05, 48, 12)
              .writer());
    return ok ? 0 : 1;
}
