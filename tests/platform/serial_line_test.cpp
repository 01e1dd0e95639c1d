// The serial port on a pseudo-terminal that plays the modem, and the response reader.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace kw {
namespace {

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> items;
};

class ResponseItems : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ResponseItems, AreSplitAtCommasAndReturns) {
  ResponseReader r;
  r.feed(GetParam().bytes);
  std::vector<std::string> items;
  while (auto item = r.next()) items.push_back(*item);
  EXPECT_EQ(items, GetParam().items) << GetParam().name;
}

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
    [](const auto& info) {
      std::string n;
      for (char c : std::string(info.param.name))
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return n;
    });

// A modem on the far side of a pseudo-terminal, named by KIDSWARDEN_COM1.
class PtyModem : public ::testing::Test {
protected:
  void SetUp() override {
    char name[256];
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    termios t{};
    tcgetattr(master_, &t);
    cfmakeraw(&t);
    tcsetattr(master_, TCSANOW, &t);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    setenv("KIDSWARDEN_COM1", name, 1);
  }
  void TearDown() override {
    unsetenv("KIDSWARDEN_COM1");
    if (master_ >= 0) close(master_);
    close(slave_);
  }
  std::string heard() {
    std::string out;
    char buf[512];
    for (int i = 0; i < 20; ++i) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) break;
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  void answer(const std::string& s) {
    ASSERT_EQ(write(master_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  int master_ = -1, slave_ = -1;
};

TEST_F(PtyModem, CommandsGoOutAndAnswersComeBackAsItems) {
  SerialPort port;
  port.open(1, 2400);
  ASSERT_TRUE(port.isOpen());
  port.write("ATDT911\r");
  EXPECT_EQ(heard(), "ATDT911\r");
  answer("\r\nBUSY\r\n");
  std::optional<std::string> item;
  for (int i = 0; i < 50 && !item; ++i) {
    item = port.readItem();
    if (!item) usleep(10000);
  }
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(*item, "BUSY");
  port.close();
  EXPECT_FALSE(port.isOpen());
}

TEST_F(PtyModem, WhatCameBeforeTheCallIsNotAnAnswer) {
  SerialPort port;
  port.open(1, 1200);
  port.close();
  answer("OLD\r");
  usleep(20000);
  port.open(1, 1200); // input flushed
  usleep(20000);
  EXPECT_FALSE(port.readItem().has_value());
}

TEST_F(PtyModem, ADeviceThatGoesAwayIsAFault) {
  SerialPort port;
  port.open(1, 1200);
  close(master_); // the USB modem unplugged
  master_ = -1;
  try {
    for (int i = 0; i < 10; ++i) port.readItem();
    FAIL() << "no error";
  } catch (const SerialDeviceError& e) {
    EXPECT_EQ(e.code, kErrorDeviceFault);
  }
  EXPECT_FALSE(port.isOpen());
}

TEST_F(PtyModem, AWriteTheDeviceNeverTakesIsATimeOut) {
  SerialPort port;
  port.open(1, 1200);
  const std::string lots(4096, 'A');
  try {
    for (int i = 0; i < 1000; ++i) port.write(lots); // the modem reads nothing
    FAIL() << "no error";
  } catch (const SerialDeviceError& e) {
    EXPECT_EQ(e.code, kErrorDeviceTimeout);
  }
  EXPECT_FALSE(port.isOpen());
}

struct MissingCase {
  const char* name;
  const char* path;
};

class MissingDevice : public ::testing::TestWithParam<MissingCase> {};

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
