// The serial port (COM1, COM2) as the program sees it: opened at 1200 or 2400 baud, 8N1;
// bytes written; whole text items read as the modem sends them; closed. Failures are the
// four serial-device errors.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kw {

// Splits what a modem sends into text items: leading blanks and line ends are skipped, an
// item ends at a comma or a carriage return. Pure: bytes in, items out.
class ResponseReader {
public:
  // An item is cut at this many bytes; the rest up to its end is dropped.
  static constexpr std::size_t kLongestItem = 256;

  void feed(std::string_view bytes);
  std::optional<std::string> next();
  bool hasItem() const { return !items_.empty(); }
  void clear();

private:
  std::deque<std::string> items_;
  std::string current_;
  bool started_ = false;
};

class SerialLine {
public:
  virtual ~SerialLine() = default;
  // Opens COM`port` (1 or 2) at `baud` (1200 or 2400), 8 data bits, no parity, 1 stop bit,
  // closing it first if it is open. Throws SerialDeviceError.
  virtual void open(int port, int baud) = 0;
  virtual bool isOpen() const = 0;
  // Sends the bytes; throws SerialDeviceError (24 when the device does not take them in time).
  virtual void write(std::string_view bytes) = 0;
  // A whole text item, when one has come; what came so far is read without waiting. Throws
  // SerialDeviceError (25) once the device has gone away.
  virtual std::optional<std::string> readItem() = 0;
  // Waits, at most `timeoutMs`, until what was written has left for the device; a dead
  // device never holds it up longer.
  virtual void drain(int timeoutMs) = 0;
  // Gives up the port (exclusive use ends), drops DTR and closes it; nothing when it is not
  // open. What the device never took by then is thrown away.
  virtual void close() = 0;
};

} // namespace kw
