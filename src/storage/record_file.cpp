// Record files: positioned reads and writes of one record, synced before success is told.
#include "storage/record_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/errors.h"
#include "storage/file_layer.h"

namespace kw {

std::string withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

RecordFile::RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    openError_ = other.openError_;
    private_ = other.private_;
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
  throw FatalError("cannot " + std::string(action) + " \"" + name_ + "\": " + std::strerror(errno));
}

void RecordFile::layOut(const std::string& name, std::uint16_t recordLength,
                        std::vector<int> widths) {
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

void RecordFile::openFile(unsigned mode, bool secret) {
  private_ = secret;
  openError_ = 0;
  const auto access = secret ? files::Access::kPrivate : files::Access::kShared;
  fd_ = files::openForRecords(name_, mode, access);
  if (fd_ >= 0) return;
  const int error = errno;
  // A full or read-only disk still shows what the files hold (the sitter's screen must come
  // back on it); only writing fails, with this reason.
  if (error != EROFS && error != ENOSPC && error != EDQUOT && error != EACCES) fail("open");
  fd_ = files::openForReading(name_, access);
  if (fd_ < 0 && errno != ENOENT) fail("open");
  openError_ = error;
}

void RecordFile::open(const std::string& name, std::uint16_t recordLength, std::vector<int> widths,
                      unsigned mode) {
  layOut(name, recordLength, std::move(widths));
  openFile(mode, false);
}

void RecordFile::open(const RecordLayout& layout) {
  open(layout.file, layout.length, std::vector<int>(layout.widths.begin(), layout.widths.end()));
}

void RecordFile::openPrivate(const RecordLayout& layout) {
  layOut(layout.file, layout.length, std::vector<int>(layout.widths.begin(), layout.widths.end()));
  openFile(0600, true);
}

void RecordFile::close() {
  files::close(fd_);
  fd_ = -1;
  openError_ = 0;
}

void RecordFile::read(int number) {
  buffer_.assign(recordLength_, '\0');
  if (fd_ < 0 && openError_ != 0) return; // not there, and the disk cannot make it
  const std::int64_t at = static_cast<std::int64_t>(number - 1) * recordLength_;
  if (files::readAt(fd_, buffer_.data(), recordLength_, at) < 0) fail("read");
}

void RecordFile::write(int number) {
  if (openError_ != 0) {
    errno = openError_;
    fail("write");
  }
  if (private_ && !files::makeOwnerOnly(fd_)) fail("write");
  const std::int64_t at = static_cast<std::int64_t>(number - 1) * recordLength_;
  const std::int64_t before = files::length(fd_);
  // The whole record in one write, then synced: a kill leaves the old record or the new one.
  if (files::writeAt(fd_, buffer_.data(), recordLength_, at) && files::sync(fd_, name_)) return;
  // A disk that took part of it (full): what it took is cut off again, so that no partial
  // record stays behind.
  const int error = errno;
  if (before >= 0 && files::length(fd_) > before) files::truncate(fd_, before);
  errno = error;
  fail("write");
}

std::int64_t RecordFile::length() const {
  if (fd_ < 0 && openError_ != 0) return 0;
  const std::int64_t n = files::length(fd_);
  if (n < 0) fail("read");
  return n;
}

std::int64_t RecordFile::recordCount() const {
  if (recordLength_ == 0) return 0;
  const std::int64_t len = length();
  const std::int64_t q = len / recordLength_;
  const std::int64_t r = len % recordLength_;
  // Round to the nearest whole record, a half going to the even neighbour.
  if (2 * r > recordLength_ || (2 * r == recordLength_ && q % 2 == 1)) return q + 1;
  return q;
}

std::string RecordFile::field(int k) const {
  if (k < 1 || k > static_cast<int>(widths_.size())) return {};
  return buffer_.substr(static_cast<std::size_t>(offsets_[k - 1]),
                        static_cast<std::size_t>(widths_[k - 1]));
}

void RecordFile::setField(int k, std::string_view text) {
  if (k < 1 || k > static_cast<int>(widths_.size())) return;
  const auto width = static_cast<std::size_t>(widths_[k - 1]);
  std::string value(text.substr(0, width));
  value.resize(width, ' ');
  buffer_.replace(static_cast<std::size_t>(offsets_[k - 1]), width, value);
}

} // namespace kw
