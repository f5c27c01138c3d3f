// Feeds arbitrary bytes to the script reader as iDemo.txt, with every effect type
// registered, then renders the tree it built at a few times (no render device: only the
// tree walk and the effects' own logic run).
#include <cstddef>
#include <cstdint>

#include "app/EffectPrototypes.h"
#include "framework/EffectInstance.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OutputCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InWorkFolder here;
    fuzz::writeFile("iDemo.txt", data, size);
    OutputCapture quiet;
    EffectRegistry registry;
    registerEffectPrototypes(registry);
    if (EffectInstance* root = registry.loadScript("iDemo.txt")) {
        for (float t : {0.0f, 1.5f, 1000.0f}) root->render(t);
    }
    return 0;
}
