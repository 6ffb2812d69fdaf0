// Zip entry names are the package's, not ours. A name judged safe is checked again here
// against the plain rules, so a slip in the check's own splitting shows; the name is
// first read as an entry's header gives it, with a flag and an extra field.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "forms/files/entry_name.h"
#include "forms/files/entry_name_gbk.h"

namespace {

bool plainlyUnsafe(std::string_view name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
  if (name.find(':') != std::string_view::npos) return true;
  std::size_t begin = 0;
  while (begin <= name.size()) {
    std::size_t end = name.find_first_of("/\\", begin);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(begin, end - begin) == "..") return true;
    begin = end + 1;
  }
  return false;
}

void check(std::string_view name) {
  if (forms::isSafeEntryName(name) && plainlyUnsafe(name)) __builtin_trap();
}

}  // namespace

// Input: the flag's low byte (bit 0 stands for the UTF-8 flag), the name's length, the
// name, then the extra field.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check(input);
  if (size < 2) return 0;
  const std::uint16_t flags = (data[0] & 1) ? 0x0800 : 0;
  const std::size_t nameSize = data[1] < size - 2 ? data[1] : size - 2;
  const std::string_view name = input.substr(2, nameSize);
  if (std::optional<forms::Text> gbk =
          forms::entryNameAsGbk(name, flags, input.substr(2 + nameSize)))
    check(*gbk);
  return 0;
}
