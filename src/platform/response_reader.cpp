// Splitting a modem's answers into text items.
#include "platform/serial_line.h"

namespace kw {

void ResponseReader::feed(std::string_view bytes) {
  for (char c : bytes) {
    if (c == ',' || c == '\r') {
      if (started_) items_.push_back(current_);
      current_.clear();
      started_ = false;
      continue;
    }
    if (!started_ && (c == ' ' || c == '\n')) continue; // before an item
    started_ = true;
    if (current_.size() < kLongestItem) current_ += c;
  }
  // A flood of items nobody reads keeps only the newest.
  while (items_.size() > 64) items_.pop_front();
}

std::optional<std::string> ResponseReader::next() {
  if (items_.empty()) return std::nullopt;
  std::string item = std::move(items_.front());
  items_.pop_front();
  return item;
}

void ResponseReader::clear() {
  items_.clear();
  current_.clear();
  started_ = false;
}

} // namespace kw
