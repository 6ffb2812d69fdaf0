/*
 * Tests unzipArchive by building archives in memory with makeZip, writing them into a temporary
 * folder and unpacking them into its "out" subfolder. The fixture records every progress value the
 * callback receives and can answer through an optional function, so each test checks both the
 * files left behind and the progress sequence. The cases cover normal unpacking, folder creation,
 * attributes and times, CRC and damage failures, the up-front refusal of unreadable or unsafe
 * entries, names with a 0x5C trail byte, link entries, stopping from the callback, and inputs that
 * are no archive.
 */
#include "forms/units/zip/unzip_archive.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "test_support/temp_folder.h"
#include "test_support/zip_maker.h"

namespace forms {
namespace {

using test_support::makeZip;
using test_support::TempFolder;
using test_support::ZipEntry;

// kFolder goes into an entry's external attributes; the other two are bits of the general-purpose
// flag word: bit 0 marks encryption, bit 11 a UTF-8 name.
constexpr std::uint32_t kFolder = FILE_ATTRIBUTE_DIRECTORY;
constexpr std::uint16_t kEncrypted = 0x0001;
constexpr std::uint16_t kUtf8Name = 0x0800;

class UnzipTest : public ::testing::Test {
 protected:
  // Writes the archive as package.zip and unpacks it into "out", noting the progress.
  int unzip(const std::vector<ZipEntry>& entries, bool (*answer)(int) = nullptr) {
    dir.write("package.zip", makeZip(entries));
    return unzipFile(dir / "package.zip", answer);
  }
  int unzipFile(const std::string& archive, bool (*answer)(int) = nullptr) {
    progress.clear();
    // The value is recorded before the answer is asked, so a false answer still shows up in
    // progress; with no answer the unpacking always goes on.
    return unzipArchive(archive, dir / "out", [&](int percent) {
      progress.push_back(percent);
      return answer ? answer(percent) : true;
    });
  }
  bool has(const std::string& relative) const { return dir.exists("out\\" + relative); }
  std::string content(const std::string& relative) const { return dir.read("out\\" + relative); }

