#include "forms/units/zip/unzip_archive.h"

#include <windows.h>

#include <minizip/unzip.h>

#include <optional>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/unique_handle.h"
#include "forms/files/entry_name.h"
#include "forms/files/entry_name_gbk.h"
#include "forms/values/gbk.h"

namespace forms {
namespace {

struct ZipTraits : base::NullIsInvalid<unzFile> {
  static void close(unzFile file) { unzClose(file); }
};
using ZipReader = base::UniqueHandle<ZipTraits>;

struct Entry {
  Text name;  // GBK, with the separators as stored
  unz_file_info info;
};

bool isFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folder and every missing folder above it.
bool makeFolderTree(const Text& folder) {
  if (isFolder(GetFileAttributesA(folder.c_str()))) return true;
  // Step by characters: a GBK trail byte can be 0x5C, and that is no separator.
  for (std::size_t at = 0; at < folder.size(); ++at) {
    if (IsDBCSLeadByte(static_cast<BYTE>(folder[at]))) {
      ++at;
    } else if (folder[at] == '\\' && at > 0) {
      CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    }
  }
  CreateDirectoryA(folder.c_str(), nullptr);
  return isFolder(GetFileAttributesA(folder.c_str()));
}

bool looksLikeZip(const Text& path) {
  base::KernelHandle file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 32) return false;
  unsigned char head[4];
  DWORD got = 0;
  return ReadFile(file.get(), head, sizeof(head), &got, nullptr) && got == 4 && head[0] == 'P' &&
         head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

// The current entry's header, its name made GBK; false when it cannot be read or its name
// has no GBK form.
bool readEntry(unzFile zip, Entry& entry) {
  if (unzGetCurrentFileInfo(zip, &entry.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  std::string name(entry.info.size_filename, '\0');
  std::string extra(entry.info.size_file_extra, '\0');
  if (unzGetCurrentFileInfo(zip, &entry.info, name.data(), name.size(), extra.data(), extra.size(),
                            nullptr, 0) != UNZ_OK)
    return false;
  std::optional<Text> gbk =
      entryNameAsGbk(name, static_cast<std::uint16_t>(entry.info.flag), extra);
  if (!gbk) return false;
  entry.name = std::move(*gbk);
  return true;
}

// Only stored and deflated entries are read. The zip library hands out an entry in a
// method it lacks (bzip2) as its raw bytes, and an encrypted one needs a password.
bool isReadable(const Entry& entry) {
  constexpr uLong kStored = 0, kDeflated = 8, kEncrypted = 1;
  const uLong method = entry.info.compression_method;
  return (method == kStored || method == kDeflated) && !(entry.info.flag & kEncrypted);
}

// By characters: a name that ends in a character with the trail byte 0x5C is a file.
bool isFolderEntry(const Entry& entry) {
  return (entry.info.external_fa & FILE_ATTRIBUTE_DIRECTORY) || gbkEndsWithOneOf(entry.name, "/\\");
}

// Made on a Unix system (the upper byte of "version made by" is 3) with the S_IFLNK mode.
bool isLinkEntry(const Entry& entry) {
  return (entry.info.version >> 8) == 3 && ((entry.info.external_fa >> 16) & 0170000) == 0120000;
}

// Every entry's header, in archive order, when every entry can be unpacked as it is: they
// are all looked at before anything is written, so a package that cannot be unpacked
// whole is not unpacked at all. Leaves the archive at its first entry.
std::optional<std::vector<Entry>> readAllEntries(unzFile zip, uLong count) {
  if (unzGoToFirstFile(zip) != UNZ_OK) return std::nullopt;
  // Grown entry by entry: the count is the archive's word, and a false one ends at the
  // first entry that is not there.
  std::vector<Entry> entries;
  for (uLong i = 0; i < count; ++i) {
    Entry& entry = entries.emplace_back();
    if (!readEntry(zip, entry) || !isSafeEntryName(entry.name) || !isReadable(entry))
      return std::nullopt;
    if (i + 1 < count && unzGoToNextFile(zip) != UNZ_OK) return std::nullopt;
  }
  if (unzGoToFirstFile(zip) != UNZ_OK) return std::nullopt;
  return entries;
}

void setTimes(HANDLE file, uLong dosDate) {
  FILETIME local, utc;
  if (DosDateTimeToFileTime(HIWORD(dosDate), LOWORD(dosDate), &local) &&
      LocalFileTimeToFileTime(&local, &utc)) {
    SetFileTime(file, &utc, &utc, &utc);
  }
}

// Reads the current entry whole, handing each piece to `take`; false when the entry is
// damaged, `take` refuses a piece or the CRC, checked once the last byte is read, differs.
template <typename Take>
bool readWhole(unzFile zip, Take take) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  std::vector<char> buffer(64 * 1024);
  bool ok = true;
  for (;;) {
    const int got = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!take(buffer.data(), static_cast<DWORD>(got))) {
      ok = false;
      break;
    }
  }
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  return ok;
}

// An entry that writes nothing is read all the same, for its CRC.
bool checkData(unzFile zip) {
  return readWhole(zip, [](const char*, DWORD) { return true; });
}

bool inflateInto(unzFile zip, const Entry& entry, const Text& path) {
  const DWORD existing = GetFileAttributesA(path.c_str());
  // Never write through a link that something else left there: replace the link itself.
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_REPARSE_POINT) &&
      !isFolder(existing)) {
    DeleteFileA(path.c_str());
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  base::KernelHandle out(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return false;
  const bool ok = readWhole(zip, [&](const char* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(out.get(), data, size, &written, nullptr) && written == size;
  });
  if (ok) setTimes(out.get(), entry.info.dosDate);
  out.close();
  if (!ok) {
    // A cut or damaged file must not be taken for a good one later.
    DeleteFileA(path.c_str());
    return false;
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  return true;
}

}  // namespace

int unzipArchive(const Text& archive, const Text& target, const UnzipProgress& progress) {
  if (archive.empty() || target.empty()) return -1;
  if (GetFileAttributesA(archive.c_str()) == INVALID_FILE_ATTRIBUTES) return -1;
  if (!makeFolderTree(target)) return 0;
  if (!looksLikeZip(archive)) return 0;

  ZipReader zip(unzOpen(archive.c_str()));
  unz_global_info global;
  if (!zip.get() || unzGetGlobalInfo(zip.get(), &global) != UNZ_OK) return 0;
  const uLong count = global.number_entry;
  const std::optional<std::vector<Entry>> entries = readAllEntries(zip.get(), count);
  if (!entries) return 0;

  const Text base = gbkEndsWithOneOf(target, "\\") ? target : target + "\\";
  for (uLong i = 0; i < count; ++i) {
    const Entry& entry = (*entries)[i];
    Text path = base + entry.name;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    if (isFolderEntry(entry)) {
      if (gbkEndsWithOneOf(path, "\\")) path.pop_back();
      if (!checkData(zip.get()) || !makeFolderTree(path)) return 0;
    } else if (isLinkEntry(entry)) {
      if (!checkData(zip.get())) return 0;
    } else if (!inflateInto(zip.get(), entry, path)) {
      return 0;
    }
    if (progress && !progress(static_cast<int>(static_cast<double>(i) / count * 100))) return 1;
    if (i + 1 < count && unzGoToNextFile(zip.get()) != UNZ_OK) return 0;
  }
  if (progress) progress(100);
  return 1;
}

}  // namespace forms
