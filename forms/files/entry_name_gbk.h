#pragma once
// A zip entry's name as the GBK bytes that every text of the system is.
#include <cstdint>
#include <optional>
#include <string_view>

#include "forms/values/text.h"

namespace forms {

// Bit 11 of an entry's general-purpose flag: its name is stored in UTF-8.
constexpr std::uint16_t kZipNameIsUtf8 = 0x0800;

// A name flagged as UTF-8 is converted. So is the name in an Info-ZIP Unicode path field
// (id 0x7075 in `extra`) whose CRC is the stored name's: writers that store UTF-8 without
// the flag add one, and a tool that renamed the entry without mending the field leaves a
// CRC that no longer matches. Any other name is GBK bytes as stored. None when the name to
// convert is not UTF-8 or holds a character that GBK cannot write.
std::optional<Text> entryNameAsGbk(std::string_view stored, std::uint16_t flags,
                                   std::string_view extra);

}  // namespace forms
