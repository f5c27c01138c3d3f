// Arbitrary bytes through the TGA reader in memory, and as a .tga file through the image
// loader registry and the texture manager (colour and alpha).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/Output.h"
#include "render/Load_TGA.h"
#include "render/Texture.h"
#include "render/TextureManager.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OutputCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OutputCapture quiet;
    Load_TGA_FromMemory(data, size);
    fuzz::InWorkFolder here;
    fuzz::writeFile("fuzz.tga", data, size);
    TextureManager manager;
    std::unique_ptr<Texture> texture = manager.loadTexture("fuzz.tga", false);
    manager.addAlpha(texture.get(), "fuzz.tga");
    return 0;
}
