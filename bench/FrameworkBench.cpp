// Time per frame of the effect tree walk alone: 256 instances of an effect that draws
// nothing, as a flat tree, a chain and a binary tree, plus one compiled expression.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/Effect.h"
#include "framework/EffectInstance.h"
#include "framework/Expression.h"

namespace {

class NullEffect : public Effect {
public:
    void render() override { benchmark::DoNotOptimize(localTime); }
};

constexpr int kInstances = 256;

struct Tree {
    NullEffect effect;
    std::vector<std::unique_ptr<EffectInstance>> nodes;
    EffectInstance* make() {
        nodes.push_back(std::make_unique<EffectInstance>(&effect, "n", 0.0f, 1000.0f));
        return nodes.back().get();
    }
};

// shape 0: root with 255 children; 1: a chain 256 deep; 2: a balanced binary tree.
void buildTree(Tree& tree, int shape) {
    EffectInstance* root = tree.make();
    for (int i = 1; i < kInstances; ++i) {
        EffectInstance* node = tree.make();
        EffectInstance* parent = shape == 0   ? root
                                 : shape == 1 ? tree.nodes[i - 1].get()
                                              : tree.nodes[(i - 1) / 2].get();
        parent->addChild(node);
    }
}

void BM_RenderTree(benchmark::State& state) {
    Tree tree;
    buildTree(tree, static_cast<int>(state.range(0)));
    EffectInstance* root = tree.nodes[0].get();
    float t = 0;
    for (auto _ : state) {
        root->render(t);
        t += 0.016f;
        if (t > 900) t = 0;
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_RenderTree)->Arg(0)->Arg(1)->Arg(2)->ArgName("shape");

// Half of the 255 children are outside their window: the test alone is paid for them.
void BM_RenderTreeHalfActive(benchmark::State& state) {
    Tree tree;
    EffectInstance* root = tree.make();
    for (int i = 1; i < kInstances; ++i) {
        EffectInstance* node = tree.make();
        if (i % 2) node->startTime = 2000.0f;
        root->addChild(node);
    }
    for (auto _ : state) root->render(10.0f);
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_RenderTreeHalfActive);

// One evaluation of a typical layer expression per frame, as parsed: the library's
// optimiser is never run (it can hang), so this is the whole per-frame cost. Arg 1 runs
// the library's Optimize() on the same text first, for comparison only.
void BM_ExpressionEval(benchmark::State& state) {
    static const char* const kTexts[] = {
        "(0.5+0.5*sin(t))*if(t<10,t/10,1)",
        "sin(t*2)*cos(t*3)*100+(1+2*3)*t-4/2+abs(t-5)^2",
    };
    const char* text = kTexts[state.range(0)];
    Expression e;
    e.compileQuiet(text);
    if (state.range(1)) {
        FunctionParser library;
        library.Parse(text, "t", false);
        library.Optimize();
        float t = 0;
        for (auto _ : state) {
            const double v[1] = {static_cast<double>(t)};
            benchmark::DoNotOptimize(library.Eval(v));
            t += 0.016f;
        }
        return;
    }
    float t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.eval(t));
        t += 0.016f;
    }
}
BENCHMARK(BM_ExpressionEval)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"text", "optimised"});

}  // namespace
