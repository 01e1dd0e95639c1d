// Tones through ALSA's default device (which reaches PipeWire and PulseAudio too). The
// library is loaded on the first tone, so a machine without it still runs silently.
#include "platform/speaker.h"

#include <dlfcn.h>

#include <cerrno>
#include <vector>

namespace kw {
namespace {

// The few ALSA calls used, with the constants of the library's public interface.
using PcmOpen = int (*)(void**, const char*, int, int);
using PcmSetParams = int (*)(void*, int, int, unsigned, unsigned, int, unsigned);
using PcmWritei = long (*)(void*, const void*, unsigned long);
using PcmPrepare = int (*)(void*);
using PcmClose = int (*)(void*);
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

constexpr int kStreamPlayback = 0;
constexpr int kOpenNonBlock = 1;
constexpr int kFormatU8 = 1;
constexpr int kAccessRwInterleaved = 3;
constexpr unsigned kRate = 22050;

// ALSA reports its troubles on stderr, which is the program's screen: keep it quiet.
void quietErrors(const char*, int, const char*, int, const char*, ...) {}

template <typename F> F symbol(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

} // namespace

Speaker::~Speaker() {
  if (pcm_) symbol<PcmClose>(library_, "snd_pcm_close")(pcm_);
  if (library_) dlclose(library_);
}

bool Speaker::open() {
  if (pcm_) return true;
  if (unavailable_) return false;
  unavailable_ = true;
  library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library_) return false;
  auto setHandler = symbol<SetErrorHandler>(library_, "snd_lib_error_set_handler");
  auto pcmOpen = symbol<PcmOpen>(library_, "snd_pcm_open");
  auto setParams = symbol<PcmSetParams>(library_, "snd_pcm_set_params");
  auto close = symbol<PcmClose>(library_, "snd_pcm_close");
  if (!setHandler || !pcmOpen || !setParams || !close || !symbol<PcmWritei>(library_, "snd_pcm_writei") ||
      !symbol<PcmPrepare>(library_, "snd_pcm_prepare"))
    return false;
  setHandler(quietErrors);
  void* pcm = nullptr;
  if (pcmOpen(&pcm, "default", kStreamPlayback, kOpenNonBlock) < 0 || !pcm) return false;
  if (setParams(pcm, kFormatU8, kAccessRwInterleaved, 1, kRate, 1, 100000) < 0) {
    close(pcm);
    return false;
  }
  pcm_ = pcm;
  unavailable_ = false;
  return true;
}

bool Speaker::play(int hz, int ms) {
  if (hz <= 0 || ms <= 0 || !open()) return false;
  const auto frames = static_cast<std::size_t>(static_cast<long long>(kRate) * ms / 1000);
  std::vector<unsigned char> wave(frames);
  const double period = static_cast<double>(kRate) / hz;
  for (std::size_t i = 0; i < frames; ++i)
    wave[i] = (static_cast<long long>(i * 2 / period) % 2) ? 0x60 : 0xA0;
  auto writei = symbol<PcmWritei>(library_, "snd_pcm_writei");
  auto prepare = symbol<PcmPrepare>(library_, "snd_pcm_prepare");
  std::size_t done = 0;
  for (int attempt = 0; attempt < 2 && done < frames; ++attempt) {
    const long n = writei(pcm_, wave.data() + done, frames - done);
    if (n == -EPIPE) {
      prepare(pcm_); // an underrun between tones: start the stream again
      continue;
    }
    if (n < 0) break; // the buffer is full (non-blocking): play what fits
    done += static_cast<std::size_t>(n);
  }
  return done > 0;
}

} // namespace kw
