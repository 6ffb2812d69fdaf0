#include "forms/files/entry_name_gbk.h"

#include <zlib.h>

#include <string>

#include "forms/values/gbk_utf8.h"

namespace forms {
namespace {

constexpr std::uint16_t kUnicodePathField = 0x7075;

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The UTF-8 name of a version 1 Unicode path field made for this stored name: after the
// version byte comes the CRC-32 of the stored name, then the name.
std::optional<std::string_view> unicodePath(std::string_view extra, std::string_view stored) {
  while (extra.size() >= 4) {
    const std::uint32_t id = littleEndian(extra, 0, 2);
    const std::size_t size = littleEndian(extra, 2, 2);
    // A field that runs past the end leaves the rest unreadable.
    if (size > extra.size() - 4) return std::nullopt;
    const std::string_view data = extra.substr(4, size);
    if (id == kUnicodePathField && data.size() >= 5 && data[0] == 1) {
      const auto crc =
          crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size()));
      if (littleEndian(data, 1, 4) == crc) return data.substr(5);
    }
    extra.remove_prefix(4 + size);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Text> entryNameAsGbk(std::string_view stored, std::uint16_t flags,
                                   std::string_view extra) {
  if (flags & kZipNameIsUtf8) return utf8ToGbk(std::string(stored));
  if (std::optional<std::string_view> utf8 = unicodePath(extra, stored))
    return utf8ToGbk(std::string(*utf8));
  return Text(stored);
}

}  // namespace forms
