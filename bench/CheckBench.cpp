// `vantar check` on the bundled show: the script, every image it names and the music, all
// decoded. The show folder is demo/ of the source tree.

#include <benchmark/benchmark.h>

#include <string>

#include "app/ScriptChecker.h"
#include "app/ShowChecker.h"

#ifndef VANTAR_SOURCE_DIR
#define VANTAR_SOURCE_DIR "."
#endif

namespace {

void BM_CheckBundledShow(benchmark::State& state) {
    const std::string folder = std::string(VANTAR_SOURCE_DIR) + "/demo";
    for (auto _ : state) {
        ShowChecker checker(folder);
        checker.run();
        if (checker.diagnostics().errorCount() != 0) state.SkipWithError("the show has errors");
        benchmark::DoNotOptimize(checker.diagnostics().entries().data());
    }
}
BENCHMARK(BM_CheckBundledShow)->Unit(benchmark::kMillisecond);

}  // namespace
