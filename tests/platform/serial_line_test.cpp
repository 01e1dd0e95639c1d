// The serial port on a pseudo-terminal that plays the modem, and the response reader.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"

#include "platform/errors.h"
#include "pty_hayes_modem.h"

namespace kw {
namespace {

// One reader table row: bytes fed to a ResponseReader in a single call, and the items that must
// come out of it, in order. The name is also streamed with a failed comparison.
struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> items;
};

class ResponseItems : public ::testing::TestWithParam<ReaderCase> {};

// Everything is fed first, then next() is called until it returns nothing. An item that has not
// yet met its comma or return, as in "Unfinished item waits", must therefore give no partial item.
TEST_P(ResponseItems, AreSplitAtCommasAndReturns) {
  ResponseReader r;
  r.feed(GetParam().bytes);
  std::vector<std::string> items;
  while (auto item = r.next()) items.push_back(*item);
  EXPECT_EQ(items, GetParam().items) << GetParam().name;
}

// In "Echo and answer", the "\r\r\n" between the two items and the trailing "\r\n" make no empty
// items. In "Long item is cut", 1000 'x' and a return give a single item of exactly 256 'x', so
// the excess is dropped rather than split into more items. The binary case is built with an
// explicit length of 4 so that its NUL stays in the string.
INSTANTIATE_TEST_SUITE_P(
    Modems, ResponseItems,
    ::testing::Values(
        ReaderCase{"Echo and answer", "ATDT911\r\r\nOK\r\n", {"ATDT911", "OK"}},
        ReaderCase{"Leading blanks and line ends", "\r\n  \nBUSY\r", {"BUSY"}},
        ReaderCase{"Comma ends an item", "RING,NO CARRIER\r", {"RING", "NO CARRIER"}},
        ReaderCase{"Unfinished item waits", "NO DIAL", {}},
        ReaderCase{"Long item is cut", std::string(1000, 'x') + "\r", {std::string(256, 'x')}},
        ReaderCase{
            "Binary garbage", std::string("\x00\xff\x01\r", 4), {std::string("\x00\xff\x01", 3)}}),
    test::nameBy<&ReaderCase::name>());

// A Hayes modem on the far side of a pseudo-terminal left in its default modes, named by
// KIDSWARDEN_COM1.
class PtyModem : public ::testing::Test {
protected:
  // Point KIDSWARDEN_COM1 at the new pseudo-terminal so that open(1, ...) reaches this modem. Call
  // it before any SerialPort is opened in the test.
  void start(HayesModem::Options options = {}) {
    modem_ = std::make_unique<test::PtyHayesModem>(std::move(options));
    setenv("KIDSWARDEN_COM1", modem_->device().c_str(), 1);
  }
  // The variable is removed first, so no later test is left holding the path of a modem that is
  // being destroyed.
  void TearDown() override {
    unsetenv("KIDSWARDEN_COM1");
    modem_.reset();
  }
  // The next item from the port, waiting up to a second for it.
  static std::optional<std::string> nextItem(SerialPort& port) {
    // readItem is polled 100 times with 10 ms sleeps, about one second in all; a missing item
    // gives nullopt instead of failing the test here.
    for (int i = 0; i < 100; ++i) {
      if (auto item = port.readItem()) return item;
      usleep(10000);
    }
    return std::nullopt;
  }
  bool modemHeard(const std::string& bytes) {
    // Succeeds once the modem's record of what it heard equals bytes exactly, with 2000 passed as
    // the wait limit.
    return modem_->waitFor([&](const std::string& heard, const auto&) { return heard == bytes; },
                           2000);
  }
  termios lineModes() const {
    // Reads the modes through the fixture's own descriptor of the terminal, so it sees whatever
    // the port set through its own descriptor.
    termios t{};
    tcgetattr(modem_->line(), &t);
    return t;
  }
  std::unique_ptr<test::PtyHayesModem> modem_;
};

TEST_F(PtyModem, TheLineIsLeftCookedByTheFixture) {
  start();
  const termios t = lineModes();
  EXPECT_NE(t.c_lflag & ICANON, 0u); // so every raw setting below is the port's own
  EXPECT_NE(t.c_lflag & ECHO, 0u);
  EXPECT_NE(t.c_oflag & OPOST, 0u);
}

struct SpeedCase {
  int baud;
  speed_t speed;
};

// Each speed case pairs a baud number with the termios constant that both cfgetispeed and
// cfgetospeed must return, for example 2400 with B2400.
class LineModes : public PtyModem, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(LineModes, AreRawEightNOneAtTheChosenSpeedAndHangUpOnClose) {
  start();
  SerialPort port;
  port.open(1, GetParam().baud);
  const termios t = lineModes();
  EXPECT_EQ(cfgetispeed(&t), GetParam().speed);
  EXPECT_EQ(cfgetospeed(&t), GetParam().speed);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u); // the modem lines are ignored
  EXPECT_NE(t.c_cflag & CREAD, 0u);
  EXPECT_NE(t.c_cflag & HUPCL, 0u); // DTR drops when the port closes
  // Canonical mode, echo, signal keys and extended input processing all off.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  // No flow control, no return or newline translation and no stripping of the eighth bit, so
  // binary bytes arrive as sent.
  EXPECT_EQ(t.c_iflag & (IXON | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
  // Raw both ways: a line end goes out and comes in as it is.
  port.write("AT\r\n");
  EXPECT_TRUE(modemHeard("AT\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Speeds, LineModes,
                         ::testing::Values(SpeedCase{1200, B1200}, SpeedCase{2400, B2400}),
                         [](const auto& info) { return std::to_string(info.param.baud); });

TEST_F(PtyModem, EchoAnswerAndRingsInOneWriteAreItemsInOrder) {
  // The single answer holds three items separated by blank lines. The port must still yield it as
  // separate items after the echoed command, and the blank lines give no items.
  start({.echo = true, .answers = {{0, "RING\r\n\r\nRING\r\n\r\nBUSY"}}});
  SerialPort port;
  port.open(1, 2400);
  port.write("ATDT5551234\r");
  std::vector<std::string> items;
  // Four separate waits; a missing item only shortens the vector, so the comparison shows which
  // one is absent.
  for (int i = 0; i < 4; ++i)
    if (auto item = nextItem(port)) items.push_back(*item);
  EXPECT_EQ(items, (std::vector<std::string>{"ATDT5551234", "RING", "RING", "BUSY"}));
  // The modem records the dial with the text after "ATD", and the answer exactly as it sent it.
  EXPECT_EQ(modem_->events(), (std::vector<std::string>{"dial T5551234", "answer RING\r\n\r\n"
                                                                         "RING\r\n\r\nBUSY"}));
}

TEST_F(PtyModem, WhatCameBeforeTheCallIsNotAnAnswer) {
  start();
  SerialPort port;
  port.open(1, 1200);
  port.close();
  // OLD\r reaches the line while no port is open; the 20 ms sleeps let it arrive and then let any
  // unflushed byte through.
  modem_->say("OLD\r");
  usleep(20000);
  port.open(1, 1200); // input flushed
  usleep(20000);
  EXPECT_FALSE(port.readItem().has_value());
}

TEST_F(PtyModem, TheCallHasTheLineToItselfAndGivesItUpWhenItEnds) {
  start();
  int exclusive = -1;
  {
    SerialPort port;
    port.open(1, 1200);
    // TIOCGEXCL reports whether the terminal is in exclusive mode; 1 means the port set it on
    // open.
    ASSERT_EQ(ioctl(modem_->line(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    // Another program's open meets the lock, whoever runs it: the port is busy (55).
    const int other = open(modem_->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0); // root passes the exclusive mode; the lock binds root too
    // A non-blocking exclusive flock must fail while the port holds its lock.
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
    port.close();
  }
  // Checked after the port's scope has ended, so both close() and the destructor have run.
  ASSERT_EQ(ioctl(modem_->line(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0); // a later call by an ordinary user can open it
  SerialPort again;
  again.open(1, 1200); // the lock went with the call
  EXPECT_TRUE(again.isOpen());
}

TEST_F(PtyModem, ALineLockedByAnotherProgramIsBusy) {
  start();
  const int other = open(modem_->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  // The lock is taken before the port tries to open the line. The FAIL below is reached only if
  // open does not throw.
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  SerialPort port;
  try {
    port.open(1, 1200);
    FAIL() << "opened a locked line";
  } catch (const SerialDeviceError& e) {
    EXPECT_EQ(e.code, kErrorFileAlreadyOpen) << e.what();
  }
  EXPECT_FALSE(port.isOpen());
  close(other);
}

TEST_F(PtyModem, TheWaitWatchesThePortOnlyWhileItIsOpen) {
  start();
  WaitSources sources;
  SerialPort port(&sources);
  port.open(1, 1200);
  // Opening registers the port's descriptor with the sources, and closing removes it.
  EXPECT_EQ(sources.size(), 1u);
  port.close();
  EXPECT_EQ(sources.size(), 0u); // a closed descriptor is never polled
}

TEST_F(PtyModem, ADeviceThatGoesAwayIsAFaultAndLeavesTheWait) {
  start();
  WaitSources sources;
  SerialPort port(&sources);
  port.open(1, 1200);
  modem_->unplug(); // the USB modem pulled out
  std::vector<pollfd> fds;
  sources.appendTo(fds);
  ASSERT_EQ(fds.size(), 1u);
  // After unplugging, poll must report the single descriptor within a second. dispatch on index 0
  // then returns true to end the wait and drops the source.
  ASSERT_EQ(poll(fds.data(), fds.size(), 1000), 1);
  EXPECT_TRUE(sources.dispatch(fds, 0)); // the wait ends ...
  EXPECT_EQ(sources.size(), 0u);         // ... and does not see the dead line again
  try {
    // The next read turns the dead line into kErrorDeviceFault and closes the port.
    port.readItem();
    FAIL() << "no error";
  } catch (const SerialDeviceError& e) {
    EXPECT_EQ(e.code, kErrorDeviceFault);
  }
  EXPECT_FALSE(port.isOpen());
}

TEST_F(PtyModem, AWriteTheDeviceNeverTakesIsATimeOut) {
  start();
  modem_->holdReading(true); // the modem takes nothing
  // No wait sources here, and 200 as the second argument.
  SerialPort port(nullptr, 200);
  port.open(1, 1200);
  const std::string lots(4096, 'A');
  const auto t0 = std::chrono::steady_clock::now();
  try {
    // With the modem taking nothing, 1000 writes of 4096 bytes each, about 4 MB, cannot all go
    // through, so a write must give up with kErrorDeviceTimeout. Within two seconds, the port must
    // then be closed.
    for (int i = 0; i < 1000; ++i) port.write(lots);
    FAIL() << "no error";
  } catch (const SerialDeviceError& e) {
    EXPECT_EQ(e.code, kErrorDeviceTimeout);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  EXPECT_FALSE(port.isOpen());
}

TEST_F(PtyModem, DrainingADeviceThatTakesNothingEndsInItsTime) {
  start();
  modem_->holdReading(true);
  SerialPort port;
  port.open(1, 1200);
  port.write("ATH\r");
  const auto t0 = std::chrono::steady_clock::now();
  // drain(300) must return within 600 ms even though nothing is read. It must not discard the
  // output: ATH\r is still heard once reading resumes.
  port.drain(300);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(600));
  modem_->holdReading(false);
  EXPECT_TRUE(modemHeard("ATH\r")); // what was written is still on its way
}

struct MissingCase {
  const char* name;
  const char* path;
};

class MissingDevice : public ::testing::TestWithParam<MissingCase> {};

// A path that does not exist and /dev/null, which exists but is no terminal, must both raise
// kErrorDeviceUnavailable, with the path named in the message.
TEST_P(MissingDevice, IsUnavailable) {
  setenv("KIDSWARDEN_COM2", GetParam().path, 1);
  SerialPort port;
  try {
    port.open(2, 1200);
    FAIL() << "opened " << GetParam().path;
  } catch (const SerialDeviceError& e) {
    EXPECT_EQ(e.code, kErrorDeviceUnavailable) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().path), std::string::npos);
  }
  unsetenv("KIDSWARDEN_COM2");
  EXPECT_FALSE(port.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Devices, MissingDevice,
                         ::testing::Values(MissingCase{"NoSuchDevice", "/dev/ttyKW-none"},
                                           MissingCase{"NotATerminal", "/dev/null"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SerialDevicePath, ComPortsAndTheirEnvironmentNames) {
  // Both variables are cleared first so that values left by other tests cannot change the
  // defaults. COM n maps to /dev/ttyS(n-1), and KIDSWARDEN_COMn overrides it.
  unsetenv("KIDSWARDEN_COM1");
  unsetenv("KIDSWARDEN_COM2");
  EXPECT_EQ(serialDevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(serialDevicePath(2), "/dev/ttyS1");
  setenv("KIDSWARDEN_COM2", "/dev/ttyACM0", 1);
  EXPECT_EQ(serialDevicePath(2), "/dev/ttyACM0");
  unsetenv("KIDSWARDEN_COM2");
}

} // namespace
} // namespace kw
