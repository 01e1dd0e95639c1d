// The serial port on a POSIX serial device: /dev/ttyS0 and /dev/ttyS1 for COM1 and COM2,
// or the devices named by KIDSWARDEN_COM1 and KIDSWARDEN_COM2 (a USB or Bluetooth modem, a
// phone, a pseudo-terminal).
#pragma once

#include <termios.h>

#include "platform/serial_line.h"
#include "platform/wait_sources.h"

namespace kw {

// The device of COM`port`: the environment's choice, else /dev/ttyS0 or /dev/ttyS1.
std::string serialDevicePath(int port);

class SerialPort final : public SerialLine {
public:
  // How long a write may wait for the device before it is a time-out.
  static constexpr int kWriteTimeoutMs = 3000;

  // While the port is open it is a source of `sources` (when given): the wait then ends
  // when the modem answers.
  explicit SerialPort(WaitSources* sources = nullptr, int writeTimeoutMs = kWriteTimeoutMs)
      : sources_(sources), writeTimeoutMs_(writeTimeoutMs) {}
  ~SerialPort() override { close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  void open(int port, int baud) override;
  bool isOpen() const override { return fd_ >= 0; }
  void write(std::string_view bytes) override;
  std::optional<std::string> readItem() override;
  void drain(int timeoutMs) override;
  void close() override;

private:
  [[noreturn]] void fail(int code, const std::string& what);
  // Sets the line to raw 8N1 at `baud` and reads the settings back.
  void setUpLine(int baud);
  // Reads what the device has sent, without waiting; true when anything came or the
  // device was found gone (then lost_ is set and the next read reports it).
  bool takeIn();

  int fd_ = -1;
  int baud_ = 1200;
  bool lost_ = false;
  std::string device_;
  ResponseReader reader_;
  WaitSources* sources_;
  WaitSources::Handle source_;
  int writeTimeoutMs_;
};

} // namespace kw
