// The sitter's key loop counted in passes: the clock and alarm step, the burn-in pause and the
// must-scroll reminder, with their rules in one place. Pure: no screen, no clock.
#pragma once

#include <cstdint>

namespace kw {

constexpr std::int64_t kPeriodicPasses = 2000;  // the clock and the alarm monitor
constexpr std::int64_t kReminderPasses = 20000; // the must-scroll reminder
constexpr std::int64_t kSaverPasses = 130000;   // the burn-in pause

struct PassCounters {
  // What one pass comes to. A periodic pass does nothing else; in any other pass the burn-in
  // pause may come, then the reminder, then a key.
  struct Steps {
    bool periodic = false;
    bool saver = false;
    bool reminder = false;
    bool any() const { return periodic || saver || reminder; }
    bool operator==(const Steps&) const = default;
  };

  std::int64_t periodic = 0; // passes towards the clock and alarm step
  int messageRow = 0;        // the burn-in message's row: 1 to 21, on by one a plain pass
  std::int64_t saver = 0;    // plain passes towards the burn-in pause
  std::int64_t reminder = 0; // plain passes towards the reminder (0 while it is off)
  bool reminderOff = false;  // the sitter read the help or scrolled the pages

  // The counters after `n` passes, as n single passes leave them (a step's counter starts
  // again from 0 in the pass it comes in).
  PassCounters advanced(std::int64_t n) const;
  // The steps of the next single pass.
  Steps nextSteps() const;
  // Passes up to and with the next one that has a step (1: the next pass has one).
  std::int64_t untilStep() const;
  // How many passes the loop may sleep: up to the next step, except that a clock step with
  // nothing to show (`clockHasWork` false: no alarm due, nothing to redraw) may wait for the
  // first one after the wall clock's next minute, `toMinute` passes away.
  std::int64_t sleepPasses(std::int64_t toMinute, bool clockHasWork) const;

  bool operator==(const PassCounters&) const = default;

private:
  // Passes up to the next burn-in pause or reminder, counted as if no
  // periodic pass came between.
  std::int64_t untilPlainStep() const;
};

} // namespace kw
