// Fuzz target: any bytes from the terminal, in any split and timing, decode without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input_decoder.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kw::InputDecoder decoder;
  kw::Keyboard keyboard;
  kw::MouseDriver mouse;
  std::int64_t now = 0;
  std::size_t at = 0;
  while (at < size) {
    // The first byte of each chunk says how long it is and how much time passed.
    const std::size_t chunk = 1 + data[at] % 16;
    now += data[at] % 40;
    ++at;
    const std::size_t n = chunk < size - at ? chunk : size - at;
    auto events = decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), n), now);
    auto late = decoder.expire(now);
    events.insert(events.end(), late.begin(), late.end());
    for (const auto& e : events) {
      if (e.type == kw::InputEvent::Type::kKey) keyboard.push(e.key, e.altByPrefix);
      if (e.type == kw::InputEvent::Type::kMouse) mouse.report(e.column, e.row, e.buttons);
    }
    while (keyboard.keyWaiting() || keyboard.shiftFlags() != 0) {
      if (keyboard.keyWaiting()) keyboard.readKey();
      else keyboard.onWait();
    }
    if (mouse.column() < 1 || mouse.column() > 80 || mouse.row() < 1 || mouse.row() > 25)
      std::abort();
    at += n;
  }
  decoder.expire(now + 1000);
  if (decoder.deadline().has_value()) std::abort(); // nothing may stay pending for ever
  return 0;
}
