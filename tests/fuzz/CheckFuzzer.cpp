// Feeds arbitrary bytes to the checks of `vantar check` that read show content: as a script,
// as a scene file and as a LightWave object. They open no file: only their own reading runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/LwobCheck.h"
#include "app/SceneChecker.h"
#include "app/ScriptChecker.h"
#include "app/ShowChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<EffectTypeInfo> types = ShowChecker::effectTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Diagnostics diagnostics;
    ScriptChecker script(types, diagnostics);
    script.check(text, "iDemo.txt", "iDemo");
    SceneChecker scene(diagnostics);
    scene.check(text, "scene.txt");
    lwobProblems(data, size);
    for (const auto& entry : diagnostics.sorted()) Diagnostics::format(entry);
    return 0;
}
