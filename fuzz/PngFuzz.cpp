// The image decoder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/Content.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with its length, so zero bytes in the input reach the decoder.
    zolva::DecodePng(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
