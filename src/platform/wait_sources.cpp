// The wait's other descriptors, each held by a handle.
#include "platform/wait_sources.h"

#include <algorithm>

namespace kw {

WaitSources::Handle& WaitSources::Handle::operator=(Handle&& other) noexcept {
  if (this != &other) {
    reset();
    owner_ = other.owner_;
    id_ = other.id_;
    other.owner_ = nullptr;
    other.id_ = 0;
  }
  return *this;
}

void WaitSources::Handle::reset() {
  if (owner_) owner_->remove(id_);
  owner_ = nullptr;
  id_ = 0;
}

bool WaitSources::Handle::active() const { return owner_ && owner_->contains(id_); }

WaitSources::Handle WaitSources::add(Source source) {
  entries_.push_back({nextId_, std::move(source)});
  return Handle(this, nextId_++);
}

void WaitSources::remove(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool WaitSources::contains(int id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

void WaitSources::appendTo(std::vector<pollfd>& fds) const {
  for (const Entry& e : entries_) fds.push_back({e.source.fd, POLLIN, 0});
}

bool WaitSources::dispatch(const std::vector<pollfd>& fds, std::size_t first) {
  // A handler may remove its own source or another: act on a copy, and only on sources
  // still registered.
  const std::vector<Entry> entries = entries_;
  bool wake = false;
  for (std::size_t i = 0; i < entries.size() && first + i < fds.size(); ++i) {
    const short revents = fds[first + i].revents;
    const Entry& e = entries[i];
    if ((revents & POLLIN) && contains(e.id) && e.source.ready) wake = e.source.ready() || wake;
    if ((revents & (POLLERR | POLLHUP | POLLNVAL)) && contains(e.id)) {
      // A descriptor in error or hung up would be reported again at once by every poll:
      // it leaves the wait, and its owner hears of it.
      remove(e.id);
      if (e.source.failed) e.source.failed();
      wake = true;
    }
  }
  return wake;
}

} // namespace kw
