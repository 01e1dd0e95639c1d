// Record files: positioned reads and writes of one record, synced before success is told.
#include "forms/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/errors.h"

namespace kw {

std::string withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  // Only spaces are removed; NUL bytes stay. For example, "ab  " becomes "ab", and a text of
  // blanks only becomes empty.
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

RecordFile::RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

// The current descriptor is closed first. The other's descriptor is set to -1, so its destructor
// or close() cannot close the one taken over.
RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    recordLength_ = other.recordLength_;
    widths_ = std::move(other.widths_);
    offsets_ = std::move(other.offsets_);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

RecordFile::~RecordFile() { close(); }

void RecordFile::fail(const char* action) const {
  // The message uses errno as it is at the call, so each caller calls this right after the failing
  // system call.
  throw FatalError("cannot " + std::string(action) + " \"" + name_ + "\": " + std::strerror(errno));
}

// Offsets are running sums of the widths. For example, widths {35, 2, 1} give offsets {0, 35, 37}.
// The buffer starts as NULs until a read.
void RecordFile::layOut(const std::string& name, std::uint16_t recordLength, std::vector<int> widths) {
  close();
  name_ = name;
  recordLength_ = recordLength;
  widths_ = std::move(widths);
  offsets_.clear();
  int offset = 0;
  for (int w : widths_) {
    offsets_.push_back(offset);
    offset += w;
  }
  buffer_.assign(recordLength_, '\0');
}

void RecordFile::open(const std::string& name, std::uint16_t recordLength, std::vector<int> widths,
                      unsigned mode) {
  layOut(name, recordLength, std::move(widths));
  private_ = false;
  // O_CREAT makes a missing file, with `mode` applied only on creation. An empty file then reads
  // as NULs.
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
  if (fd_ < 0) fail("open");
}

void RecordFile::openPrivate(const std::string& name, std::uint16_t recordLength, std::vector<int> widths) {
  layOut(name, recordLength, std::move(widths));
  private_ = true;
  // O_NOFOLLOW refuses a symbolic link as the final name, and 0600 applies to a newly created file
  // only.
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) fail("open");
  struct stat st{};
  if (::fstat(fd_, &st) != 0) fail("open");
  if (!S_ISREG(st.st_mode)) {
    close();
    // errno is set after close(), so the message reports EINVAL rather than whatever close() left.
    errno = EINVAL;
    fail("open"); // a device or a pipe of that name is no place for a password
  }
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RecordFile::read(int number) {
  buffer_.assign(recordLength_, '\0');
  // Records are numbered from 1. For example, record 1 of length 126 starts at offset 0, and
  // record 2 at 126.
  const off_t at = static_cast<off_t>(number - 1) * recordLength_;
  std::size_t done = 0;
  while (done < recordLength_) {
    const ssize_t n = ::pread(fd_, buffer_.data() + done, recordLength_ - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("read");
    if (n == 0) break; // the end of the file: the rest stays NUL
    done += static_cast<std::size_t>(n);
  }
}

void RecordFile::write(int number) {
  // For a private file, the owner-only mode is applied again before each write.
  if (private_ && ::fchmod(fd_, 0600) != 0) fail("write");
  const off_t at = static_cast<off_t>(number - 1) * recordLength_;
  std::size_t done = 0;
  while (done < recordLength_) {
    const ssize_t n = ::pwrite(fd_, buffer_.data() + done, recordLength_ - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write is treated as a failure, so the loop cannot spin without making progress.
    if (n <= 0) fail("write");
    done += static_cast<std::size_t>(n);
  }
  // Success is reported only after fsync has returned.
  if (::fsync(fd_) != 0) fail("write");
}

std::int64_t RecordFile::length() const {
  struct stat st{};
  if (::fstat(fd_, &st) != 0) fail("read");
  return static_cast<std::int64_t>(st.st_size);
}

std::int64_t RecordFile::recordCount() const {
  // A zero record length would otherwise divide by zero.
  if (recordLength_ == 0) return 0;
  const std::int64_t len = length();
  const std::int64_t q = len / recordLength_;
  const std::int64_t r = len % recordLength_;
  // Round to the nearest whole record, a half going to the even neighbour.
  if (2 * r > recordLength_ || (2 * r == recordLength_ && q % 2 == 1)) return q + 1;
  return q;
}

std::string RecordFile::field(int k) const {
  // Out-of-range field numbers give an empty string. Otherwise the raw bytes are returned,
  // including blank padding and NULs.
  if (k < 1 || k > static_cast<int>(widths_.size())) return {};
  return buffer_.substr(static_cast<std::size_t>(offsets_[k - 1]), static_cast<std::size_t>(widths_[k - 1]));
}

void RecordFile::setField(int k, std::string_view text) {
  if (k < 1 || k > static_cast<int>(widths_.size())) return;
  const auto width = static_cast<std::size_t>(widths_[k - 1]);
  // The text is cut to the field width and padded with blanks. For example, "ab" in a width of 5
  // becomes "ab   ". Only the buffer changes; a write(1) stores it.
  std::string value(text.substr(0, width));
  value.resize(width, ' ');
  buffer_.replace(static_cast<std::size_t>(offsets_[k - 1]), width, value);
}

} // namespace kw
