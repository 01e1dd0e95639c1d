// The input pump of the terminal backend: one poll() over the signal pipe, the terminal and
// the other wait sources; decoding; handing events to the keyboard and the mouse driver.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/monotonic_clock.h"
#include "platform/terminal_platform.h"

namespace kw {

bool TerminalPlatform::readInput(int timeoutMs) {
  const std::size_t before = pending_.size();
  // Input the program has not taken in yet stays with the terminal: read only when little
  // of what was read before is left.
  const bool readTerminalNow = pending_.size() < kReadAheadEvents;
  std::vector<pollfd> fds = {{session_.signalPipe(), POLLIN, 0},
                             {readTerminalNow ? session_.input() : -1, POLLIN, 0}};
  sources_.appendTo(fds);
  bool wake = false;
  const int ready = poll(fds.data(), fds.size(), timeoutMs);
  if (timeoutMs != 0) ++wakeUps_;
  if (ready > 0) {
    if (fds[0].revents & POLLIN) handleSignals();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) readTerminal();
    wake = sources_.dispatch(fds, 2);
  }
  for (const auto& e : decoder_.expire(monotonicNow())) pending_.push_back(e);
  return wake || pending_.size() > before;
}

void TerminalPlatform::readTerminal() {
  char buf[256];
  const ssize_t n = read(session_.input(), buf, sizeof buf);
  if (n > 0) {
    for (const auto& e :
         decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), monotonicNow())) {
      // The terminal's answers are taken at once; they are nothing the program reads.
      if (e.type == InputEvent::Type::kCursorReport) takeCursorReport(e.row, e.column);
      else pending_.push_back(e);
    }
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    session_.endAsHangUp(); // the terminal has gone (its window closed)
  }
}

void TerminalPlatform::pollDevices() {
  readInput(0);
  deliverPending();
}

void TerminalPlatform::deliver(const InputEvent& e) {
  switch (e.type) {
  case InputEvent::Type::kKey: keyboard_.push(e.key, e.altByPrefix); break;
  case InputEvent::Type::kRefused: bell(); break;
  case InputEvent::Type::kMouse: mouse_.report(e.column, e.row, e.buttons); break;
  case InputEvent::Type::kShift: keyboard_.setReportedShift(e.shift); break;
  case InputEvent::Type::kKittyAnswer: session_.enableKeyboardProtocol(); break;
  case InputEvent::Type::kCursorReport: break; // taken as it is read (readTerminal)
  }
}

bool TerminalPlatform::deliverPending() {
  bool any = false;
  while (!pending_.empty()) {
    const InputEvent e = pending_.front();
    if (tooSmall_ && droppedWhileTooSmall(e)) {
      pending_.pop_front(); // typed at a screen the user cannot see
      continue;
    }
    if (e.type == InputEvent::Type::kKey && keyboard_.full()) break; // stays until there is room
    const bool buttonChange = e.type == InputEvent::Type::kMouse && e.buttons != mouse_.buttons();
    if (buttonChange && any) break; // the change comes with the next poll, on its own
    pending_.pop_front();
    deliver(e);
    any = any || e.type != InputEvent::Type::kKittyAnswer;
    if (buttonChange) break;
  }
  return any;
}

bool TerminalPlatform::droppedWhileTooSmall(const InputEvent& e) const {
  switch (e.type) {
  case InputEvent::Type::kKey:
  case InputEvent::Type::kRefused: return true;
  case InputEvent::Type::kMouse:
    // A release still counts, so that no button stays down for ever; a press or a move
    // over a screen the user cannot see does not.
    return (e.buttons & ~mouse_.buttons()) != 0 || e.buttons == mouse_.buttons();
  default: return false;
  }
}

void TerminalPlatform::dropUnreadKeys() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->type == InputEvent::Type::kKey) {
      bell(); // the PC beeps for a key that finds its buffer full
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

void TerminalPlatform::handleSignals() {
  const TerminalSession::Signals s = session_.takeSignals();
  if (s.continued) {
    session_.enter(); // back from a stop: raw mode again and every cell redrawn
    renderer_.invalidate();
  }
  if (s.resized || s.continued) {
    // Whatever the program is waiting for, the terminal shows the screen in its place, or
    // why it cannot, at once.
    checkSize();
    present(true);
  }
}

} // namespace kw
