// The activity log's file, "activity.nst": entries of 55 characters appended one record at a
// time, each synced before the append returns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

// Appends one entry (left-aligned, blank-padded or cut to 55 characters) as the record after
// the last, and makes it durable. The file is open only during the call.
void appendLogEntry(std::string_view text);

// The log read for the viewer: the number of entries and each one as stored.
class ActivityLogReader {
public:
  ActivityLogReader();
  // Entries in the file: its length over 55, rounded to the nearest whole number.
  std::int64_t count() const { return count_; }
  // Entry `number` (from 1), 55 characters; NUL bytes where the file ends early.
  std::string entry(std::int64_t number);

private:
  std::int64_t count_ = 0;
};

// Deletes the log and creates it again, empty.
void clearActivityLog();

} // namespace kw
