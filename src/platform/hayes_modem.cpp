// The Hayes modem of the tests and the benchmark.
#include "platform/hayes_modem.h"

#include <cctype>

namespace kw {
namespace {

std::string resultLine(std::string_view text) { return "\r\n" + std::string(text) + "\r\n"; }

// Where "AT" starts in a command line (any case); npos when the line holds none: a real
// modem passes over whatever comes before it.
std::size_t commandStart(const std::string& line) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) == 'A' &&
        std::toupper(static_cast<unsigned char>(line[i + 1])) == 'T')
      return i;
  return std::string::npos;
}

} // namespace

std::string HayesModem::receive(std::string_view bytes, std::int64_t nowMs) {
  if (options_.switchedOff) return "";
  std::string out;
  for (char c : bytes) {
    switch (state_) {
    case State::kDialing:
      // Any character aborts a dial; the character itself is lost.
      state_ = State::kCommand;
      offHook_ = false;
      answerAtMs_ = -1;
      events_.push_back("aborted");
      out += resultLine("NO CARRIER");
      break;
    case State::kOnline: takeOnlineCharacter(c, nowMs); break;
    case State::kCommand: out += takeCommandCharacter(c, nowMs); break;
    }
    lastInMs_ = nowMs;
  }
  return out;
}

std::string HayesModem::takeCommandCharacter(char c, std::int64_t nowMs) {
  std::string out = echo_ ? std::string(1, c) : "";
  if (c != '\r') {
    if (line_.size() < 256) line_ += c;
    return out;
  }
  return out + runLine(nowMs);
}

std::string HayesModem::runLine(std::int64_t nowMs) {
  const std::string line = std::move(line_);
  line_.clear();
  const std::size_t at = commandStart(line);
  if (at == std::string::npos) return ""; // no command in it
  for (std::size_t i = at + 2; i < line.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
    if (c == 'D') {
      ++dials_;
      events_.push_back("dial " + line.substr(i + 1));
      state_ = State::kDialing;
      offHook_ = true;
      pending_ = nextAnswer_ < options_.answers.size() ? options_.answers[nextAnswer_++] : Answer{};
      answerAtMs_ = pending_.text.empty() ? -1 : nowMs + pending_.afterMs;
      return advance(nowMs); // an answer due at once leaves with the echo
    }
    if (c == 'H') {
      if (offHook_) events_.push_back("hang-up");
      offHook_ = false;
    } else if (c == 'E' && i + 1 < line.size()) {
      echo_ = line[++i] != '0';
    }
  }
  events_.push_back("ok");
  return resultLine("OK");
}

void HayesModem::takeOnlineCharacter(char c, std::int64_t nowMs) {
  if (c != '+' || pluses_ == 3) { // data, or a character right after "+++": no escape
    pluses_ = 0;
    escapeAtMs_ = -1;
    if (c != '+') return;
  }
  if (pluses_ == 0 && nowMs - lastInMs_ < options_.guardMs) return; // no silence before it
  if (pluses_ > 0 && nowMs - lastPlusMs_ >= options_.guardMs) {
    pluses_ = 0;
    return;
  }
  ++pluses_;
  lastPlusMs_ = nowMs;
  if (pluses_ == 3) escapeAtMs_ = nowMs + options_.guardMs;
}

std::string HayesModem::advance(std::int64_t nowMs) {
  std::string out;
  if (state_ == State::kDialing && answerAtMs_ >= 0 && nowMs >= answerAtMs_) {
    answerAtMs_ = -1;
    const bool connected = pending_.text.find("CONNECT") != std::string::npos;
    state_ = connected ? State::kOnline : State::kCommand;
    offHook_ = connected;
    events_.push_back("answer " + pending_.text);
    out += resultLine(pending_.text);
  }
  if (state_ == State::kOnline && escapeAtMs_ >= 0 && nowMs >= escapeAtMs_) {
    escapeAtMs_ = -1;
    pluses_ = 0;
    state_ = State::kCommand; // the call stays up until ATH
    events_.push_back("escape");
    out += resultLine("OK");
  }
  return out;
}

std::int64_t HayesModem::nextEventMs() const {
  if (state_ == State::kDialing) return answerAtMs_;
  if (state_ == State::kOnline) return escapeAtMs_;
  return -1;
}

} // namespace kw
