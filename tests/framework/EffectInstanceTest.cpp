/*
 * Checks how an EffectInstance tree renders one frame. Children render before their parent, in the
 * order they were added. A child's window is tested against the parent's local time, with both
 * ends included. An effect shared by several instances sees each instance's own times in turn, and
 * a frame must not touch the heap. The fixture owns every node it makes, and each RecordingEffect
 * appends to the shared renderLog(), which the tests read back in call order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/Effect.h"
#include "framework/EffectInstance.h"
#include "support/AllocationCounter.h"
#include "tests/framework/RecordingEffect.h"

namespace {

class EffectInstanceTest : public ::testing::Test {
protected:
    // The render log outlives each test, so it is emptied before every test to keep earlier
    // renders out of the comparisons.
    void SetUp() override { renderLog().clear(); }
    // nodes_ keeps every instance alive for the whole test, because addChild receives raw pointers
    // that must stay valid while rendering.
    EffectInstance* node(Effect* effect, float start, float end) {
        nodes_.push_back(std::make_unique<EffectInstance>(effect, "n", start, end));
        return nodes_.back().get();
    }
    std::vector<std::unique_ptr<EffectInstance>> nodes_;
};

TEST_F(EffectInstanceTest, ChildWindowIsInTheParentsLocalTimeWithBothEndsInclusive) {
    RecordingEffect parentEffect, childEffect;
    EffectInstance* root = node(&parentEffect, 0, 1000);
    EffectInstance* parent = node(&parentEffect, 10, 20);
    EffectInstance* child = node(&childEffect, 2, 5);
    root->addChild(parent);
    parent->addChild(child);

    const struct {
        float t;
        bool childRenders;
        float childLocal;
    } frames[] = {
        {11.99f, false, 0}, {12.0f, true, 0.0f}, {13.5f, true, 1.5f},
        {15.0f, true, 3.0f}, {15.01f, false, 0}, {9.0f, false, 0},
    };
    // The parent's local time is t - 10 and the child's window 2..5 is measured in it, so the
    // child renders for t in 12..15. At 13.5 the parent is at 3.5 and the child at 1.5, while
    // 11.99 and 15.01 fall just outside.
    for (const auto& f : frames) {
        SCOPED_TRACE(f.t);
        renderLog().clear();
        root->render(f.t);
        std::vector<RenderCall> expected;
        if (f.childRenders) expected.push_back({&childEffect, 2, 5, f.childLocal});
        if (f.t >= 10 && f.t <= 20) expected.push_back({&parentEffect, 10, 20, f.t - 10});
        // The root's window 0..1000 holds every frame time here, so it renders on each frame,
        // last.
        expected.push_back({&parentEffect, 0, 1000, f.t});
        ASSERT_EQ(renderLog().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(renderLog()[i].effect, expected[i].effect) << i;
            EXPECT_EQ(renderLog()[i].startTime, expected[i].startTime) << i;
            EXPECT_EQ(renderLog()[i].endTime, expected[i].endTime) << i;
            EXPECT_NEAR(renderLog()[i].localTime, expected[i].localTime, 1e-4f) << i;
        }
    }
}

TEST_F(EffectInstanceTest, ChildrenRenderInAddOrderBeforeTheParent) {
    RecordingEffect a, b, c, own;
    EffectInstance* root = node(&own, 100, 50);  // the root renders whatever its window says
    EffectInstance* first = node(&a, 0, 10);
    EffectInstance* second = node(&b, 0, 10);
    EffectInstance* late = node(&c, 5, 10);
    root->addChild(first);
    root->addChild(late);
    root->addChild(second);
    root->addChild(first);  // the same instance twice renders twice

    // The root's local time is 101 - 100 = 1. That lies inside 0..10 but not inside late's 5..10,
    // so late is skipped while first renders at both of its positions.
    root->render(101);
    ASSERT_EQ(renderLog().size(), 4u);
    EXPECT_EQ(renderLog()[0].effect, &a);
    EXPECT_EQ(renderLog()[1].effect, &b);
    EXPECT_EQ(renderLog()[2].effect, &a);
    EXPECT_EQ(renderLog()[3].effect, &own);
    EXPECT_EQ(renderLog()[3].localTime, 1.0f);
}

TEST_F(EffectInstanceTest, SharedEffectSeesEachInstancesTimes) {
    RecordingEffect shared, own, otherOwn;
    EffectInstance* root = node(&own, 0, 100);
    EffectInstance* early = node(&shared, 0, 10);
    EffectInstance* late = node(&shared, 4, 8);
    EffectInstance* group = node(&otherOwn, 1, 50);
    root->addChild(early);
    root->addChild(late);
    root->addChild(group);
    group->addChild(early);  // one instance under two parents

    // Traced: the root's local time is 6. early renders at 6, late at 6 - 4 = 2, group at 6 - 1 =
    // 5, and early under group at 5 - 0 = 5, with each child rendering before its parent.
    root->render(6);
    ASSERT_EQ(renderLog().size(), 5u);
    const RenderCall expected[] = {
        {&shared, 0, 10, 6}, {&shared, 4, 8, 2}, {&shared, 0, 10, 5},
        {&otherOwn, 1, 50, 5}, {&own, 0, 100, 6},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(renderLog()[i].effect, expected[i].effect) << i;
        EXPECT_EQ(renderLog()[i].startTime, expected[i].startTime) << i;
        EXPECT_EQ(renderLog()[i].endTime, expected[i].endTime) << i;
        EXPECT_EQ(renderLog()[i].localTime, expected[i].localTime) << i;
    }
    EXPECT_EQ(shared.localTime, 5.0f);  // the last instance to render it wins
}

// An effect whose render does nothing that could allocate.
class CountingEffect : public Effect {
public:
    int renders = 0;
    void render() override { ++renders; }
};

TEST_F(EffectInstanceTest, RenderingAFrameDoesNotAllocate) {
    CountingEffect effect;
    EffectInstance* root = node(&effect, 0, 100);
    EffectInstance* parent = root;
    // Each pass hangs one more node under root and one under the previous chain node. That gives 1
    // + 64 + 64 = 129 renders per frame, all inside 0..100 at times 1..10.
    for (int i = 0; i < 64; ++i) {
        EffectInstance* child = node(&effect, 0, 100);
        root->addChild(child);
        parent->addChild(node(&effect, 0, 100));
        parent = child;
    }
    // The counter starts only after the tree is built, so allocations from building the vectors
    // and children are not counted, only those made while rendering.
    CountAllocations allocations;
    for (int frame = 0; frame < 10; ++frame) root->render(1.0f + frame);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(effect.renders, 10 * (1 + 64 + 64));
}

}  // namespace
