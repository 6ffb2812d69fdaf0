/*
 * Checks the reply-header code by tables. scanHeader finds where a header ends within
 * kHeaderLimit. parseReplyHeader turns the header text into a ReplyHeader, and judgeFirstReply or
 * judgeRangeReply turns that into a Verdict. Most cases build a header string, pass it through the
 * parser and then straight into a judge, and compare the verdict's kind, text, endValue, total,
 * partEnd and chunked flag, so a judge case also depends on the parser reading its fields.
 * Expected texts use the same constants and texts::format calls as the judges, so a change of
 * wording leaves the cases valid.
 */
#include "download/http_reply.h"

#include <gtest/gtest.h>

#include <vector>

#include "download/engine_texts.h"

namespace download {
namespace {

UrlParts here() { return *parseUrl("http://h:81/dir/file.zip"); }

// Parses from a buffer of the header's own length, so that ASan sees a read past its end.
std::optional<ReplyHeader> parseExact(std::string_view header) {
  // A string literal or std::string keeps a terminating NUL just past the header inside its own
  // allocation, so a one-byte overread there would go unnoticed; a vector sized to the header ends
  // exactly at its last byte.
  std::vector<char> bytes(header.begin(), header.end());
  return parseReplyHeader(std::string_view(bytes.data(), bytes.size()));
}

TEST(ScanHeader, FindsTheEndAndKeepsTheLimit) {
  std::size_t end = 0;
  // No blank line has come yet and the buffer is far below the limit, so the caller is told to
  // read more.
  EXPECT_EQ(scanHeader("HTTP/1.1 200 OK\r\nA: b\r\n", end), HeaderScan::NeedMore);
  // The end is the index of the first \r\n\r\n plus its four bytes. Here it is found at 15, giving
  // 19, and the trailing body stays outside the header.
  EXPECT_EQ(scanHeader("HTTP/1.1 200 OK\r\n\r\nbody", end), HeaderScan::Complete);
  EXPECT_EQ(end, 19u);

  // The limit counts the closing empty line: 4097 bytes pass, 4098 do not.
  std::string fits = "HTTP/1.1 200 OK\r\nX: " + std::string(kHeaderLimit - 24, 'a') + "\r\n\r\n";
  // The prefix is 20 bytes and the closing pair 4, so fits is 20 + (kHeaderLimit - 24) + 4 =
  // kHeaderLimit bytes, which the assert fixes at 4097; a headerEnd equal to the limit is
  // Complete.
  ASSERT_EQ(fits.size(), 4097u);
  EXPECT_EQ(scanHeader(fits + "body", end), HeaderScan::Complete);
  // One more 'a' puts headerEnd at 4098, one past the limit. Its terminator still lies inside the
  // kHeaderLimit + 3 window that scanHeader searches, so it is found and judged TooLong rather
  // than left as NeedMore.
  std::string over = "HTTP/1.1 200 OK\r\nX: " + std::string(kHeaderLimit - 23, 'a') + "\r\n\r\n";
  EXPECT_EQ(scanHeader(over, end), HeaderScan::TooLong);
  // With no terminator the buffer's size decides, so a far longer buffer is TooLong at once
  // without waiting for an end.
  EXPECT_EQ(scanHeader(std::string(100 * 1024, 'a'), end), HeaderScan::TooLong);
  // One byte short of the limit, the next byte could still complete a terminator ending exactly at
  // the limit. A full kHeaderLimit bytes with no terminator could only end at kHeaderLimit + 1 or
  // later, so it is already too long.
  EXPECT_EQ(scanHeader(std::string(kHeaderLimit - 1, 'a'), end), HeaderScan::NeedMore);
  EXPECT_EQ(scanHeader(std::string(kHeaderLimit, 'a'), end), HeaderScan::TooLong);
}

TEST(ParseReplyHeader, RefusesWhatIsNotAReply) {
  const char* bad[] = {
      "",
      "HTTP/2 200 OK\r\n\r\n",
      "ICY 200 OK\r\n\r\n",
      "HTTP/1.1 2x0 OK\r\n\r\n",
      "HTTP/1.1 20\r\n\r\n",
      "HTTP/1.1 2000 OK\r\n\r\n",
      "HTTP/1.1 099 X\r\n\r\n",
      "HTTP/1.1 2000",
  };
  // Each is refused before any field is read: a version other than 1.0 or 1.1, a code with a
  // non-digit ("20\r" in the short one), a code below 100, or a fourth digit where byte 12 must be
  // a blank or \r.
  for (const char* header : bad) EXPECT_FALSE(parseReplyHeader(header)) << header;
  // The explicit length of 39 keeps the NUL after the 5 inside the string; built from the pointer
  // alone the string would stop there. Any NUL in the header refuses the whole reply.
  std::string withNul("HTTP/1.1 200 OK\r\nContent-Length: 5\0\r\n\r\n", 39);
  EXPECT_FALSE(parseReplyHeader(withNul));
}

TEST(ParseReplyHeader, StatusLines) {
  struct Case {
    const char* header;
    int status;
  } cases[] = {
      {"HTTP/1.1 100 Continue\r\n\r\n", 100},
      {"HTTP/1.1 999 X\r\n\r\n", 999},
      {"HTTP/1.1 200\r\n\r\n", 200},
      {"HTTP/1.0 200 OK\r\n\r\n", 200},
      {"HTTP/1.1 200", 200},
  };
  // These go through parseExact. The 12-byte "HTTP/1.1 200" has no byte 12 at all, and it is taken
  // because the parser looks at byte 12 only when the header is longer. Codes 100 and 999 are the
  // edges of the three-digit range taken.
  for (const Case& c : cases) {
    auto reply = parseExact(c.header);
    ASSERT_TRUE(reply) << c.header;
    EXPECT_EQ(reply->status, c.status) << c.header;
  }
}

// A scan that finds no end passes on what it has: a header cut inside a field is read
// without looking past its last byte.
TEST(ParseReplyHeader, ReadsNothingPastACutHeader) {
  // The value after the name is empty and no \r\n follows, so the line runs to the buffer's end
  // and readDigits refuses the empty text: Invalid, not Missing.
  auto length = parseExact("HTTP/1.1 200 OK\r\nContent-Length: ");
  ASSERT_TRUE(length);
  EXPECT_EQ(length->contentLength.kind, LengthField::Invalid);
  // The comma leaves an empty second token after chunked, and any token after chunked makes the
  // codings Unreadable.
  auto coding = parseExact("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked,");
  ASSERT_TRUE(coding);
  EXPECT_EQ(coding->coding, BodyCoding::Unreadable);
  // filename= is the last thing in the buffer, so the name taken after it is empty.
  auto name = parseExact("HTTP/1.1 200 OK\r\nContent-Disposition: attachment; filename=");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->fileName, "");
}

TEST(ParseReplyHeader, FileNames) {
  struct Case {
    const char* line;
    const char* fileName;
  } cases[] = {
      {"Content-Disposition: attachment; filename=\"pkg.zip\"", "pkg.zip"},
      {"Content-disposition: attachment; filename=pkg.zip", "pkg.zip"},
      {"content-disposition: attachment; filename=pkg.zip; size=3", "pkg.zip"},
      {"Content-Disposition: attachment; filename=\"a;b.zip\"; size=3", "a;b.zip"},
      {"Content-Disposition: attachment; filename=\"pkg.zip", "pkg.zip"},
      {"Content-Disposition: attachment", ""},
      {"CONTENT-DISPOSITION: attachment; filename=pkg.zip", ""},
  };
  // A quoted name ends at the next quote, so a semicolon inside it is kept. An unquoted one ends
  // at the next semicolon or the value's end, and an unclosed quote runs to the end. Only the
  // three listed spellings of the field name are read, so the upper-case one leaves the name
  // empty.
  for (const Case& c : cases) {
    auto reply = parseReplyHeader(std::string("HTTP/1.1 200 OK\r\n") + c.line + "\r\n\r\n");
    ASSERT_TRUE(reply) << c.line;
    EXPECT_EQ(reply->fileName, c.fileName) << c.line;
  }
}

TEST(ParseReplyHeader, ReadsTheFieldsInTheirKnownSpellings) {
  auto reply = parseReplyHeader(
      "HTTP/1.0 302 Found\r\nContent-length: 12\r\nLocation: /next.zip\r\n"
      "Content-disposition: attachment; filename=\"pkg.zip\"\r\n"
      "Content-Range: bytes 5-16/17\r\n\r\n");
  // The parser reads every recognised field whatever the status, so a 302 still yields its length,
  // range and file name.
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 302);
  EXPECT_EQ(reply->contentLength.kind, LengthField::Value);
  EXPECT_EQ(reply->contentLength.value, 12u);
  EXPECT_EQ(reply->location, "/next.zip");
  EXPECT_EQ(reply->fileName, "pkg.zip");
  ASSERT_TRUE(reply->contentRange);
  EXPECT_EQ(reply->contentRange->first, 5u);
  EXPECT_EQ(*reply->contentRange->total, 17u);

