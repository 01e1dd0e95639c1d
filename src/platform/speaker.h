// The PC speaker's tones played as square waves through the sound system, when there is one.
#pragma once

namespace kw {

class Speaker {
public:
  Speaker() = default;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker();

  // Starts a square wave of `hz` lasting `ms`; returns at once. False when there is no
  // sound (no library, no device): the caller then just waits out the tone in silence.
  bool play(int hz, int ms);

private:
  bool open();

  void* library_ = nullptr;
  void* pcm_ = nullptr;
  bool unavailable_ = false;
};

} // namespace kw
