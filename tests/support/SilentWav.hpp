/*
 * Writes 16-bit samples behind a 44-byte RIFF header; the silent variant passes zeros through the
 * same writer.
 */
#pragma once
// Clips written as WAV files (PCM, mono, 8 kHz, 16 bits), for tests that need sounds.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace zolva::test {

inline void WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    // Values go out in memory order, which gives WAV's little-endian fields on a little-endian
    // host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: one sample gives 36 + 2 = 38.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

inline void WriteSilentWav(const std::filesystem::path& path, std::uint32_t samples) {
    WriteWav(path, std::vector<std::int16_t>(samples, 0));
}

}  // namespace zolva::test
