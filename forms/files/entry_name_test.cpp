/*
 * Checks isSafeEntryName, which refuses zip entry names that could reach outside the extraction
 * folder or name a device. Also checks entryNameAsGbk, which takes an entry's name from its UTF-8
 * flag, a Unicode path field or its stored bytes. The helpers le, field and unicodePath build
 * extra-field bytes by hand, so each row sets the id, size, version and CRC it needs.
 */
#include "forms/files/entry_name.h"
#include "forms/files/entry_name_gbk.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace forms {
namespace {

// Refused: a leading separator, any colon (drive letters and streams), parts made only of dots and
// blanks other than ".", under either separator, and device names whatever their case, extension
// or trailing blanks.
TEST(EntryName, RefusesNamesThatLeaveTheTargetFolder) {
  const char* refused[] = {
      "",
      "/etc/passwd",
      "\\Windows\\win.ini",
      "\\\\server\\share\\a.txt",
      "\\\\?\\C:\\a.txt",
      "\\\\.\\PhysicalDrive0",
      "C:\\a.txt",
      "C:/a.txt",
      "C:a.txt",
      "d:",
      "a.txt:stream",
      "dir/a.txt::$DATA",
      "..",
      "../a.txt",
      "..\\a.txt",
      "a/../../b.txt",
      "a\\..\\..\\b.txt",
      "a/..\\b.txt",
      "a/..",
      "a/.../b",
      "a/.. /b",
      "CON",
      "prn.txt",
      "CONIN$",
      "dir/conout$.log",
      "dir/nul.txt",
      "dir/nul.tar.gz",
      "Com1",
      "lpt9.log",
      "aux .txt",
  };
  for (const char* name : refused) EXPECT_FALSE(isSafeEntryName(name)) << name;
}

// Accepted: dots inside a name, a "." part, a trailing separator, and names that only begin like a
// device, such as com10 or LPT0.
TEST(EntryName, AcceptsPlainRelativeNames) {
  const char* accepted[] = {
      "a.txt",
      "a..b.txt",
      "..a",
      "a..",
      ".config/",
      ".config/settings",
      "./a.txt",
      "bin/deep/c.dll",
      "bin\\deep\\c.dll",
      "folder/",
      "console.txt",
      "com10.txt",
      "com0.txt",
      "LPT0",
      "com.txt",
      "comx.txt",
      "Talvery.exe",
      "main_update/update.exe",
      "\xCD\xBC\xC6\xAC/\xB1\xED.txt",  // GBK folder and file names
  };
  for (const char* name : accepted) EXPECT_TRUE(isSafeEntryName(name)) << name;
}

// The explicit length 8 keeps the zero byte; a std::string built from the pointer alone would end
// at "ok".
TEST(EntryName, ANameIsReadToItsFullLength) {
  // A zero byte must not hide what follows it from the check.
  EXPECT_FALSE(isSafeEntryName(std::string("ok\0/../x", 8)));
}

std::string le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

// Two bytes of id and two of size, low byte first, then the data; a size above 0xFFFF would be cut
// to 16 bits.
std::string field(std::uint32_t id, const std::string& data) {
  return le(id, 2) + le(static_cast<std::uint32_t>(data.size()), 2) + data;
}

// Info-ZIP's Unicode path field: a version, the CRC-32 of the stored name, the UTF-8 name.
// Its comment field (0x6375) has the same layout.
std::string unicodePath(const std::string& crcOf, const std::string& utf8, int version = 1,
                        std::uint32_t id = 0x7075) {
  // The CRC is taken of crcOf, so a row can give a field made for a name other than the one
  // stored.
  const auto crc =
      crc32(0, reinterpret_cast<const Bytef*>(crcOf.data()), static_cast<uInt>(crcOf.size()));
  // One version byte and four CRC bytes come before the name: the five bytes the reader needs
  // before it uses a field.
  return field(id, le(static_cast<std::uint32_t>(version), 1) +
                       le(static_cast<std::uint32_t>(crc), 4) + utf8);
}

// Both sides as escapes: "\xE8\xAF\xB4" is UTF-8 of the character whose GBK is
// "\xCB\xB5"; "\xE4\xB9\x97" is "\x81\x5C"; "\xED\x95\x9C" is a Hangul syllable.
TEST(EntryNameAsGbk, ConvertsWhatTheEntrySaysIsUtf8) {
  constexpr std::uint16_t kUtf8 = 0x0800;
  const std::string stored = "\xE8\xAF\xB4.txt";  // UTF-8 bytes with no flag
  // A field of another id placed before the Unicode one, which the reader must step over by its
  // size.
  const std::string time = field(0x5455, "\x01\xAA\xF2\xC0\x5E");
  struct Case {
    const char* what;
    std::string stored;
    std::uint16_t flags;
    std::string extra;
    // substr(0, 8) leaves a size of 5 with 4 bytes behind it, and substr(0, 11) a size of 8 with
    // 7, so both fields run past the end and the stored name stands. The last row is a 4-byte
    // field, too short for a CRC, then one stray byte, too few to start another field.
    std::optional<Text> name;
  } cases[] = {
      {"GBK as stored", "\xCB\xB5/\x81\x5C", 0, "", Text("\xCB\xB5/\x81\x5C")},
      {"flagged", "\xE8\xAF\xB4/\xE4\xB9\x97", kUtf8, "", Text("\xCB\xB5/\x81\x5C")},
      {"flagged, any other flag set too", "a.txt", kUtf8 | 0x0008, "", Text("a.txt")},
      {"every other flag", "\xE8\xAF\xB4", 0xF7FF, "", Text("\xE8\xAF\xB4")},
      {"flagged, no GBK form", "\xED\x95\x9C", kUtf8, "", std::nullopt},
      {"flagged, no UTF-8", "\xCB\xB5", kUtf8, "", std::nullopt},
      {"flagged: the field is not read", "\xE8\xAF\xB4", kUtf8, unicodePath("\xE8\xAF\xB4", "x"),
       Text("\xCB\xB5")},
      {"field", stored, 0, unicodePath(stored, "\xE4\xB9\x97.txt"), Text("\x81\x5C.txt")},
      {"field after another", stored, 0, time + unicodePath(stored, stored), Text("\xCB\xB5.txt")},
      {"field with no GBK form", stored, 0, unicodePath(stored, "\xED\x95\x9C"), std::nullopt},
      {"field of another name", "\xCB\xB5", 0, unicodePath("\xCB\xB6", "a"), Text("\xCB\xB5")},
      {"comment field", "\xCB\xB5", 0, unicodePath("\xCB\xB5", "a", 1, 0x6375), Text("\xCB\xB5")},
      {"field of version 2", "\xCB\xB5", 0, unicodePath("\xCB\xB5", "a", 2), Text("\xCB\xB5")},
      {"field with no name", "\xCB\xB5", 0, unicodePath("\xCB\xB5", ""), Text()},
      {"field cut in its CRC", "\xCB\xB5", 0, unicodePath("\xCB\xB5", "").substr(0, 8),
       Text("\xCB\xB5")},
      {"field that runs past the end", "\xCB\xB5", 0, unicodePath("\xCB\xB5", "abc").substr(0, 11),
       Text("\xCB\xB5")},
      // The CRC's last byte right after a field too short to hold it.
      {"field one byte short of its CRC", "\xCB\xB5", 0,
       field(0x7075, "\x01" + unicodePath("\xCB\xB5", "").substr(5, 3)) +
           unicodePath("\xCB\xB5", "").substr(8, 1),
       Text("\xCB\xB5")},
  };
  // Comparing optional<Text> makes the rows that expect none checks too.
  for (const Case& c : cases)
    EXPECT_EQ(entryNameAsGbk(c.stored, c.flags, c.extra), c.name) << c.what;
}

}  // namespace
}  // namespace forms
