// The serial port: termios raw 8N1, never blocking, exclusive for the call, the modem lines
// ignored.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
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

// What a line set up for the call holds, read back from the device; empty when it took
// every setting, else what it did not take.
std::string settingsNotTaken(const termios& t, speed_t speed, int baud) {
  if (cfgetospeed(&t) != speed || cfgetispeed(&t) != speed)
    return "did not take " + std::to_string(baud) + " baud";
  if ((t.c_cflag & CSIZE) != CS8 || (t.c_cflag & (PARENB | CSTOPB)) != 0)
    return "did not take 8 data bits, no parity, 1 stop bit";
  if ((t.c_cflag & (CLOCAL | CREAD | HUPCL)) != (CLOCAL | CREAD | HUPCL) ||
      (t.c_cflag & CRTSCTS) != 0)
    return "did not take the modem-line settings";
  if ((t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) != 0 || (t.c_oflag & OPOST) != 0 ||
      (t.c_iflag & (IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT)) != 0)
    return "did not take raw mode";
  return "";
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
  // The call has the line to itself: the lock binds every program that locks it, root
  // included; the exclusive mode keeps other opens by ordinary users out.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
    fail(errno == EWOULDBLOCK ? kErrorFileAlreadyOpen : kErrorDeviceFault, "in use:");
  if (ioctl(fd_, TIOCEXCL) != 0) fail(kErrorDeviceFault, "cannot claim");
  setUpLine(baud);
  tcflush(fd_, TCIFLUSH); // what came before the call is not an answer to it
  reader_.clear();
  lost_ = false;
  if (sources_)
    source_ = sources_->add({fd_, [this] { return takeIn(); }, [this] { lost_ = true; }});
}

void SerialPort::setUpLine(int baud) {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) fail(kErrorDeviceFault, "cannot set up");
  cfmakeraw(&t);
  t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
  t.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL; // modem lines ignored; DTR dropped on close
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  const speed_t speed = baud == 2400 ? B2400 : B1200;
  baud_ = baud == 2400 ? 2400 : 1200;
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  if (tcsetattr(fd_, TCSANOW, &t) != 0) fail(kErrorDeviceFault, "cannot set up");
  // tcsetattr succeeds when any one setting was taken: a call at whatever speed the device
  // kept would never reach the modem.
  termios now{};
  if (tcgetattr(fd_, &now) != 0) fail(kErrorDeviceFault, "cannot set up");
  if (const std::string missing = settingsNotTaken(now, speed, baud_); !missing.empty()) {
    errno = EINVAL;
    fail(kErrorDeviceFault, missing + ":");
  }
}

void SerialPort::write(std::string_view bytes) {
  if (fd_ < 0 || lost_) {
    errno = fd_ < 0 ? EBADF : EIO;
    fail(kErrorDeviceFault, fd_ < 0 ? "not open:" : "lost");
  }
  const std::int64_t deadline = monotonicNow() + writeTimeoutMs_;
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
  if (fd_ < 0 || lost_) return lost_;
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
    // Nothing to read (0) is also what a hung-up line answers: ask which it is.
    pollfd p{fd_, POLLIN, 0};
    if (n < 0 || (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)))) {
      lost_ = true; // the device went away in the middle of a call (a USB modem unplugged)
      source_.reset();
      return true;
    }
    return any;
  }
}

std::optional<std::string> SerialPort::readItem() {
  takeIn();
  if (auto item = reader_.next()) return item; // what came before the loss still counts
  if (lost_) {
    errno = EIO;
    fail(kErrorDeviceFault, "lost");
  }
  return std::nullopt;
}

void SerialPort::drain(int timeoutMs) {
  if (fd_ < 0 || lost_) return;
  const std::int64_t deadline = monotonicNow() + timeoutMs;
  for (;;) {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    const std::int64_t left = deadline - monotonicNow();
    if (left <= 0) return; // a device that takes nothing does not hold the hang-up up
    // Sleep about as long as the queued bytes take on the line (10 bits each).
    const std::int64_t lineMs = static_cast<std::int64_t>(queued) * 10000 / baud_ + 1;
    poll(nullptr, 0, static_cast<int>(std::min(left, lineMs)));
  }
}

void SerialPort::close() {
  if (fd_ < 0) return;
  source_.reset(); // a closed descriptor is never left in the wait
  ioctl(fd_, TIOCNXCL);
  int dtr = TIOCM_DTR;
  ioctl(fd_, TIOCMBIC, &dtr); // hang up the line, whatever the device does on close
  tcflush(fd_, TCIOFLUSH);    // what a dead modem never took would hold the close up
  ::close(fd_);               // the lock goes with the descriptor
  fd_ = -1;
  lost_ = false;
  reader_.clear();
}

} // namespace kw
