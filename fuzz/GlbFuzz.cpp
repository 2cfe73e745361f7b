// The glTF binary mesh decoder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/sys/Log.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zolva::SetLogEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // The string is built with its length, so zero bytes reach the decoder too. Its result and
    // error are ignored, as refusing an input is normal.
    zolva::DecodeGlb(std::string(reinterpret_cast<const char*>(data), size), "mesh/fuzz", &error);
    return 0;
}
