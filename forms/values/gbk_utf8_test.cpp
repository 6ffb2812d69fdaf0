#include "forms/values/gbk_utf8.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

// Both sides are written as escapes, so the cases do not depend on the literals' charset.
TEST(Utf8ToGbk, ConvertsWhatGbkWritesAndRefusesTheRest) {
  struct Case {
    const char* utf8;
    std::optional<Text> gbk;
  } cases[] = {
      {"", Text()},
      {"abc 123\r\n", Text("abc 123\r\n")},
      {"\xE4\xB8\xAD\xE6\x96\x87", Text("\xD6\xD0\xCE\xC4")},
      {"a\xEF\xBC\x9Az", Text("a\xA3\xBAz")},
      {"\xE4\xB9\x97", Text("\x81\x5C")},  // a trail byte that looks like a backslash
      {"\xE0\xB8\x81", std::nullopt},      // a Thai letter: no GBK code
      {"a\xED\x95\x9C", std::nullopt},     // a Hangul syllable: no GBK code either
      {"\xF0\x9F\x98\x80", std::nullopt},  // beyond the 16-bit plane
      {"a\xFF", std::nullopt},             // not UTF-8
      {"\xE4\xB8", std::nullopt},          // cut off inside a character
      {"\xC0\xAF", std::nullopt},          // "/" spelt in two bytes
      {"\xED\xA0\x80", std::nullopt},      // half of a surrogate pair
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToGbk(c.utf8), c.gbk) << c.utf8;
}

}  // namespace
}  // namespace forms
