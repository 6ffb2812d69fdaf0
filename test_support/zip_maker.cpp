/*
 * Builds a whole zip archive in one string. For each entry it writes a local header followed by
 * the name, extra field and stored data, and it collects a matching central directory record. It
 * then appends the directory and an end record that points back at it. Both headers take their
 * shared fields from putEntryFields, so the two always agree. Per-entry fields let tests set
 * flags, odd methods, a wrong CRC or data that cannot be inflated.
 */
#include "test_support/zip_maker.h"

#include <zlib.h>

namespace test_support {
namespace {

// Writes the low 16 bits of v, low byte first, and drops any higher bits.
void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// Little-endian 32 bits: put32(out, 0x04034B50) appends the bytes 50 4B 03 04.
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// The fields that the local header and the central directory share, from the version
// needed to the extra field's length.
void putEntryFields(std::string& out, const ZipEntry& e, std::uint16_t method, std::uint32_t crc,
                    std::size_t storedSize) {
  put16(out, 20);
  put16(out, e.flags);
  put16(out, method);
  put16(out, e.dosTime);
  put16(out, e.dosDate);
  put32(out, crc);
  put32(out, static_cast<std::uint32_t>(storedSize));
  put32(out, static_cast<std::uint32_t>(e.data.size()));
  put16(out, static_cast<std::uint32_t>(e.name.size()));
  put16(out, static_cast<std::uint32_t>(e.extra.size()));
}

// Negative window bits give a raw deflate stream with no zlib header or trailer, the form zip
// entries carry. The buffer is deflateBound plus slack so that a single Z_FINISH call ends the
// stream; it is then trimmed to total_out.
std::string deflateRaw(const std::string& data) {
  z_stream z = {};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

std::string makeZip(const std::vector<ZipEntry>& entries) {
  std::string file, directory;
  for (const ZipEntry& e : entries) {
    // A method of 0 or more overrides compression and stores the data as given. For example,
    // deflate true with method -1 gives method 8 and compressed data, deflate false gives 0, and
    // method 12 gives 12 with the plain bytes.
    const bool deflated = e.deflate && e.method < 0;
    std::string stored = deflated ? deflateRaw(e.data) : e.data;
    // A final block of the reserved type: inflate stops with a data error.
    if (e.damaged) stored = std::string("\x07", 1) + stored;
    // The CRC covers e.data, the uncompressed data, so a damaged entry still carries a CRC that
    // matches its contents.
    std::uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
    if (e.wrongCrc) crc ^= 0x5A5A5A5A;
    const auto method = static_cast<std::uint16_t>(e.method >= 0 ? e.method : deflated ? 8 : 0);

    // Offset of this entry's local header, which the central directory record below points back
    // to.
    const auto offset = static_cast<std::uint32_t>(file.size());
    put32(file, 0x04034B50);
    putEntryFields(file, e, method, crc, stored.size());
    file += e.name + e.extra + stored;

    put32(directory, 0x02014B50);
    put16(directory, e.madeBy);
    putEntryFields(directory, e, method, crc, stored.size());
    // File comment length, disk number start and internal attributes, all zero.
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, e.externalAttributes);
    put32(directory, offset);
    directory += e.name + e.extra;
  }
  // The end record holds disk numbers 0 and 0, the entry count on this disk and in total, the
  // directory's size and offset, and an empty comment. Counts are cast to 16 bits and sizes to 32
  // bits, with no zip64 records.
  const auto directoryAt = static_cast<std::uint32_t>(file.size());
  file += directory;
  put32(file, 0x06054B50);
  put16(file, 0);
  put16(file, 0);
  put16(file, static_cast<std::uint32_t>(entries.size()));
  put16(file, static_cast<std::uint32_t>(entries.size()));
  put32(file, static_cast<std::uint32_t>(directory.size()));
  put32(file, directoryAt);
  put16(file, 0);
  return file;
}

}  // namespace test_support