  // A spelling the engine does not know is not a length.
  auto unknown = parseReplyHeader("HTTP/1.1 200 OK\r\nCONTENT-LENGTH: 12\r\n\r\n");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->contentLength.kind, LengthField::Missing);
}

// Saturation, traced at the last digit: before it the value is 1844674407370955161. For digit 4
// the bound (max - 4) / 10 equals that value and is not exceeded, so the result is exactly ...614.
// For digit 6 the bound drops to 1844674407370955160, the value exceeds it, and the result is held
// at UINT64_MAX. ':' and '/' are the bytes just after '9' and before '0'.
TEST(ParseReplyHeader, LengthValues) {
  struct Case {
    const char* lines;
    LengthField::Kind kind;
    std::uint64_t value;
  } cases[] = {
      {"Content-Length: 100\r\n", LengthField::Value, 100},
      {"Content-Length:  100  \r\n", LengthField::Value, 100},
      {"Content-Length: \t100\t\r\n", LengthField::Value, 100},
      {"content-length: 100\r\n", LengthField::Value, 100},
      // The blank after the colon belongs to the name; a name must begin its line.
      {"Content-Length:100\r\n", LengthField::Missing, 0},
      {"X-Content-Length: 100\r\n", LengthField::Missing, 0},
      {"Content-Length: -5\r\n", LengthField::Invalid, 0},
      {"Content-Length: 12abc\r\n", LengthField::Invalid, 0},
      {"Content-Length: \r\n", LengthField::Invalid, 0},
      {"Content-Length: 0x10\r\n", LengthField::Invalid, 0},
      {"Content-Length: 99999999999999999999999999\r\n", LengthField::Value, UINT64_MAX},
      {"Content-Length: 18446744073709551614\r\n", LengthField::Value, UINT64_MAX - 1},
      {"Content-Length: 18446744073709551615\r\n", LengthField::Value, UINT64_MAX},
      {"Content-Length: 18446744073709551616\r\n", LengthField::Value, UINT64_MAX},
      {"Content-Length: 1:\r\n", LengthField::Invalid, 0},
      {"Content-Length: 1/\r\n", LengthField::Invalid, 0},
      {"Content-Length: 7\r\nContent-Length: 7\r\n", LengthField::Value, 7},
      {"Content-Length: 7\r\nContent-Length: 8\r\n", LengthField::Invalid, 0},
      {"Content-Length: 7\r\nContent-length: x\r\n", LengthField::Invalid, 0},
      {"Content-length: x\r\nContent-Length: 0\r\n", LengthField::Invalid, 0},
  };
  // A repeated length is kept only when both its kind and its value match the one before. So an
  // Invalid length first still makes a later valid 0 Invalid.
  for (const Case& c : cases) {
    auto reply = parseReplyHeader(std::string("HTTP/1.1 200 OK\r\n") + c.lines + "\r\n");
    ASSERT_TRUE(reply) << c.lines;
    EXPECT_EQ(reply->contentLength.kind, c.kind) << c.lines;
    EXPECT_EQ(reply->contentLength.value, c.value) << c.lines;
  }
}

