// The key loop's pass counters.
#include "sitter/pass_counters.h"

#include <algorithm>

namespace kw {

PassCounters PassCounters::advanced(std::int64_t n) const {
  if (n <= 0) return *this;
  PassCounters c = *this;
  // The periodic passes among the n: one each time the counter comes round to the limit.
  const std::int64_t periodicPasses = (periodic + n) / kPeriodicPasses;
  c.periodic = (periodic + n) % kPeriodicPasses;
  const std::int64_t plain = n - periodicPasses;
  if (plain == 0) return c;
  // 1 to 21, and 22 is 1 again: from 0 the first plain pass gives 1.
  c.messageRow = static_cast<int>((messageRow - 1 + plain) % 21) + 1;
  c.saver = (saver + plain) % kSaverPasses;
  c.reminder = reminderOff ? 0 : (reminder + plain) % kReminderPasses;
  return c;
}

PassCounters::Steps PassCounters::nextSteps() const {
  Steps s;
  if (periodic + 1 >= kPeriodicPasses) {
    s.periodic = true;
    return s;
  }
  s.saver = saver + 1 >= kSaverPasses;
  s.reminder = !reminderOff && reminder + 1 >= kReminderPasses;
  return s;
}

std::int64_t PassCounters::untilPlainStep() const {
  const std::int64_t toSaver = kSaverPasses - saver;
  return reminderOff ? toSaver : std::min(toSaver, kReminderPasses - reminder);
}

std::int64_t PassCounters::untilStep() const {
  // The first periodic pass comes after kPeriodicPasses - periodic passes; every pass before
  // it is a plain one, so a plain step due sooner comes after as many passes.
  return std::max<std::int64_t>(std::min(kPeriodicPasses - periodic, untilPlainStep()), 1);
}

std::int64_t PassCounters::sleepPasses(std::int64_t toMinute, bool clockHasWork) const {
  const std::int64_t toPeriodic = kPeriodicPasses - periodic;
  std::int64_t next = toPeriodic;
  // Nothing on the screen changes before the clock's minute does, and no alarm can fall due
  // before it: the loop may sleep to the first periodic pass after it.
  if (!clockHasWork && toMinute > toPeriodic)
    next = toPeriodic +
           (toMinute - toPeriodic + kPeriodicPasses - 1) / kPeriodicPasses * kPeriodicPasses;
  return std::max<std::int64_t>(std::min(next, untilPlainStep()), 1);
}

} // namespace kw
