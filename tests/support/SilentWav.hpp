#pragma once
// A silent clip written as a WAV file (PCM, mono, 8 kHz, 16 bits), for tests that need sounds.

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace zolva::test {

inline void WriteSilentWav(const std::filesystem::path& path, uint32_t samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
}

}  // namespace zolva::test