// A 206 must start at byte 0, and any Content-Length must equal last - first + 1. Bytes 0-9 are 10
// against a length of 9 and are refused; 0-8 are 9 and are taken though the file is 20. A 200
// without a valid length, chunked or not, fails as kNoSize with endValue -1.
TEST(JudgeFirstReply, StatusTable) {
  struct Case {
    const char* header;
    Verdict::Kind kind;
    std::string text;
    std::int32_t endValue;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n", Verdict::Accept, "", 0},
      // A 206 gives its size by its Content-Range alone.
      {"HTTP/1.1 206 Partial\r\nContent-Length: 9\r\n\r\n", Verdict::Fail, texts::kNoSize, -1},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 0-8/*\r\n\r\n", Verdict::Fail, texts::kNoSize, -1},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 1-8/9\r\n\r\n", Verdict::Fail, texts::kError, 0},
      {"HTTP/1.1 206 P\r\nContent-Length: 9\r\nContent-Range: bytes 0-9/20\r\n\r\n", Verdict::Fail,
       texts::kError, 0},
      {"HTTP/1.1 206 P\r\nContent-Length: x\r\nContent-Range: bytes 0-8/20\r\n\r\n", Verdict::Fail,
       texts::kError, 0},
      {"HTTP/1.1 206 P\r\nContent-Length: 9\r\nContent-Range: bytes 0-8/20\r\n\r\n",
       Verdict::Accept, "", 0},
      // Only chunks are read of the transfer codings.
      {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\nTransfer-Encoding: gzip\r\n\r\n", Verdict::Fail,
       texts::kError, 0},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", Verdict::Fail, texts::kNoSize, -1},
      {"HTTP/1.1 200 OK\r\n\r\n", Verdict::Fail, texts::kNoSize, -1},
      {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", Verdict::Fail, texts::kNoSize, -1},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n", Verdict::Fail, texts::kError, 0},
      {"HTTP/1.1 403 Forbidden\r\n\r\n", Verdict::Fail, texts::kError, 0},
      {"HTTP/1.1 400 Bad\r\n\r\n", Verdict::Fail, texts::kError, 0},
      {"HTTP/1.1 500 Oops\r\n\r\n", Verdict::Fail, texts::format(texts::kUnsupportedStatus, 500),
       0},
      {"HTTP/1.1 307 Moved\r\nLocation: /x\r\n\r\n", Verdict::Fail,
       texts::format(texts::kUnsupportedStatus, 307), 0},
      {"HTTP/1.1 302 Found\r\nlocation: /x\r\n\r\n", Verdict::Redirect, "", 0},
      {"HTTP/1.1 302 Found\r\n\r\n", Verdict::Fail, texts::kNoLocation, 0},
      {"HTTP/1.1 302 Found\r\nLocation: \r\n\r\n", Verdict::Fail, texts::kNoLocation, 0},
      {"HTTP/1.1 301 Moved\r\nLocation: ftp://h/x\r\n\r\n", Verdict::Fail, texts::kBadLocation, 0},
      {"HTTP/1.1 302 Found\r\nLocation: http://\r\n\r\n", Verdict::Fail, texts::kBadLocation, 0},
      {"HTTP/1.1 302 Found\r\nLocation: //other/x\r\n\r\n", Verdict::Fail, texts::kBadLocation, 0},
      {"HTTP/1.1 302 Found\r\nLocation: relative.zip\r\n\r\n", Verdict::Fail, texts::kBadLocation,
       0},
  };
  // Each header passes through parseReplyHeader first, so a header the parser refuses reaches the
  // judge as nullopt.
  for (const Case& c : cases) {
    // Location failures split two ways: a missing value or one trimmed to empty is kNoLocation,
    // while a value that resolveLocation refuses (another scheme, an empty host, a scheme-relative
    // or a relative path in these rows) is kBadLocation.
    Verdict verdict = judgeFirstReply(parseReplyHeader(c.header), here());
    EXPECT_EQ(verdict.kind, c.kind) << c.header;
    EXPECT_EQ(verdict.text, c.text) << c.header;
    EXPECT_EQ(verdict.endValue, c.endValue) << c.header;
  }
  // A reply the parser refused is a plain error, not a status failure.
  EXPECT_EQ(judgeFirstReply(std::nullopt, here()).text, texts::kError);
}

// Each status that the judges name and the statuses beside it, to the first request and to
// a range request (bytes 4000- of 10000), in headers that either judge would take.
TEST(JudgeReplies, NamedStatusesAndTheirNeighbours) {
  // The failStatus text for a status it does not name; only 400, 403 and 404 get the plain error
  // instead.
  auto other = [](int status) { return texts::format(texts::kUnsupportedStatus, status); };
  // Accepted and redirect verdicts leave their text empty.
  const std::string kTaken;
  struct Case {
    int status;
    Verdict::Kind first;
    std::string firstText;
    Verdict::Kind range;
    std::string rangeText;
  } cases[] = {
      {199, Verdict::Fail, other(199), Verdict::Fail, other(199)},
      {200, Verdict::Accept, kTaken, Verdict::Fail, texts::kError},
      {201, Verdict::Fail, other(201), Verdict::Fail, other(201)},
      {205, Verdict::Fail, other(205), Verdict::Fail, other(205)},
      {206, Verdict::Accept, kTaken, Verdict::Accept, kTaken},
      {207, Verdict::Fail, other(207), Verdict::Fail, other(207)},
      {300, Verdict::Fail, other(300), Verdict::Fail, other(300)},
      {301, Verdict::Redirect, kTaken, Verdict::Fail, other(301)},
      {302, Verdict::Redirect, kTaken, Verdict::Fail, other(302)},
      {303, Verdict::Fail, other(303), Verdict::Fail, other(303)},
      {399, Verdict::Fail, other(399), Verdict::Fail, other(399)},
      {400, Verdict::Fail, texts::kError, Verdict::Fail, texts::kError},
      {401, Verdict::Fail, other(401), Verdict::Fail, other(401)},
      {402, Verdict::Fail, other(402), Verdict::Fail, other(402)},
      {403, Verdict::Fail, texts::kError, Verdict::Fail, texts::kError},
      {404, Verdict::Fail, texts::kError, Verdict::Fail, texts::kError},
      {405, Verdict::Fail, other(405), Verdict::Fail, other(405)},
  };
  for (const Case& c : cases) {
    // Both headers share the status line and a Location, so 301 and 302 are redirects to the first
    // judge. To the range judge a 200 is kError, since a full body means the range was ignored.
    const std::string status = "HTTP/1.1 " + std::to_string(c.status) + " X\r\nLocation: /x\r\n";
    // Content-Length 9 with bytes 0-8/9 satisfies both the 200 path (the length is a Value) and
    // the 206 path (it starts at 0 and its 9 bytes agree).
    Verdict first = judgeFirstReply(
        parseReplyHeader(status + "Content-Length: 9\r\nContent-Range: bytes 0-8/9\r\n\r\n"),
        here());
    EXPECT_EQ(first.kind, c.first) << c.status;
    EXPECT_EQ(first.text, c.firstText) << c.status;
    EXPECT_EQ(first.endValue, 0) << c.status;
    // Bytes 4000-9999 are 6000, matching the Content-Length, and start and total match the
    // request, so only the status decides.
    Verdict range = judgeRangeReply(
        parseReplyHeader(status +
                         "Content-Length: 6000\r\nContent-Range: bytes 4000-9999/10000\r\n\r\n"),
        4000, 10000);
    EXPECT_EQ(range.kind, c.range) << c.status;
    EXPECT_EQ(range.text, c.rangeText) << c.status;
  }
}

// Every coding with each reply that is taken: a 200 and a 206 to the first request (a
// 9-byte file), a 206 to a range request (bytes 4000- of 10000).
TEST(JudgeReplies, EveryCodingOfEachReplyTaken) {
  // partEnd is one past the last byte the body carries: 9 for the 200, 4 + 1 = 5 for bytes 0-4,
  // and 8999 + 1 = 9000 for the capped range reply.
  struct Taken {
    const char* header;
    bool range;
    std::int64_t total, partEnd;
  } taken[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n", false, 9, 9},
      {"HTTP/1.1 206 P\r\nContent-Length: 5\r\nContent-Range: bytes 0-4/9\r\n", false, 9, 5},
      {"HTTP/1.1 206 P\r\nContent-Length: 5000\r\nContent-Range: bytes 4000-8999/10000\r\n", true,
       10000, 9000},
  };
  struct Coding {
    const char* line;
    bool readable, chunked;
  } codings[] = {
      {"", true, false},
      {"Transfer-Encoding: identity\r\n", true, false},
      {"Transfer-Encoding: chunked\r\n", true, true},
      {"Transfer-Encoding: gzip\r\n", false, false},
  };
  for (const Taken& t : taken) {
    for (const Coding& c : codings) {
      // Each header's field lines end in \r\n, so appending the coding line and one more \r\n
      // closes the header.
      const std::string header = std::string(t.header) + c.line + "\r\n";
      Verdict verdict = t.range ? judgeRangeReply(parseReplyHeader(header), 4000, 10000)
                                : judgeFirstReply(parseReplyHeader(header), here());
      // An unreadable coding fails each of these three replies with kError and endValue 0, ahead
      // of any size check.
      if (!c.readable) {
        EXPECT_EQ(verdict.kind, Verdict::Fail) << header;
        EXPECT_EQ(verdict.text, texts::kError) << header;
        EXPECT_EQ(verdict.endValue, 0) << header;
        continue;
      }
      ASSERT_EQ(verdict.kind, Verdict::Accept) << header;
      EXPECT_EQ(verdict.total, t.total) << header;
      EXPECT_EQ(verdict.partEnd, t.partEnd) << header;
      // chunked follows the coding alone. Beside chunks a 206's Content-Length is not compared,
      // yet the 200 still needs a valid one to be taken.
      EXPECT_EQ(verdict.chunked, c.chunked) << header;
    }
  }
}

TEST(ParseReplyHeader, ContentRanges) {
  struct Case {
    const char* lines;
    bool valid;
    std::uint64_t first, last;
    std::optional<std::uint64_t> total;
  } cases[] = {
      {"Content-Range: bytes 5-16/17\r\n", true, 5, 16, 17},
      {"Content-Range: bytes 5-5/6\r\n", true, 5, 5, 6},
      {"Content-Range: bytes 5-16/*\r\n", true, 5, 16, std::nullopt},
      {"Content-range: bytes 5-16/17\r\n", true, 5, 16, 17},
      {"content-range: bytes 5-16/17\r\n", true, 5, 16, 17},
      {"Content-Range: bytes 5-16/16\r\n", false, 0, 0, std::nullopt},
      {"Content-Range: bytes 5-4/17\r\n", false, 0, 0, std::nullopt},
      {"Content-Range: items 5-16/17\r\n", false, 0, 0, std::nullopt},
      {"Content-Range: bytes -16/17\r\n", false, 0, 0, std::nullopt},
      {"Content-Range: bytes 5-16\r\n", false, 0, 0, std::nullopt},
      {"Content-Range: bytes 5/17-16\r\n", false, 0, 0, std::nullopt},
      // Two ranges, even two equal ones, leave the range unknown.
      {"Content-Range: bytes 5-16/17\r\nContent-Range: bytes 5-16/17\r\n", false, 0, 0,
       std::nullopt},
  };
  for (const Case& c : cases) {
    auto reply = parseReplyHeader(std::string("HTTP/1.1 206 P\r\n") + c.lines + "\r\n");
    ASSERT_TRUE(reply) << c.lines;
    // hasContentRange records that the field was present even when its value is refused, and a
    // second range field is what turns contentRange empty.
    EXPECT_TRUE(reply->hasContentRange) << c.lines;
    ASSERT_EQ(reply->contentRange.has_value(), c.valid) << c.lines;
    if (!c.valid) continue;
    EXPECT_EQ(reply->contentRange->first, c.first) << c.lines;
    EXPECT_EQ(reply->contentRange->last, c.last) << c.lines;
    EXPECT_EQ(reply->contentRange->total, c.total) << c.lines;
  }
}

// Lengths are held at INT64_MAX, the largest a Verdict's signed total carries. One above it and
// far above it give the same total, and both are still accepted.
TEST(JudgeFirstReply, TheTotalIsTheLengthHeldToTheLargestFileSize) {
  struct Case {
    const char* length;
    std::int64_t total;
  } cases[] = {
      {"0", 0},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},
      {"99999999999999999999", INT64_MAX},
  };
  for (const Case& c : cases) {
    Verdict verdict =
        judgeFirstReply(parseReplyHeader(std::string("HTTP/1.1 200 OK\r\nContent-Length: ") +
                                         c.length + "\r\n\r\n"),
                        here());
    EXPECT_EQ(verdict.kind, Verdict::Accept) << c.length;
    EXPECT_EQ(verdict.total, c.total) << c.length;
  }
}

// The size, where the body's bytes end and how they come.
TEST(JudgeFirstReply, SizeAndPartOfWhatIsAccepted) {
  struct Case {
    const char* header;
    std::int64_t total, partEnd;
    bool chunked;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n", 5000, 5000, false},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nTransfer-Encoding: chunked\r\n\r\n", 5000, 5000,
       true},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 0-1023/5000\r\n\r\n", 5000, 1024, false},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 0-4999/5000\r\nTransfer-Encoding: chunked\r\n"
       "Content-Length: 7\r\n\r\n",
       5000, 5000, true},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 0-0/1\r\n\r\n", 1, 1, false},
      // Sizes past the largest file are held there, as a Content-Length is.
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 0-18446744073709551614/18446744073709551615\r\n\r\n",
       INT64_MAX, INT64_MAX, false},
  };
  // In the last case LAST is UINT64_MAX - 1, which the parser allows only because TOTAL is above
  // it, so last + 1 reaches UINT64_MAX without wrapping and both values are then held at
  // INT64_MAX. The chunked 206 carries a Content-Length of 7 against a 5000-byte range and is
  // still taken.
  for (const Case& c : cases) {
    Verdict verdict = judgeFirstReply(parseReplyHeader(c.header), here());
    ASSERT_EQ(verdict.kind, Verdict::Accept) << c.header;
    EXPECT_EQ(verdict.total, c.total) << c.header;
    EXPECT_EQ(verdict.partEnd, c.partEnd) << c.header;
    EXPECT_EQ(verdict.chunked, c.chunked) << c.header;
  }
}

TEST(ParseReplyHeader, TransferCodings) {
  struct Case {
    const char* lines;
    BodyCoding coding;
  } cases[] = {
      {"", BodyCoding::Identity},
      {"Transfer-Encoding: chunked\r\n", BodyCoding::Chunked},
      {"transfer-encoding: Chunked\r\n", BodyCoding::Chunked},
      {"Transfer-encoding:  CHUNKED \r\n", BodyCoding::Chunked},
      {"Transfer-Encoding: identity\r\n", BodyCoding::Identity},
      {"Transfer-Encoding: identity, chunked\r\n", BodyCoding::Chunked},
      {"Transfer-Encoding: IDENTITY, CHUNKED\r\n", BodyCoding::Chunked},
      {"Transfer-Encoding: identity , chunked\r\n", BodyCoding::Chunked},
      {"Transfer-Encoding: identity\t,\tchunked\r\n", BodyCoding::Chunked},
      {"Transfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\n", BodyCoding::Chunked},
      {"Transfer-Encoding: gzip, chunked\r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: chunked, gzip\r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: chunked, identity\r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: chunked,\r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: \r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: chunkedx\r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: chunke\r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: identityx\r\n", BodyCoding::Unreadable},
      {"Transfer-Encoding: deflate\r\n", BodyCoding::Unreadable},
      // The name in any letter case, with or without blanks after its colon.
      {"TRANSFER-ENCODING: gzip\r\n", BodyCoding::Unreadable},
      {"TRANSFER-ENCODING: chunked\r\n", BodyCoding::Chunked},
      {"transfer-Encoding: chunked\r\n", BodyCoding::Chunked},
      {"Transfer-Encoding:chunked\r\n", BodyCoding::Chunked},
      // Other names: a blank before the colon, more before or after the name.
      {"Transfer-Encoding : chunked\r\n", BodyCoding::Identity},
      {"X-Transfer-Encoding: chunked\r\n", BodyCoding::Identity},
      {"Transfer-Encodings: chunked\r\n", BodyCoding::Identity},
  };
  // The name matches in any letter case over exactly its 18 bytes including the colon, so a blank
  // before the colon or an extra letter makes another field, and the default Identity stays. All
  // Transfer-Encoding fields form one list in which chunked must come last and only once. A second
  // chunked field, a trailing comma (an empty token) or an empty value is Unreadable.
  for (const Case& c : cases) {
    auto reply = parseReplyHeader(std::string("HTTP/1.1 200 OK\r\n") + c.lines + "\r\n");
    ASSERT_TRUE(reply) << c.lines;
    EXPECT_EQ(reply->coding, c.coding) << c.lines;
  }
}

TEST(JudgeFirstReply, RedirectTargets) {
  struct Case {
    const char* location;
    const char* target;
  } cases[] = {
      {"http://other:8080/a/b.zip", "http://other:8080/a/b.zip"},
      {"HTTP://Other/b.zip?x=1", "HTTP://Other/b.zip?x=1"},
      {"/moved/file.zip", "http://h:81/moved/file.zip"},
  };
  // Absolute targets come back exactly as written, upper-case scheme included; only a path is
  // joined to the host and port of here().
  for (const Case& c : cases) {
    Verdict verdict = judgeFirstReply(
        parseReplyHeader(std::string("HTTP/1.1 302 Found\r\nLocation: ") + c.location + "\r\n\r\n"),
        here());
    EXPECT_EQ(verdict.kind, Verdict::Redirect) << c.location;
    EXPECT_EQ(verdict.location, c.target);
  }
  // A 5000-byte target is refused as kBadLocation. parseReplyHeader sets no length limit of its
  // own, so this case relies on resolveLocation refusing it.
  std::string absurd = "http://h/" + std::string(5000, 'a');
  EXPECT_EQ(judgeFirstReply(
                parseReplyHeader("HTTP/1.1 302 Found\r\nLocation: " + absurd + "\r\n\r\n"), here())
                .text,
            texts::kBadLocation);
}

TEST(JudgeRangeReply, OnlyTheBytesAskedFor) {
  // Asked for bytes 4000- of a 10000-byte file.
  struct Case {
    const char* header;
    bool accepted;
    std::string text;
  } cases[] = {
      {"HTTP/1.1 206 P\r\nContent-Length: 6000\r\nContent-Range: bytes 4000-9999/10000\r\n\r\n",
       true, ""},
      {"HTTP/1.1 206 P\r\nContent-Length: 6000\r\n\r\n", false, texts::kError},  // says no range
      {"HTTP/1.1 206 P\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Length: 10000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Length: 6000\r\nContent-Range: bytes 0-5999/10000\r\n\r\n", false,
       texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 0-9999/10000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 0-9999/10000\r\nContent-Range: bytes "
       "4000-9999/10000\r\n\r\n",
       false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Length: 6000\r\nContent-Range: bytes 4000-9999/20000\r\n\r\n",
       false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 4000-8999/9000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 4000-9999/*\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: lines 4000-9999/10000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Length: 6000\r\nContent-Range: bytes 4000-8999/10000\r\n\r\n",
       false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Length: 4999\r\nContent-Range: bytes 4000-8999/10000\r\n\r\n",
       false, texts::kError},
      // A server that caps its replies: a shorter range that agrees with itself is taken.
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 4000-8999/10000\r\n\r\n", true, ""},
      {"HTTP/1.1 206 P\r\nContent-Length: 5000\r\nContent-Range: bytes 4000-8999/10000\r\n\r\n",
       true, ""},
      {"HTTP/1.1 206 P\r\nContent-Length: 1\r\nContent-Range: bytes 4000-4000/10000\r\n\r\n", true,
       ""},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 4000-9999/10000\r\nTransfer-Encoding: "
       "chunked\r\n\r\n",
       true, ""},
      // Beside chunks a Content-Length is not the body's length.
      {"HTTP/1.1 206 P\r\nContent-Length: 12\r\nContent-Range: bytes 4000-9999/10000\r\n"
       "Transfer-Encoding: chunked\r\n\r\n",
       true, ""},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 4000-9999/10000\r\nTransfer-Encoding: gzip\r\n\r\n",
       false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 4001-9999/10000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 3999-9999/10000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 4000-10000/10000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 4000-3999/10000\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 206 P\r\nContent-Length: abc\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 302 Found\r\nLocation: /x\r\n\r\n", false,
       texts::format(texts::kUnsupportedStatus, 302)},
      {"HTTP/1.1 404 Not Found\r\n\r\n", false, texts::kError},
      {"HTTP/1.1 416 Range\r\n\r\n", false, texts::format(texts::kUnsupportedStatus, 416)},
  };
  // Every refusal here is kError except the statuses that failStatus does not name (302, 416).
  // Refusals come from a wrong first byte, a total other than 10000, a * total, a length unequal
  // to the range, or a range the parser refused, such as 4000-10000/10000, whose last byte is not
  // below its total.
  for (const Case& c : cases) {
    Verdict verdict = judgeRangeReply(parseReplyHeader(c.header), 4000, 10000);
    EXPECT_EQ(verdict.kind == Verdict::Accept, c.accepted) << c.header;
    EXPECT_EQ(verdict.text, c.text) << c.header;
    if (verdict.kind != Verdict::Accept) continue;
    // What is taken ends where its Content-Range ends, and comes as the header says.
    auto range = parseReplyHeader(c.header)->contentRange;
    // partEnd is last + 1, so a capped reply such as 4000-8999 ends at 9000, short of the
    // 10000-byte file.
    EXPECT_EQ(verdict.partEnd, static_cast<std::int64_t>(range->last + 1)) << c.header;
    // Among the accepted cases only the chunked ones contain the word, so a search of the header
    // text stands in for the parsed coding.
    EXPECT_EQ(verdict.chunked, std::string(c.header).find("chunked") != std::string::npos)
        << c.header;
  }
}

}  // namespace
}  // namespace download
