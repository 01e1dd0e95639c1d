// A data file of one fixed-length record of fixed-width text fields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// A record file's fixed layout: its name, record length and field widths.
struct RecordLayout {
  const char* file;
  std::uint16_t length;
  std::span<const int> widths;
};

// The sum of a layout's field widths, for checks at compile time.
template <typename Widths> constexpr int totalWidth(const Widths& widths) {
  int sum = 0;
  for (int w : widths) sum += w;
  return sum;
}

// A field's text without its trailing blanks (NUL bytes of a never-written field stay).
std::string withoutTrailingBlanks(std::string_view text);

class RecordFile {
public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  ~RecordFile();

  // Opens (creating an empty file when there is none) for reading and writing; lays the
  // fields over the buffer. `mode` is the permission of a new file: the family's data is
  // for its owner only.
  void open(const std::string& name, std::uint16_t recordLength, std::vector<int> widths,
            unsigned mode = 0600);
  void open(const RecordLayout& layout);
  // Opens a file that holds a secret: never through a symbolic link, and made readable by
  // its owner only whenever it is written.
  void openPrivate(const RecordLayout& layout);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // A file the disk would not open for writing (full, read-only) is read all the same, or
  // read as empty when it is not there; writing it is an error with the disk's reason.
  bool writable() const { return openError_ == 0; }

  // Fills the buffer with record `number`; bytes past the end of the file become NUL.
  void read(int number = 1);
  // Writes the whole buffer as record `number` and makes it durable before returning.
  void write(int number = 1);
  // The file's length in bytes.
  std::int64_t length() const;
  // The number of whole records, rounded to the nearest (a half to even).
  std::int64_t recordCount() const;

  // Field k (from 1), full width, as stored in the buffer.
  std::string field(int k) const;
  // Stores `text` in field k: left-aligned, blank-padded, cut to the width.
  void setField(int k, std::string_view text);

  const std::string& name() const { return name_; }
  const std::string& buffer() const { return buffer_; }
  std::uint16_t recordLength() const { return recordLength_; }

private:
  [[noreturn]] void fail(const char* action) const;

  void layOut(const std::string& name, std::uint16_t recordLength, std::vector<int> widths);
  // Opens for writing, else for reading only (openError_ keeps why); throws when neither.
  void openFile(unsigned mode, bool secret);

  int fd_ = -1;
  int openError_ = 0;
  bool private_ = false;
  std::string name_;
  std::uint16_t recordLength_ = 0;
  std::vector<int> widths_;
  std::vector<int> offsets_;
  std::string buffer_;
};

} // namespace kw
