#pragma once
// Character structure of GBK (code page 936) byte strings.
#include <cstddef>
#include <string_view>

#include "forms/values/text.h"

namespace forms {

// 0x81..0xFE start a two-byte character; 0x80 and 0xFF stand alone, as on the platform.
// A trail byte may lie in 0x40..0x7E: the byte after a lead byte is never read as ASCII.
constexpr bool isGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Bytes of the character that starts at pos: 2 for a lead byte with a byte after it,
// else 1 (a lead byte cut off at the end stands alone).
inline std::size_t gbkCharLength(std::string_view text, std::size_t pos) {
  return isGbkLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// The same for a reader of bytes from outside that looks for delimiters: a trail byte lies
// in 0x40..0xFE, so a lower byte after a lead byte ('/', '>', '?', a control byte) makes no
// character with it and is read for itself, while a trail byte that equals a delimiter
// ('\\', '|', ']') stays part of its character.
inline std::size_t gbkDelimitedCharLength(std::string_view text, std::size_t pos) {
  const std::size_t n = gbkCharLength(text, pos);
  return n == 2 && static_cast<unsigned char>(text[pos + 1]) < 0x40 ? 1 : n;
}

// Offset just after the last character of text that is one of `chars` (ASCII), 0 when
// there is none. A path is cut and judged by characters, read from its start: the trail
// byte 0x5C of some 116 characters ("\x81\x5C" and the like) is no backslash.
std::size_t gbkAfterLastOf(std::string_view text, std::string_view chars);

// Whether the last character of text is one of `chars`, read the same way.
bool gbkEndsWithOneOf(std::string_view text, std::string_view chars);

// Full-width forms of ASCII characters (the ideographic blank counting as the blank)
// become the ASCII character; everything else, other double-byte characters included,
// is copied as it is.
Text foldFullWidth(std::string_view text);

}  // namespace forms
