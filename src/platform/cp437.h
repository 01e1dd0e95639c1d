// Code page 437: the PC character set the text screen stores, and its conversions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

// The Unicode character a CP437 byte shows on the PC screen (0 and 255 show as a blank).
char32_t cp437ToUnicode(std::uint8_t byte);

// The CP437 byte for a Unicode character, or -1 when the PC character set has none.
int unicodeToCp437(char32_t ch);

// Turns a readable UTF-8 literal into the CP437 bytes the screen stores. Characters
// outside the PC character set become '?'.
std::string cp437(std::string_view utf8);

// Plain ASCII for a CP437 byte, for terminals whose locale is not UTF-8.
char asciiStandIn(std::uint8_t byte);

// Appends the UTF-8 encoding of a character.
void appendUtf8(std::string& out, char32_t ch);

// Decodes one UTF-8 character from the front of `bytes`; returns the bytes used (0 when
// the sequence is incomplete, so more input is needed) and sets `ch` (U+FFFD when invalid).
std::size_t decodeUtf8(std::string_view bytes, char32_t& ch);

} // namespace kw
