// Its own program: OpenAL reads its configuration once per process. The real device path (not
// loopback) through OpenAL Soft's wave-file writer: what is played ends up in the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/Audio.hpp"

namespace zolva {
namespace {

TEST(AudioDevice, PlaysThroughTheDefaultDevice) {
    const auto dir = std::filesystem::temp_directory_path() / ("zolva-al-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto wav = dir / "out.wav", conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav.string() << "\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);

    ClipPtr tone = LoadClipFile(std::string(ZOLVA_TEST_MEDIA_DIR) + "/blip.wav");  // 0.1 s
    ASSERT_TRUE(tone);
    {
        auto audio = MakeAudio();
        ASSERT_TRUE(audio->Audible());
        auto sfx = audio->CreateSource();
        sfx->SetClip(tone);
        sfx->Play();
        EXPECT_TRUE(sfx->IsPlaying());
        // The wave writer plays in real time.
        for (int i = 0; i < 100 && sfx->IsPlaying(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(sfx->IsPlaying());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ClipPtr out = LoadClipFile(wav.string());
    ASSERT_TRUE(out);
    double peak = 0;
    for (auto s : out->samples) peak = std::max(peak, std::abs(s / 32768.0));
    EXPECT_GT(out->Length(), 0.1);
    EXPECT_GT(peak, 0.2);  // the blip is at 0.5, panned to the middle
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zolva
