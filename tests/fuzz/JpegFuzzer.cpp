// Arbitrary bytes as a .jpg file through the JPEG loader.
#include <cstddef>
#include <cstdint>

#include "framework/Output.h"
#include "render/JpegImageLoader.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/OutputCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InWorkFolder here;
    fuzz::writeFile("fuzz.jpg", data, size);
    OutputCapture quiet;
    JpegImageLoader loader;
    loader.load("fuzz.jpg");
    return 0;
}
