#include <windows.h>

#include "forms/values/gbk_utf8.h"
#include "forms/values/gbk_wide.h"

namespace forms {

std::optional<Text> utf8ToGbk(const std::string& utf8) {
  if (utf8.empty()) return Text();
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
  // Bytes that are no UTF-8 arrive as U+FFFD, and a character with no GBK code leaves as
  // "?" or a look-alike (best fit): only a text that converts back to itself is exact.
  Text gbk = narrow(wide);
  if (widen(gbk) != wide) return std::nullopt;
  return gbk;
}

}  // namespace forms
