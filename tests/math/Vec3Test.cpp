// The vector helpers: component access, the operand order of subtract and cross, in-place
// arithmetic and normalisation, for Vec3 and Vec2.

#include <gtest/gtest.h>

#include <cmath>

#include "math/Vec2.h"
#include "math/Vec3.h"

namespace {

void expectVec(const Vec3& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

// The cases check that index 0 gives x, index 1 gives y, and every other index gives z. That
// includes 2, 3, negative numbers and 1000.
TEST(Vec3Test, ComponentByIndexGivesZForEveryIndexPastOne) {
    const Vec3 v(1, 2, 3);
    const struct {
        int index;
        float value;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {-1, 3}, {1000, 3}};
    for (const auto& c : cases) EXPECT_EQ(v[c.index], c.value) << c.index;
}

TEST(Vec3Test, SubtractAndCrossTakeThisAsTheLeftOperand) {
    const Vec3 a(1, 2, 3), b(4, 6, 9);
    Vec3 r(7, 7, 7);
    // subtract writes this minus the argument into r and overwrites r's starting 7s: (1-4, 2-6,
    // 3-9) = (-3, -4, -6).
    a.subtract(b, r);
    expectVec(r, -3, -4, -6);
    a.cross(b, r);  // (2*9 - 3*6, 3*4 - 1*9, 1*6 - 2*4)
    expectVec(r, 0, 3, -2);
    // Unit x crossed with unit y must give +z, so the receiver is the left operand of a
    // right-handed cross product.
    Vec3(1, 0, 0).cross(Vec3(0, 1, 0), r);
    expectVec(r, 0, 0, 1);
    expectVec(a, 1, 2, 3);  // operands untouched
}

TEST(Vec3Test, InPlaceArithmeticSetAndClear) {
    Vec3 v;
    expectVec(v, 0, 0, 0);
    v.set(1, -2, 0.5f);
    v.add(Vec3(1, 1, 1));
    expectVec(v, 2, -1, 1.5f);
    v.multiply(-2);
    expectVec(v, -4, 2, -3);
    // copy holds its own values, so clearing v afterwards leaves it at (-4, 2, -3).
    Vec3 copy = v;
    v.clear();
    expectVec(v, 0, 0, 0);
    expectVec(copy, -4, 2, -3);
}

TEST(Vec3Test, NormaliseScalesToUnitLengthWithoutAZeroTest) {
    Vec3 v(3, 0, -4);
    v.normalize();
    // (3, 0, -4) has length 5, so each component is divided by 5.
    expectVec(v, 0.6f, 0, -0.8f);
    Vec3 zero;
    zero.normalize();  // no guard: the result is not finite, and nothing crashes
    EXPECT_FALSE(std::isfinite(zero.x));
}

TEST(Vec2Test, SetClearAndNormalise) {
    Vec2 t;
    t.set(-6, 8);
    // (-6, 8) has length 10, so normalising gives (-0.6, 0.8) and keeps the signs.
    t.normalize();
    EXPECT_FLOAT_EQ(t.u, -0.6f);
    EXPECT_FLOAT_EQ(t.v, 0.8f);
    t.clear();
    EXPECT_EQ(t.u, 0.0f);
    EXPECT_EQ(t.v, 0.0f);
}

}  // namespace
