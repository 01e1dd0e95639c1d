// What the disk has not taken yet while the sitter's screen is up: log entries wait in
// memory, in order, and so does the re-boot flag, to be written as soon as writing works
// again. A failed write never ends the program here: it becomes a problem to show, once a
// file, and again only after a write to that file has worked.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace kw {

struct WriteProblem {
  std::string file;
  std::string reason; // the file and the system's reason, as the error said them
  bool operator==(const WriteProblem&) const = default;
};

class KeptWrites {
public:
  // Appends an entry to the activity log after those still kept.
  void appendLogEntry(const std::string& entry);
  // Writes the re-boot flag, or keeps it until it can be written.
  void writeRebootFlag(char value);
  // Runs `write`, a write of `file`; a file error becomes a problem instead of ending the
  // program. True when it worked.
  bool attempt(const std::string& file, const std::function<void()>& write);
  // Writes what is kept, in order, stopping at the first that fails; true when nothing is
  // kept any more.
  bool retry();
  // A file error met elsewhere (a read, a deletion): shown each time it happens.
  void report(const std::string& what) { problems_.push_back({"", what}); }

  const std::deque<std::string>& keptEntries() const { return entries_; }
  // The log entries kept are part of the log: killing the log drops them too.
  void dropKeptEntries() { entries_.clear(); }
  // The next problem not yet shown.
  std::optional<WriteProblem> takeProblem();
  // Problems met where nothing shows them (the main screen) are dropped, and each file's
  // next failure is told again.
  void forgetProblems() {
    problems_.clear();
    failing_.clear();
  }

private:
  void failed(const std::string& file, const std::string& reason);

  std::deque<std::string> entries_;
  std::optional<char> flag_;
  std::set<std::string> failing_; // told, and not written to since
  std::deque<WriteProblem> problems_;
};

} // namespace kw
