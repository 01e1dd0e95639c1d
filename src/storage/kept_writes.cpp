// Writes kept in memory until the disk takes them.
#include "storage/kept_writes.h"

#include "platform/errors.h"
#include "storage/activity_log_file.h"
#include "storage/flag_files.h"
#include "storage/records.h"

namespace kw {

void KeptWrites::failed(const std::string& file, const std::string& reason) {
  // insert reports a new file only, so each file queues one problem until attempt erases it after
  // a write that works.
  if (failing_.insert(file).second) problems_.push_back({file, reason});
}

bool KeptWrites::attempt(const std::string& file, const std::function<void()>& write) {
  try {
    write();
  } catch (const FatalError& e) {
    failed(file, e.what());
    return false;
  }
  failing_.erase(file);
  return true;
}

bool KeptWrites::retry() {
  // The flag goes first; an entry is popped only once written, so the first failure stops the loop
  // and the rest keep their order.
  if (flag_ && attempt(kRebootFlagFile, [&] { kw::writeRebootFlag(*flag_); })) flag_.reset();
  while (!entries_.empty() &&
         attempt(layout::kActivityLog.file, [&] { kw::appendLogEntry(entries_.front()); }))
    entries_.pop_front();
  return entries_.empty() && !flag_;
}

void KeptWrites::appendLogEntry(const std::string& entry) {
  entries_.push_back(entry);
  retry();
}

void KeptWrites::writeRebootFlag(char value) {
  // A newer value replaces one still kept: only the latest flag is ever written.
  flag_ = value;
  retry();
}

std::optional<WriteProblem> KeptWrites::takeProblem() {
  if (problems_.empty()) return std::nullopt;
  WriteProblem p = problems_.front();
  problems_.pop_front();
  return p;
}

} // namespace kw
