#pragma once
// UTF-8 text to the GBK bytes that every text of the system is: the template compiler's
// UTF-8 window sources, and zip entry names stored in UTF-8. Through the C library's iconv
// in the host build, through the system's code pages in the Windows build.
#include <optional>
#include <string>

#include "forms/values/text.h"

namespace forms {

// None when the text holds a character that GBK cannot write or is not valid UTF-8.
std::optional<Text> utf8ToGbk(const std::string& utf8);

}  // namespace forms
