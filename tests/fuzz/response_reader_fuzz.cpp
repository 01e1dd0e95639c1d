// Fuzz target: any bytes from the serial line split into items no longer than the reader
// keeps, whatever way they arrive in pieces.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/serial_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kw::ResponseReader reader;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte says how the rest arrives: in pieces of that many bytes.
  const std::size_t piece = size > 0 ? 1 + data[0] % 32 : 1;
  for (std::size_t at = size > 0 ? 1 : 0; at < size; at += piece) {
    reader.feed(bytes.substr(at, piece));
    while (auto item = reader.next()) {
      if (item->size() > kw::ResponseReader::kLongestItem) std::abort();
      if (item->find_first_of(",\r") != std::string::npos) std::abort();
      if (!item->empty() && ((*item)[0] == ' ' || (*item)[0] == '\n')) std::abort();
    }
  }
  return 0;
}
