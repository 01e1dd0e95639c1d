// Start-up in a data folder, the main loop's clock and the error handler.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "test_support.h"
#include "ui/primitives.h"

namespace kw {
namespace {

using test::fileExists;
using test::readFile;
using test::writeFile;

class StartUp : public test::InTempDir {
protected:
  StartUp() : program(platform) {}
  // Runs start-up and the main loop until the script is used up.
  void run() {
    platform.setIdleLimitMs(idleLimitMs);
    EXPECT_THROW(runProgram(program), ScriptExhausted);
  }
  FakePlatform platform;
  Program program;
  std::int64_t idleLimitMs = 500;
};

TEST_F(StartUp, FirstRunInAnEmptyFolder) {
  run();
  EXPECT_EQ(readFile("edchk.nst"), "5");
  EXPECT_TRUE(fileExists("walpr.nst"));
  EXPECT_EQ(readFile("walpr.nst"), "");
  EXPECT_EQ(readFile("colors.nst"), " 1         7         7         1        ");
  EXPECT_EQ(readFile("modem.nst"), "11Y1"); // the record files are open, with their defaults
  EXPECT_EQ(readFile("alarms.nst").size(), 75u);
  EXPECT_EQ(readFile("work.nst"), "");
  EXPECT_EQ(program.modeFlag, kModeNormal);
  // No picture yet: the wallpaper, the title line, the status line and the clock.
  EXPECT_TRUE(test::matchesFixture(platform, "startup_first_run"));
}

TEST_F(StartUp, FirstRunOnAMonochromeDisplay) {
  platform.setMonochrome(true);
  run();
  EXPECT_EQ(readFile("colors.nst"), " 7         0         0         7        ");
  EXPECT_EQ(platform.attributeAt(25, 1), 0x07);
}

TEST_F(StartUp, RebootFlagZeroEntersRecovery) {
  writeFile("edchk.nst", "0");
  idleLimitMs = 10000; // the modem reminder, then the refusal without a password
  run();
  EXPECT_EQ(program.modeFlag, kModeRebootRecovery);
  EXPECT_EQ(readFile("edchk.nst"), "0");     // only Quit writes "5" again
  EXPECT_TRUE(test::fileExists("work.nst")); // the sitter's screen's entry opened the files
  EXPECT_EQ(platform.textAt(25, 1, 36), "Press the F10 key for the Main Menu.");
}

TEST_F(StartUp, WallpaperChoiceTwoFillsRowsTwoToTwentyFour) {
  writeFile("walpr.nst", "2");
  writeFile("sitter.clr", std::string("\xFD\0\xB8\0\0\xA0\x0F", 7) + std::string(4000, 'X'));
  run();
  std::string shade;
  for (int i = 0; i < 80; ++i) shade += "\u2593";
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(platform.rowText(row), shade) << row;
    EXPECT_EQ(platform.attributeAt(row, 40), 0x71) << row; // normal colours: blue on grey
  }
}

// A picture file cut off inside its 7-byte header is no picture: the wallpaper stands in.
class CutPicture : public StartUp, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CutPicture, ShorterThanItsHeaderShowsTheWallpaper) {
  writeFile("sitter.clr", std::string("\xFD\0\xB8\0\0\xA0\x0F", GetParam()));
  run();
  const bool wallpaper =
      platform.rowText(12) == platform.rowText(2) && platform.textAt(12, 1, 1) == "\u2593";
  EXPECT_EQ(wallpaper, GetParam() < 7) << GetParam() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Lengths, CutPicture, ::testing::Values(0u, 3u, 6u, 7u));

TEST_F(StartUp, ColourPictureIsShownByteForByteUnderTheTitleAndStatusLines) {
  std::string image;
  for (int i = 0; i < 2000; ++i) {
    image += static_cast<char>('A' + i % 26);
    image += static_cast<char>(0x1E);
  }
  writeFile("sitter.clr", std::string("\xFD\0\xB8\0\0\xA0\x0F", 7) + image);
  run();
  EXPECT_EQ(platform.screen().word(1, 0), makeCell('A' + 80 % 26, 0x1E));
  EXPECT_EQ(platform.screen().word(23, 79), makeCell('A' + (24 * 80 - 1) % 26, 0x1E));
  EXPECT_EQ(platform.rowText(1).substr(0, 9), "Main Menu");
  EXPECT_EQ(platform.rowText(25).substr(0, 36), "Press the F10 key for the Main Menu.");
}

