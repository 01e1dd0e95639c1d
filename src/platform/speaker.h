// The PC speaker's tones played as square waves through the sound system, when there is one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kw {

// The few ALSA calls the speaker makes, loaded once from the library (or given by a test).
struct SoundLibrary {
  int (*pcmOpen)(void** pcm, const char* name, int stream, int mode) = nullptr;
  int (*pcmSetParams)(void* pcm, int format, int access, unsigned channels, unsigned rate,
                      int resample, unsigned latencyUs) = nullptr;
  long (*pcmWritei)(void* pcm, const void* buffer, unsigned long frames) = nullptr;
  int (*pcmPrepare)(void* pcm) = nullptr;
  int (*pcmDrain)(void* pcm) = nullptr;
  int (*pcmClose)(void* pcm) = nullptr;
  bool complete() const {
    return pcmOpen && pcmSetParams && pcmWritei && pcmPrepare && pcmDrain && pcmClose;
  }

  // Loads the system's ALSA library (whose default device also reaches PipeWire and
  // PulseAudio); an empty table when there is none.
  static SoundLibrary load(void*& handle);
};

class Speaker {
public:
  // Samples per second of the square wave, and how often a playing tone is fed.
  static constexpr unsigned kRate = 22050;
  static constexpr int kFeedPeriodMs = 20;

  Speaker() = default;
  // A speaker on a given library (tests); `device` is the PCM to open.
  Speaker(const SoundLibrary& library, std::string device);
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker();

  // Starts a square wave of `hz` lasting `ms` and writes what the device takes now; false
  // when there is no sound (no library, no device): the caller then waits in silence.
  bool play(int hz, int ms);
  // Writes more of the tone as the device makes room, without blocking; true while some
  // of it is still to be written.
  bool feed();
  // The tone's time is up: writes what is left, waiting for room at most a little longer.
  void finish();

private:
  bool open();

  SoundLibrary lib_;
  bool libraryGiven_ = false;
  std::string device_ = "default";
  void* handle_ = nullptr;
  void* pcm_ = nullptr;
  bool unavailable_ = false;
  std::vector<std::uint8_t> wave_;
  std::size_t written_ = 0;
};

} // namespace kw
