// The serial port on a POSIX serial device: /dev/ttyS0 and /dev/ttyS1 for COM1 and COM2,
// or the devices named by KIDSWARDEN_COM1 and KIDSWARDEN_COM2 (a USB or Bluetooth modem, a
// phone, a pseudo-terminal).
#pragma once

#include <functional>

#include "platform/serial_line.h"

namespace kw {

// The device of COM`port`: the environment's choice, else /dev/ttyS0 or /dev/ttyS1.
std::string serialDevicePath(int port);

class SerialPort final : public SerialLine {
public:
  // `watch` is called with the descriptor when the port opens (the wait then watches it) and
  // with -1 when it closes.
  explicit SerialPort(std::function<void(int fd)> watch = {}) : watch_(std::move(watch)) {}
  ~SerialPort() override { close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  void open(int port, int baud) override;
  bool isOpen() const override { return fd_ >= 0; }
  void write(std::string_view bytes) override;
  std::optional<std::string> readItem() override;
  void close() override;
  // Reads what the device has sent, without waiting; true when anything came.
  bool takeIn();

  // How long a write may wait for the device before it is a time-out.
  static constexpr int kWriteTimeoutMs = 3000;

private:
  [[noreturn]] void fail(int code, const std::string& what);

  int fd_ = -1;
  std::string device_;
  ResponseReader reader_;
  std::function<void(int)> watch_;
};

} // namespace kw
