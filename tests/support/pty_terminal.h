// Runs a program in a pseudo-terminal and reads its screen through libvterm, a real
// terminal emulator: characters, colours, blink, and the terminal modes it sets.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace kw::test {

struct CellColour {
  bool indexed = false;
  int index = -1; // for an indexed colour
  int r = 0, g = 0, b = 0;
  bool isDefault = false;
  bool operator==(const CellColour&) const = default;
};

struct ScreenCell {
  std::string text; // UTF-8
  CellColour fg, bg;
  bool blink = false;
  bool reverse = false, bold = false, underline = false;
};

class PtyTerminal {
public:
  PtyTerminal(const std::string& program, const std::string& workDir,
              const std::map<std::string, std::string>& env, int rows = 25, int columns = 80,
              const std::vector<std::string>& args = {});
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void send(const std::string& bytes);
  // Reads the program's output until `done` holds or `timeoutMs` passes.
  bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);
  // Reads output for a while (to see that nothing happens).
  void settle(int ms);
  bool waitForText(int row, const std::string& text, int timeoutMs = 5000);
  void resize(int rows, int columns);

  std::string rowText(int row) const; // 1-based
  ScreenCell cell(int row, int column) const;
  // The cursor, 1-based, and the attributes the next character written gets.
  std::pair<int, int> cursorPosition() const;
  ScreenCell pen() const;
  pid_t pid() const { return pid_; }
  // Waits for the program to end; its wait status, or -1 when it did not end in time.
  int waitExit(int timeoutMs = 5000);
  bool running();

  // Modes the program set on the terminal.
  bool altScreen = false;
  bool cursorVisible = true;
  int mouseMode = 0;
  std::string output;            // every byte the program wrote
  std::int64_t lastOutputMs = 0; // when the program last wrote (monotonic milliseconds)
  // At most this many bytes a second are read, as over a serial line (a pseudo-terminal has
  // no line speed of its own); 0: as fast as they come.
  int lineSpeed = 0;

private:
  void pump(int timeoutMs);

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  int rows_, columns_;
  std::int64_t lineStartMs_ = -1; // the slow line's reads are counted from here
  std::size_t lineStartBytes_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

} // namespace kw::test
