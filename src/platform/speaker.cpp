// Tones through ALSA. The library is loaded on the first tone, so a machine without it
// still runs, silently. The device is opened non-blocking and fed while the tone lasts, so
// every tone plays its whole length and the program never hangs on the sound system.
#include "platform/speaker.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>

namespace kw {
namespace {

// Constants of ALSA's public interface.
constexpr int kStreamPlayback = 0;
constexpr int kOpenNonBlock = 1;
constexpr int kFormatU8 = 1;
constexpr int kAccessRwInterleaved = 3;
constexpr unsigned kLatencyUs = 100000;
constexpr int kFinishGraceMs = 300;

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

// ALSA reports its troubles on stderr, which is the program's screen: keep it quiet.
void quietErrors(const char*, int, const char*, int, const char*, ...) {}

template <typename F> void bind(void* handle, F& f, const char* name) {
  f = reinterpret_cast<F>(dlsym(handle, name));
}

void sleepMs(int ms) {
  const timespec t{0, static_cast<long>(ms) * 1000000L};
  nanosleep(&t, nullptr);
}

} // namespace

SoundLibrary SoundLibrary::load(void*& handle) {
  SoundLibrary lib;
  handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return lib;
  SetErrorHandler setHandler = nullptr;
  bind(handle, setHandler, "snd_lib_error_set_handler");
  if (setHandler) setHandler(quietErrors);
  bind(handle, lib.pcmOpen, "snd_pcm_open");
  bind(handle, lib.pcmSetParams, "snd_pcm_set_params");
  bind(handle, lib.pcmWritei, "snd_pcm_writei");
  bind(handle, lib.pcmPrepare, "snd_pcm_prepare");
  bind(handle, lib.pcmDrain, "snd_pcm_drain");
  bind(handle, lib.pcmClose, "snd_pcm_close");
  return lib;
}

Speaker::Speaker(const SoundLibrary& library, std::string device)
    : lib_(library), libraryGiven_(true), device_(std::move(device)) {}

Speaker::~Speaker() {
  if (pcm_) {
    finish();
    lib_.pcmDrain(pcm_); // non-blocking: lets what is queued play on, without waiting
    lib_.pcmClose(pcm_);
  }
  if (handle_) dlclose(handle_);
}

bool Speaker::open() {
  if (pcm_) return true;
  if (unavailable_) return false;
  unavailable_ = true;
  if (!libraryGiven_) lib_ = SoundLibrary::load(handle_);
  if (!lib_.complete()) return false;
  void* pcm = nullptr;
  if (lib_.pcmOpen(&pcm, device_.c_str(), kStreamPlayback, kOpenNonBlock) < 0 || !pcm) return false;
  if (lib_.pcmSetParams(pcm, kFormatU8, kAccessRwInterleaved, 1, kRate, 1, kLatencyUs) < 0) {
    lib_.pcmClose(pcm);
    return false;
  }
  pcm_ = pcm;
  unavailable_ = false;
  return true;
}

bool Speaker::play(int hz, int ms) {
  if (hz <= 0 || ms <= 0 || !open()) return false;
  finish(); // what is left of a tone cut short comes first
  const auto frames = static_cast<std::size_t>(static_cast<long long>(kRate) * ms / 1000);
  wave_.resize(frames);
  const double halfPeriod = static_cast<double>(kRate) / hz / 2;
  for (std::size_t i = 0; i < frames; ++i)
    wave_[i] = (static_cast<long long>(static_cast<double>(i) / halfPeriod) % 2) ? 0x60 : 0xA0;
  written_ = 0;
  feed();
  return true;
}

bool Speaker::feed() {
  if (!pcm_) return false;
  while (written_ < wave_.size()) {
    const long n = lib_.pcmWritei(pcm_, wave_.data() + written_, wave_.size() - written_);
    if (n == -EPIPE) {
      lib_.pcmPrepare(pcm_); // an underrun between tones: start the stream again
      continue;
    }
    if (n == -EAGAIN || n == 0) break; // the device is full for now
    if (n < 0) {
      written_ = wave_.size(); // a device error: this tone is given up, silently
      break;
    }
    written_ += static_cast<std::size_t>(n);
  }
  return written_ < wave_.size();
}

void Speaker::finish() {
  for (int waited = 0; feed() && waited < kFinishGraceMs; waited += 5) sleepMs(5);
  wave_.clear();
  written_ = 0;
}

} // namespace kw
