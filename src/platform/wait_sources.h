// Descriptors the one wait watches besides the terminal and the signals (the serial line
// while a call is up). Each is held by a handle that removes it when the handle goes, so a
// closed descriptor is never left in the wait.
#pragma once

#include <poll.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace kw {

class WaitSources {
public:
  // What to do when the descriptor is readable: take the data in and answer whether the
  // wait ends. `failed` runs once when the descriptor reports an error or a hang-up; the
  // source is then dropped and the wait ends.
  struct Source {
    int fd = -1;
    std::function<bool()> ready;
    std::function<void()> failed;
  };

  // Holds one source in the wait; removes it when reset or destroyed.
  class Handle {
  public:
    Handle() = default;
    Handle(Handle&& other) noexcept { *this = std::move(other); }
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    void reset();
    bool active() const;

  private:
    friend class WaitSources;
    Handle(WaitSources* owner, int id) : owner_(owner), id_(id) {}
    WaitSources* owner_ = nullptr;
    int id_ = 0;
  };

  WaitSources() = default;
  WaitSources(const WaitSources&) = delete;
  WaitSources& operator=(const WaitSources&) = delete;

  [[nodiscard]] Handle add(Source source);
  std::size_t size() const { return entries_.size(); }

  // Appends one pollfd a source, in order, for one poll().
  void appendTo(std::vector<pollfd>& fds) const;
  // Acts on what poll() reported for the sources appended from `first` on; true when the
  // wait should end.
  bool dispatch(const std::vector<pollfd>& fds, std::size_t first);

private:
  struct Entry {
    int id;
    Source source;
  };
  void remove(int id);
  bool contains(int id) const;

  std::vector<Entry> entries_;
  int nextId_ = 1;
};

} // namespace kw
