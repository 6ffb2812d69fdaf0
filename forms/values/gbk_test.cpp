#include "forms/values/gbk.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

// Paths are cut and judged by characters: "\x81\x5C" is one character, no backslash, while
// a byte below 0x40 after a lead byte makes no character with it.
TEST(GbkPaths, SeparatorsAreCharactersOfTheirOwn) {
  struct Case {
    const char* text;
    std::size_t afterLast;  // of "\\/"
    bool endsWithOne;
  } cases[] = {
      {"", 0, false},
      {"\\", 1, true},
      {"a", 0, false},
      {"C:\\dir\\a.exe", 7, false},
      {"C:\\dir\\", 7, true},
      {"a/b\\c", 4, false},
      {"a\\b/", 4, true},
      {"\x81\x5C", 0, false},
      {"\xCA\xFD\xBE\xDD/\x81\x5C", 5, false},
      {"\x81\x5C\\", 3, true},
      {"C:\\\x81\x5C\\a.exe", 6, false},
      {"\x81/", 2, true},
      {"a\\\x81", 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gbkAfterLastOf(c.text, "\\/"), c.afterLast) << c.text;
    EXPECT_EQ(gbkEndsWithOneOf(c.text, "\\/"), c.endsWithOne) << c.text;
  }
  EXPECT_EQ(gbkAfterLastOf("a/b\\c", "/"), 2u);
  EXPECT_FALSE(gbkEndsWithOneOf("a\\b/", "\\"));
}

}  // namespace
}  // namespace forms