  TempFolder dir;
  std::vector<int> progress;
};

TEST_F(UnzipTest, UnpacksFilesAndFoldersInArchiveOrderReportingProgress) {
  const std::string big(200000, 'z');
  ASSERT_EQ(unzip({{"Talvery.exe", "program"},
                   {"main_update/", "", false, kFolder},
                   {"main_update/update.exe", big},
                   {"empty/", "", false, kFolder},
                   {"plain.txt", "stored", false}}),
            1);
  EXPECT_EQ(content("Talvery.exe"), "program");
  EXPECT_EQ(content("main_update\\update.exe"), big);
  EXPECT_EQ(content("plain.txt"), "stored");
  EXPECT_TRUE(has("empty"));
  // Five entries: after entry i the callback gets i / 5 * 100, giving 0, 20, 40, 60 and 80, then
  // the closing 100.
  EXPECT_EQ(progress, (std::vector<int>{0, 20, 40, 60, 80, 100}));
}

TEST_F(UnzipTest, MakesTheTargetAndItsParentsButNoFolderForAFileEntry) {
  dir.write("package.zip", makeZip({{"a.txt", "a"}, {"sub/b.txt", "b"}, {"c.txt", "c"}}));
  // The trailing backslash and the missing x and y folders are handled by makeFolderTree; a.txt is
  // written, then sub/b.txt fails because no entry made its folder, so the result is 0.
  ASSERT_EQ(unzipArchive(dir / "package.zip", dir / "x\\y\\out\\", nullptr), 0);
  EXPECT_EQ(dir.read("x\\y\\out\\a.txt"), "a");
  EXPECT_FALSE(dir.exists("x\\y\\out\\sub"));
  EXPECT_FALSE(dir.exists("x\\y\\out\\c.txt")) << "the unpacking stops at the failed entry";
}

TEST_F(UnzipTest, AFolderEntryMadeWithoutTheDirectoryAttributeStillMakesAFolder) {
  // No directory attribute, but the name ends in '/', so isFolderEntry still treats it as a
  // folder.
  ASSERT_EQ(unzip({{"bin/", "", false}, {"bin/x.dll", "x"}}), 1);
  EXPECT_EQ(content("bin\\x.dll"), "x");
}

TEST_F(UnzipTest, ReadOnlyFlagsAreNeitherKeptNorInTheWay) {
  dir.makeFolder("out");
  dir.write("out\\old.txt", "old");
  SetFileAttributesA((dir / "out\\old.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  // The old read-only file is overwritten because inflateInto resets its attributes before opening
  // it with CREATE_ALWAYS.
  ASSERT_EQ(unzip({{"old.txt", "new", true, FILE_ATTRIBUTE_READONLY},
                   {"ro.txt", "r", true, FILE_ATTRIBUTE_READONLY}}),
            1);
  EXPECT_EQ(content("old.txt"), "new");
  for (const char* name : {"old.txt", "ro.txt"}) {
    EXPECT_FALSE(GetFileAttributesA((dir / "out\\" + name).c_str()) & FILE_ATTRIBUTE_READONLY)
        << name;
  }
}

TEST_F(UnzipTest, FileTimesComeFromTheEntry) {
  ASSERT_EQ(unzip({{"t.txt", "t"}}), 1);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExA((dir / "out\\t.txt").c_str(), GetFileExInfoStandard, &data));
  FILETIME local;
  WORD date = 0, time = 0;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToDosDateTime(&local, &date, &time);
  // setTimes turns the local DOS time into UTC; converting back must give the entry's default date
  // and time exactly.
  EXPECT_EQ(date, ZipEntry{}.dosDate);
  EXPECT_EQ(time, ZipEntry{}.dosTime);
}

TEST_F(UnzipTest, ABadEntryStopsTheUnpackingAndLeavesNoFileBehind) {
  struct Case {
    const char* name;
    ZipEntry bad;
  };
  ZipEntry crc{"bad.bin", std::string(5000, 'c')};
  crc.wrongCrc = true;
  ZipEntry storedCrc{"bad.bin", "stored data", false};
  storedCrc.wrongCrc = true;
  ZipEntry damaged{"bad.bin", std::string(5000, 'd')};
  damaged.damaged = true;
  // Entries that write no file are read for their CRC all the same.
  ZipEntry link{"bad.bin", "../target", false, 0120777u << 16, 0x031E};
  link.wrongCrc = true;
  ZipEntry folder{"bad.bin/", "x", false, kFolder};
  folder.wrongCrc = true;
  for (const Case& c :
       {Case{"crc mismatch", crc}, Case{"stored crc mismatch", storedCrc}, Case{"damaged", damaged},
        Case{"link crc mismatch", link}, Case{"folder crc mismatch", folder}}) {
    ASSERT_EQ(unzip({{"first.txt", "1"}, c.bad, {"last.txt", "3"}}), 0) << c.name;
    EXPECT_EQ(content("first.txt"), "1") << c.name;
    EXPECT_FALSE(has("bad.bin")) << c.name;
    EXPECT_FALSE(has("last.txt")) << c.name;
    // Only first.txt reported 0; the bad entry returns before its own report.
    EXPECT_EQ(progress, std::vector<int>{0}) << c.name;
  }
}

ZipEntry withFlags(ZipEntry entry, std::uint16_t flags, int method = -1) {
  entry.flags = flags;
  entry.method = method;
  return entry;
}

// Entries that cannot be unpacked as they are refuse the package whole: the zip library
// would hand out an entry in a method it lacks as its compressed bytes.
TEST_F(UnzipTest, AnEntryThatCannotBeUnpackedAsItIsStopsEverythingBeforeAnyWrite) {
  // The data is not in these methods at all; isReadable refuses them by method number alone.
  const ZipEntry raw{"other.bin", "BZh91AY&SY, the bytes of another method"};
  std::vector<ZipEntry> refused = {
      withFlags(raw, 0, 12),  // bzip2
      withFlags(raw, 0, 9),   // deflate64
      withFlags(raw, 0, 14),  // LZMA
      withFlags(raw, 0, 98),  // PPMd
      withFlags(raw, 1, 99),  // AES
      withFlags({"secret.txt", "no password needed"}, kEncrypted),
      withFlags({"secret.txt", "no password needed", false}, kEncrypted),
      // Flagged as UTF-8: a character with no GBK form, and bytes that are no UTF-8.
      withFlags({u8"\uD55C.txt", "h"}, kUtf8Name),
      withFlags({"\xCA\xFD.txt", "g"}, kUtf8Name),
  };
  for (const char* name :
       {"../evil.txt", "..\\evil.txt", "a/../../evil.txt", "/evil.txt", "\\evil.txt",
        "C:\\evil.txt", "C:evil.txt", "\\\\srv\\share\\evil.txt", "a.txt:evil", "con"}) {
    refused.push_back({name, "evil"});
  }
  for (const ZipEntry& bad : refused) {
    const std::string what = bad.name + " method " + std::to_string(bad.method);
    // readAllEntries refuses before any write, so even first.txt is absent and the callback is
    // never called, though the out folder itself was already made.
    EXPECT_EQ(unzip({{"first.txt", "1"}, bad, {"last.txt", "3"}}), 0) << what;
    EXPECT_FALSE(has("first.txt")) << what;
    EXPECT_FALSE(dir.exists("evil.txt")) << what;
    EXPECT_TRUE(progress.empty()) << what;
  }
}

// An Info-ZIP Unicode path field: version 1, the CRC of the stored name, the UTF-8 name;
// a field of another kind before it.
std::string unicodePathField(const std::string& crcOf, const std::string& utf8) {
  // Writes v as the given number of little-endian bytes.
  auto le = [](std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    return out;
  };
  const auto crc =
      crc32(0, reinterpret_cast<const Bytef*>(crcOf.data()), static_cast<uInt>(crcOf.size()));
  // Header 0x5455, size 5: one flag byte and a four-byte time.
  const std::string time = le(0x5455, 2) + le(5, 2) + le(1, 1) + le(0x5EC0F2AA, 4);
  // For the name 说明2.txt in UTF-8 (11 bytes) the size field is 5 + 11 = 16: one version byte, four
  // CRC bytes, then the name.
  return time + le(0x7075, 2) + le(static_cast<std::uint32_t>(5 + utf8.size()), 2) + le(1, 1) +
         le(static_cast<std::uint32_t>(crc), 4) + utf8;
}

// Names are written in GBK, and judged by characters: a trail byte 0x5C is no separator.
TEST_F(UnzipTest, NamesAreWrittenInGbkAndReadByCharacters) {
  // Unflagged, but the field's CRC matches the stored name, so the name is taken from the field.
  ZipEntry fieldNamed{u8"说明2.txt", "named by its field"};
  fieldNamed.extra = unicodePathField(fieldNamed.name, u8"说明2.txt");
  ZipEntry fieldOfAnotherName{"中.txt", "the field is another name's"};
  // The field's CRC belongs to "older.txt", not to the stored name, so the stored name is the one
  // written.
  fieldOfAnotherName.extra = unicodePathField("older.txt", u8"别.txt");
  ASSERT_EQ(unzip({withFlags({u8"数据/", "", false, kFolder}, kUtf8Name),
                   withFlags({u8"数据/说明.txt", "flagged"}, kUtf8Name),
                   {"数据/乗", "a file", true, FILE_ATTRIBUTE_ARCHIVE},
                   {"乗/", "", false, kFolder},
                   {"乗/x.txt", "in a folder named with the trail byte"},
                   {"空乗", "", false, kFolder},
                   fieldNamed,
                   fieldOfAnotherName}),
            1);
  EXPECT_EQ(content("数据\\说明.txt"), "flagged");
  EXPECT_EQ(content("数据\\乗"), "a file");
  EXPECT_EQ(content("乗\\x.txt"), "in a folder named with the trail byte");
  EXPECT_TRUE(has("空乗"));
  EXPECT_EQ(content("说明2.txt"), "named by its field");
  EXPECT_EQ(content("中.txt"), "the field is another name's");

  // A target folder named so gets its separator too.
  ASSERT_EQ(unzipArchive(dir / "package.zip", dir / "乗", nullptr), 1);
  EXPECT_EQ(dir.read("乗\\数据\\说明.txt"), "flagged");
}

TEST_F(UnzipTest, NamesWithDotsUnpackNormally) {
  // Dots inside a name or at its start are accepted; only the names refused above stop the
  // package.
  ASSERT_EQ(unzip({{"a..b.txt", "ab"}, {".config/", "", false, kFolder}, {".config/x", "x"}}), 1);
  EXPECT_EQ(content("a..b.txt"), "ab");
  EXPECT_EQ(content(".config\\x"), "x");
}

TEST_F(UnzipTest, SymbolicLinkEntriesAreNotCreated) {
  ZipEntry link{"link", "../../outside", false, 0120777u << 16, 0x031E};
  ASSERT_EQ(unzip({link, {"after.txt", "a"}}), 1);
  EXPECT_FALSE(has("link"));
  EXPECT_EQ(content("after.txt"), "a");
  // Two entries give 0 and 50, then the closing 100, although the link wrote nothing.
  EXPECT_EQ(progress, (std::vector<int>{0, 50, 100}));
}

TEST_F(UnzipTest, AFalseFromTheProgressStopsWithSuccess) {
  // After a the answer to 0 is true; after b the answer to 25 is false, so unzipArchive returns 1
  // with c and d never touched.
  const int result =
      unzip({{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}}, [](int p) { return p < 25; });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(has("a"));
  EXPECT_TRUE(has("b"));
  EXPECT_FALSE(has("c"));
  EXPECT_EQ(progress, (std::vector<int>{0, 25}));
}

TEST_F(UnzipTest, RefusesWhatIsNoArchive) {
  const std::string zip = makeZip({{"a.txt", "a"}});
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"shorter than 32 bytes", zip.substr(0, 31)},
      {"no local header first", "XX" + zip},
      {"signature without a directory", std::string("PK\x03\x04", 4) + std::string(60, '\0')},
  };
  for (const Case& c : cases) {
    dir.write("bad.zip", c.bytes);
    EXPECT_EQ(unzipFile(dir / "bad.zip"), 0) << c.name;
    EXPECT_FALSE(has("a.txt")) << c.name;
  }
  // Missing paths or archive.
  EXPECT_EQ(unzipFile(dir / "missing.zip"), -1);
  EXPECT_EQ(unzipFile(""), -1);
  dir.write("good.zip", zip);
  EXPECT_EQ(unzipArchive(dir / "good.zip", "", nullptr), -1);
  // A target below a file cannot be made.
  dir.write("file", "f");
  // makeFolderTree cannot create a folder below a file, so the target check returns 0.
  EXPECT_EQ(unzipArchive(dir / "good.zip", dir / "file\\out", nullptr), 0);
}

}  // namespace
}  // namespace forms
