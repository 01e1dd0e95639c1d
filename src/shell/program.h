// The program-wide state every screen shares, created once in main and passed by reference.
#pragma once

#include <string>

#include "forms/form_engine.h"
#include "forms/forms.h"
#include "sitter/sitter_screen.h"
#include "storage/flag_files.h"
#include "ui/ui.h"

namespace kw {

// The sitter's screen as the shell hands it to runScreen.
inline constexpr SitterScreenRow kSitterScreenRow{prepareSitterScreen, runSitterScreen};

// Thrown to end the program in order (Quit): the terminal is restored on the way out.
struct ProgramExit {
  int status = 0;
};

struct Program;
// The dispatcher's entry (dispatcher.cpp).
void dispatchCommand(Program& program, MenuChoice choice);

struct Program {
  explicit Program(Platform& platform) : ui(platform) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Ui ui;
  Forms forms{ui};
  int& modeFlag{forms.modeFlag}; // kModeNormal, kModeModemError or kModeRebootRecovery
  char wallpaperChoice = '\0';
  // The sitter's screen the shell hands to runScreen, and how the main loop carries out a
  // menu choice.
  SitterScreenRow sitterScreen = kSitterScreenRow;
  void (*dispatch)(Program& program, MenuChoice choice) = dispatchCommand;
  bool errorHandlerInstalled = false;
  // What the program says on the normal screen after the terminal is restored, when it
  // ends on an error (the text screen goes away with the alternate screen).
  std::string farewell;
};

} // namespace kw