TEST_F(StartUp, StatusRowHasItsTextBlanksAndTheRunningClock) {
  platform.setDateTime(2026, 12, 12, 21, 59, 58);
  platform.pause(2500);
  idleLimitMs = 0;
  run();
  const std::string row = platform.rowText(25);
  EXPECT_EQ(row.substr(0, 36), "Press the F10 key for the Main Menu.");
  EXPECT_EQ(row.substr(36, 31), std::string(31, ' '));
  EXPECT_EQ(row.substr(67), "Time 22:00:00"); // ticked over midnight of the hour
  EXPECT_EQ(platform.attributeAt(25, 68), 0x71);
  EXPECT_FALSE(platform.screen().cursorVisible());
}

TEST_F(StartUp, CtrlCIsAnOrdinaryKey) {
  platform.key("Ctrl+C").pause(1000);
  run(); // the program is still waiting after the key: nothing ended it
  EXPECT_EQ(platform.rowText(25).substr(0, 9), "Press the");
}

TEST_F(StartUp, UnusableFlagFileStopsTheStartWithTheReason) {
  std::filesystem::create_directory("edchk.nst");
  EXPECT_EQ(runProgram(program), 1);
  EXPECT_EQ(platform.rowText(1).substr(0, 27), "KidsWarden could not start.");
  EXPECT_NE(platform.rowText(2).find("edchk.nst"), std::string::npos);
  EXPECT_NE(program.farewell.find("Is a directory"), std::string::npos);
}

class ErrorHandler : public StartUp {};

TEST_F(ErrorHandler, FatalErrorClearsTheScreenAndSaysWhatFailed) {
  run();
  handleRuntimeError(program, 0, "cannot open \"sitter.clr\": No such file or directory");
  EXPECT_EQ(platform.tones().back(), (RecordedTone{185, 3}));
  EXPECT_EQ(platform.rowText(1).substr(0, 40), "Enter  FILES=20  in your CONFIG.SYS file");
  EXPECT_EQ(platform.rowText(2).rfind("cannot open \"sitter.clr\": No such file or directory", 0),
            0u);
  EXPECT_EQ(platform.rowText(3), std::string(80, ' '));
  EXPECT_EQ(platform.attributeAt(3, 1), 0x07);
  EXPECT_EQ(platform.screen().cursorRow(), 3); // after the line break
  EXPECT_NE(program.farewell.find("FILES=20"), std::string::npos);
}

TEST_F(ErrorHandler, SerialDeviceErrorIsReportedAndSurvived) {
  run();
  platform.setIdleLimitMs(100000);
  for (int code :
       {kErrorDeviceTimeout, kErrorDeviceFault, kErrorDeviceUnavailable, kErrorFileAlreadyOpen}) {
    program.modeFlag = kModeNormal;
    const auto start = platform.monotonicMs();
    handleRuntimeError(program, code, "modem");
    EXPECT_EQ(platform.textAt(20, 52, 18), "Please check modem") << code;
    EXPECT_EQ(platform.attributeAt(20, 52), 0xF7) << code; // blinking Background colour
    EXPECT_EQ(program.modeFlag, kModeModemError) << code;
    EXPECT_GE(platform.monotonicMs() - start, 4000) << code; // tone, then the 4 s pause
    EXPECT_EQ(platform.screen().foreground(), program.ui.scheme.background) << code;
  }
}

TEST_F(ErrorHandler, KeyEndsTheModemMessageEarly) {
  run();
  platform.pause(1000).key("x");
  const auto start = platform.monotonicMs();
  handleRuntimeError(program, kErrorDeviceTimeout, "modem");
  EXPECT_LT(platform.monotonicMs() - start, 1500);
}

} // namespace
} // namespace kw
