// Tones played whole: through the real ALSA library into a file, and on a device that
// takes only a tenth of a second at a time.
#include "platform/speaker.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace kw {
namespace {

using Clock = std::chrono::steady_clock;

// Plays a tone the way the terminal platform does: started, fed while it lasts, finished.
void playWhole(Speaker& speaker, int hz, double ticks) {
  const auto ms = ticksToMs(ticks);
  ASSERT_TRUE(speaker.play(hz, static_cast<int>(ms)));
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    speaker.feed();
    std::this_thread::sleep_for(std::chrono::milliseconds(Speaker::kFeedPeriodMs));
  }
  speaker.finish();
}

struct ToneCase {
  int hz;
  double ticks;
};

class RealSoundDevice : public ::testing::TestWithParam<ToneCase> {
protected:
  void SetUp() override {
    void* probe = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!probe) GTEST_SKIP() << "libasound.so.2 (Debian package libasound2) is not installed";
    dlclose(probe);
    dir_ = std::filesystem::temp_directory_path() / ("kwsound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    capture_ = dir_ / "tone.raw";
    config_ = dir_ / "asound.conf";
    // The default device writes every sample it is given to a file.
    std::ofstream(config_) << "pcm.!default { type file slave.pcm \"silence\" file \""
                           << capture_.string()
                           << "\" format \"raw\" }\npcm.silence { type null }\n";
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_, capture_, config_;
  void* handle_ = nullptr;
};

TEST_P(RealSoundDevice, CapturedSamplesHaveTheToneFrequencyAndLength) {
  const ToneCase c = GetParam();
  setenv("ALSA_CONFIG_PATH", config_.c_str(), 1);
  {
    Speaker speaker(SoundLibrary::load(handle_), "default");
    playWhole(speaker, c.hz, c.ticks);
  } // closing the device ends the file
  unsetenv("ALSA_CONFIG_PATH");
  std::ifstream in(capture_, std::ios::binary);
  const std::string samples((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const double seconds = c.ticks / 18.2;
  const double measuredSeconds = static_cast<double>(samples.size()) / Speaker::kRate;
  EXPECT_NEAR(measuredSeconds, seconds, seconds * 0.05);
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) changes += samples[i] != samples[i - 1];
  const double measuredHz = (changes + 1) / 2.0 / measuredSeconds;
  EXPECT_NEAR(measuredHz, c.hz, c.hz * 0.05);
}

// The error tone, a descriptions page's tones, a long alarm-like tone.
INSTANTIATE_TEST_SUITE_P(Tones, RealSoundDevice,
                         ::testing::Values(ToneCase{185, 3}, ToneCase{1000, 9.1},
                                           ToneCase{440, 18.2}));

// A device that holds a tenth of a second and plays it out in real time, as a sound card
// opened without blocking does.
struct SlowDevice {
  static inline long capacity = Speaker::kRate / 10;
  static inline long queued = 0;
  static inline long total = 0;
  static inline Clock::time_point last;
  static void drain() {
    const auto now = Clock::now();
    const long played =
        static_cast<long>(std::chrono::duration<double>(now - last).count() * Speaker::kRate);
    if (played > 0) {
      queued = std::max(0L, queued - played);
      last = now;
    }
  }
  static SoundLibrary library() {
    SoundLibrary lib;
    lib.pcmOpen = [](void** pcm, const char*, int, int) {
      static int device;
      *pcm = &device;
      queued = total = 0;
      last = Clock::now();
      return 0;
    };
    lib.pcmSetParams = [](void*, int, int, unsigned, unsigned, int, unsigned) { return 0; };
    lib.pcmWritei = [](void*, const void*, unsigned long frames) -> long {
      drain();
      const long n = std::min(static_cast<long>(frames), capacity - queued);
      if (n <= 0) return -EAGAIN;
      queued += n;
      total += n;
      return n;
    };
    lib.pcmPrepare = [](void*) { return 0; };
    lib.pcmDrain = [](void*) { return 0; };
    lib.pcmClose = [](void*) { return 0; };
    return lib;
  }
};

TEST(Speaker, ToneLongerThanTheDeviceBufferIsWrittenWhole) {
  Speaker speaker(SlowDevice::library(), "default");
  playWhole(speaker, 185, 3); // 164 ms: more than the device holds at once
  EXPECT_EQ(SlowDevice::total, static_cast<long>(Speaker::kRate) * ticksToMs(3) / 1000);
}

TEST(Speaker, NoSoundLibraryMeansSilence) {
  Speaker speaker(SoundLibrary{}, "default");
  EXPECT_FALSE(speaker.play(440, 100));
  EXPECT_FALSE(speaker.feed());
}

} // namespace
} // namespace kw
