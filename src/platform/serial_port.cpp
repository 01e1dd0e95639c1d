// The serial port: termios raw 8N1, never blocking, exclusive, the modem lines ignored.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/monotonic_clock.h"

namespace kw {
namespace {

// The error code of a failed open: no such device or no permission is "unavailable", a
// port another program holds is "already open", anything else a fault.
int openErrorCode(int error) {
  switch (error) {
  case ENOENT:
  case ENXIO:
  case ENODEV:
  case EACCES:
  case EPERM:
  case ENOTDIR: return kErrorDeviceUnavailable;
  case EBUSY: return kErrorFileAlreadyOpen;
  default: return kErrorDeviceFault;
  }
}

} // namespace

std::string serialDevicePath(int port) {
  const char* name = port == 2 ? "KIDSWARDEN_COM2" : "KIDSWARDEN_COM1";
  if (const char* path = std::getenv(name); path && *path) return path;
  return port == 2 ? "/dev/ttyS1" : "/dev/ttyS0";
}

void SerialPort::fail(int code, const std::string& what) {
  const std::string reason = what + " \"" + device_ + "\": " + std::strerror(errno);
  close();
  throw SerialDeviceError(code, reason);
}

void SerialPort::open(int port, int baud) {
  close();
  device_ = serialDevicePath(port);
  // Not the controlling terminal, and no wait for the carrier (a cable without DCD).
  fd_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    const int code = openErrorCode(error);
    errno = error;
    fail(code, "cannot open");
  }
  if (!isatty(fd_)) {
    errno = ENOTTY;
    fail(kErrorDeviceUnavailable, "not a serial device:");
  }
  if (ioctl(fd_, TIOCEXCL) != 0)
    fail(errno == EBUSY ? kErrorFileAlreadyOpen : kErrorDeviceFault, "cannot claim");
  termios t{};
  if (tcgetattr(fd_, &t) != 0) fail(kErrorDeviceFault, "cannot set up");
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
  t.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL; // modem lines ignored; DTR dropped on close
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t speed = baud == 2400 ? B2400 : B1200;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  if (tcsetattr(fd_, TCSANOW, &t) != 0) fail(kErrorDeviceFault, "cannot set up");
  tcflush(fd_, TCIFLUSH); // what came before the call is not an answer to it
  reader_.clear();
  if (watch_) watch_(fd_);
}

void SerialPort::write(std::string_view bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    fail(kErrorDeviceFault, "not open:");
  }
  const std::int64_t deadline = monotonicNow() + kWriteTimeoutMs;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      fail(kErrorDeviceFault, "cannot write to");
    const std::int64_t left = deadline - monotonicNow();
    if (left <= 0) {
      errno = ETIMEDOUT;
      fail(kErrorDeviceTimeout, "no answer from");
    }
    pollfd p{fd_, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}

bool SerialPort::takeIn() {
  if (fd_ < 0) return false;
  bool any = false;
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      reader_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
      any = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return any;
    // The device went away in the middle of a call (a USB modem unplugged).
    if (n < 0) fail(kErrorDeviceFault, "lost");
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR))) {
      errno = EIO;
      fail(kErrorDeviceFault, "lost");
    }
    return any; // no data now
  }
}

std::optional<std::string> SerialPort::readItem() {
  takeIn();
  return reader_.next();
}

void SerialPort::close() {
  if (fd_ < 0) return;
  if (watch_) watch_(-1);
  int dtr = TIOCM_DTR;
  ioctl(fd_, TIOCMBIC, &dtr); // hang up the line, whatever the device does on close
  tcflush(fd_, TCIOFLUSH);    // what a dead modem never took would hold the close up
  ::close(fd_);
  fd_ = -1;
  reader_.clear();
}

} // namespace kw
