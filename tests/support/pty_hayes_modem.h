// A Hayes modem on the far side of a pseudo-terminal, run by a thread of its own: the
// program opens the other side (named by KIDSWARDEN_COM1 or given to the port) and talks to
// it as to a real modem. The line is left in the kernel's default (cooked) modes, so only
// the port's own set-up makes it raw.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hayes_modem.h"

namespace kw::test {

class PtyHayesModem {
public:
  explicit PtyHayesModem(HayesModem::Options options);
  ~PtyHayesModem();
  PtyHayesModem(const PtyHayesModem&) = delete;
  PtyHayesModem& operator=(const PtyHayesModem&) = delete;

  // The device to open, as /dev/pts/N.
  const std::string& device() const { return device_; }
  // A descriptor of the device side held by the test: the line's modes are read through it.
  int line() const { return line_; }

  // Everything the program has sent so far, and what the modem made of it.
  std::string heard();
  std::vector<std::string> events();
  bool offHook();
  // Waits, at most `ms`, until `done` holds over (heard, events); true when it did.
  bool waitFor(const std::function<bool(const std::string&, const std::vector<std::string>&)>& done,
               int ms);
  // Stops reading the line (a modem that takes nothing), or reads again.
  void holdReading(bool hold);
  // The modem is pulled out: its side of the line closes.
  void unplug();
  // Bytes the modem sends of its own accord (a stray RING).
  void say(const std::string& bytes);

private:
  void run();
  void send(const std::string& bytes);

  HayesModem modem_;
  std::string device_;
  int master_ = -1, line_ = -1;
  int wake_[2] = {-1, -1};
  bool stop_ = false, hold_ = false;
  std::string heard_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;
};

} // namespace kw::test
