// One script line through the tokenizer and the number reader, and the same line's parts
// as a parameter of a definition through setParameter.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/EffectPrototypes.h"
#include "framework/Effect.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "framework/ScriptTokenizer.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OutputCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    OutputCapture quiet;

    ScriptTokenizer tokens(line);
    while (std::optional<std::string> token = tokens.nextToken()) {
        ScriptTokenizer::decimalPrefix(token->c_str());
    }
    ScriptTokenizer::decimalPrefix(line.c_str());

    // "name : value" as the definition block reads it; the value is also tried whole.
    EffectRegistry registry;
    registerEffectPrototypes(registry);
    registry.define("fuzz", "FxGLLayerObject");
    ScriptTokenizer param(line);
    const std::optional<std::string> name = param.nextToken();
    param.nextToken();
    const std::optional<std::string> value = param.restOfLine();
    registry.setParameter(name ? name->c_str() : nullptr, value ? value->c_str() : nullptr);
    registry.setParameter("whole", line.c_str());
    Effect* effect = static_cast<Effect*>(registry.definitions().lookup("fuzz"));
    fuzz::InWorkFolder here;  // init() reads the image files the line may name
    if (effect) effect->init();
    return 0;
}
