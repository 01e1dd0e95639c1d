// A Hayes modem as the far end of a serial line, for tests and the benchmark: it answers
// the way real modems do. Pure: bytes and the time in, bytes out.
//  - Command mode: every character is echoed (unless ATE0); a line runs from "AT" to a
//    carriage return; the echo and an immediate answer leave in one write.
//  - ATD dials: the next scripted answer comes after its delay (RING lines, BUSY,
//    NO CARRIER, NO DIALTONE, CONNECT), or never. Any character that arrives while it
//    dials aborts the dial ("NO CARRIER").
//  - Online (after CONNECT): "+++" escapes to command mode only with a guard time of
//    silence before it and after it; anything else is data for the far end.
//  - ATH hangs up; ATE0 / ATE1 switch the echo; every command line but a dial says OK.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

class HayesModem {
public:
  struct Answer {
    std::int64_t afterMs = 0; // after the dial command's carriage return
    std::string text;         // "BUSY", "RING\r\n\r\nCONNECT 2400", ...; empty: never
  };
  struct Options {
    bool echo = true;
    bool switchedOff = false; // takes everything, answers nothing
    std::int64_t guardMs = 1000;
    std::vector<Answer> answers; // one a dial, in order; then dials are never answered
  };
  enum class State { kCommand, kDialing, kOnline };

  explicit HayesModem(Options options) : options_(std::move(options)), echo_(options_.echo) {}

  // Bytes from the computer arriving at `nowMs`; returns what the modem writes back at once.
  std::string receive(std::string_view bytes, std::int64_t nowMs);
  // What has fallen due by `nowMs`: a dial's answer, the end of an escape's guard time.
  std::string advance(std::int64_t nowMs);
  // When advance() next has something to do; -1 for never.
  std::int64_t nextEventMs() const;

  State state() const { return state_; }
  // The line is taken (dialing, online, or escaped to command mode during a call).
  bool offHook() const { return offHook_; }
  // What happened, in order: "dial T5551234", "answer BUSY", "aborted", "escape",
  // "hang-up", "ok".
  const std::vector<std::string>& events() const { return events_; }
  int dials() const { return dials_; }

private:
  std::string takeCommandCharacter(char c, std::int64_t nowMs);
  std::string runLine(std::int64_t nowMs);
  void takeOnlineCharacter(char c, std::int64_t nowMs);

  Options options_;
  bool echo_;
  State state_ = State::kCommand;
  bool offHook_ = false;
  std::string line_;
  std::size_t nextAnswer_ = 0;
  Answer pending_;
  std::int64_t answerAtMs_ = -1;
  std::int64_t lastInMs_ = -1000000;
  int pluses_ = 0;
  std::int64_t lastPlusMs_ = 0;
  std::int64_t escapeAtMs_ = -1;
  int dials_ = 0;
  std::vector<std::string> events_;
};

} // namespace kw
