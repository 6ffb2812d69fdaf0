// Every input is hostile: damaged files must give nothing, and never crash or read out
// of bounds (the host build runs these under the address and UB sanitizers).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "forms/picture/picture_files.h"

namespace forms::picture_test {
namespace {

// Writes v low byte first; at() throws on an offset past the end, so a patch aimed outside the
// file fails the test instead of writing beyond it.
void put32(ByteSet& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = std::uint8_t(v >> (8 * i));
}
void put16(ByteSet& b, std::size_t at, std::uint32_t v) {
  b.at(at) = std::uint8_t(v);
  b.at(at + 1) = std::uint8_t(v >> 8);
}
// The marker's first position, or b.size() when it is absent, which makes the callers' at() throw.
std::size_t find(const ByteSet& b, std::initializer_list<std::uint8_t> marker) {
  return std::size_t(std::search(b.begin(), b.end(), marker.begin(), marker.end()) - b.begin());
}

// A kind needs its whole signature: three bytes for JPEG, "87a" or "89a" after "GIF", or "BM". An
// icon needs a zero reserved word, type 1 or 2 and a nonzero 16-bit count. {0, 0, 1, 0, 0, 1} is a
// count of 256, and five bytes leave the count incomplete.
TEST(PictureKinds, ComeFromTheSignature) {
  const struct {
    ByteSet bytes;
    std::optional<PictureKind> kind;
  } cases[] = {
      {{0xFF, 0xD8, 0xFF}, PictureKind::Jpeg},
      {{0xFF, 0xD8}, std::nullopt},
      {{'G', 'I', 'F', '8', '7', 'a'}, PictureKind::Gif},
      {{'G', 'I', 'F', '8', '9', 'a'}, PictureKind::Gif},
      {{'G', 'I', 'F', '8', '8', 'a'}, std::nullopt},
      {{'G', 'I', 'F', '8', '7', 'b'}, std::nullopt},
      {{'G', 'I', 'F', '8', '9', 'b'}, std::nullopt},
      {{'B', 'M'}, PictureKind::Bmp},
      {{'B'}, std::nullopt},
      // ICO (type 1) and CUR (type 2), with a count of images that is not 0.
      {{0, 0, 1, 0, 1, 0}, PictureKind::Icon},
      {{0, 0, 2, 0, 1, 0}, PictureKind::Icon},
      {{0, 0, 1, 0, 0, 1}, PictureKind::Icon},
      {{0, 0, 1, 0, 0, 0}, std::nullopt},
      {{0, 0, 0, 0, 1, 0}, std::nullopt},
      {{0, 0, 3, 0, 1, 0}, std::nullopt},
      {{0, 0, 1, 1, 1, 0}, std::nullopt},
      {{1, 0, 1, 0, 1, 0}, std::nullopt},
      {{0, 1, 1, 0, 1, 0}, std::nullopt},
      {{0, 0, 1, 0, 1}, std::nullopt},
  };
  for (const auto& c : cases) {
    // A copy that holds no byte more than the signature, as below.
    EXPECT_EQ(detectPictureKind(ByteSet(c.bytes)), c.kind)
        << ::testing::PrintToString(std::vector<int>(c.bytes.begin(), c.bytes.end()));
  }
}

struct TruncationCase {
  const char* file;
  // A GIF cut right after a whole frame is a shorter animation, not a damaged one.
  bool cutAfterFrameDecodes;
};

class Truncated : public ::testing::TestWithParam<TruncationCase> {};

// Every prefix from 0 bytes to one byte short is decoded. Only GIFs may give a picture, and it
// must have fewer frames unless just the last byte, the trailer, is gone.
TEST_P(Truncated, EveryShorterPrefixIsRefused) {
  const ByteSet whole = readFixture(GetParam().file);
  const auto full = decodePicture(whole);
  ASSERT_TRUE(full);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    const auto cut = decodePicture(ByteSet(whole.begin(), whole.begin() + n));
    if (!cut) continue;
    ASSERT_TRUE(GetParam().cutAfterFrameDecodes) << "prefix of " << n << " bytes";
    // Only the trailer may be missing for the whole animation to come out.
    if (n + 1 < whole.size()) {
      ASSERT_LT(cut->frames.size(), full->frames.size()) << "prefix of " << n << " bytes";
    }
  }
}

// Every JPEG, BMP and icon fixture must be refused when cut; the GIFs may come out as shorter
// animations.
INSTANTIATE_TEST_SUITE_P(Fixtures, Truncated,
                         ::testing::Values(TruncationCase{"quadrants.jpg", false},
                                           TruncationCase{"quadrants-progressive.jpg", false},
                                           TruncationCase{"cmyk.jpg", false},
                                           TruncationCase{"noise-interlaced.gif", true},
                                           TruncationCase{"anim.gif", true},
                                           TruncationCase{"rgb24.bmp", false},
                                           TruncationCase{"pal8.bmp", false},
                                           TruncationCase{"mono.bmp", false},
                                           TruncationCase{"three.ico", false}));

struct CorruptionCase {
  const char* name;
  // Builds the damaged file when the case runs.
  std::function<ByteSet()> make;
};

class Corrupted : public ::testing::TestWithParam<CorruptionCase> {};

// Decoded from a copy that holds no byte more than the file, so that a read past its end
// is one past the allocation.
TEST_P(Corrupted, IsRefused) {
  const ByteSet made = GetParam().make();
  EXPECT_FALSE(decodePicture(ByteSet(made)));
}

// Reads a fixture and applies one change to it in place.
ByteSet patched(const char* file, std::function<void(ByteSet&)> patch) {
  ByteSet b = readFixture(file);
  patch(b);
  return b;
}

// Red and green: the two-colour palette of the small GIF and RLE cases.
const std::vector<std::uint32_t> kTwo = {0xFF0000, 0x00FF00};

// The progressive fixture with its last scan repeated until the file holds `scans` scans.
ByteSet progressiveWithScans(std::size_t scans) {
  // Every FF DA pair starts a scan, since entropy-coded data puts a zero after each FF byte. The
  // last scan runs up to the two-byte end marker, and copies of it are appended until there are
  // `scans` scans. A count at or below the fixture's own adds none.
  const ByteSet whole = readFixture("quadrants-progressive.jpg");
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at + 1 < whole.size(); ++at)
    if (whole[at] == 0xFF && whole[at + 1] == 0xDA) starts.push_back(at);
  const std::size_t last = starts.back(), end = whole.size() - 2;  // before the end marker
  ByteSet out(whole.begin(), whole.begin() + end);
  for (std::size_t n = starts.size(); n < scans; ++n)
    out.insert(out.end(), whole.begin() + last, whole.begin() + end);
  out.insert(out.end(), whole.begin() + end, whole.end());
  return out;
}

// 256 scans are taken and 257 refused below, so the limit lies exactly between them; 32 is the
// fixture's width.
TEST(JpegScans, AsManyScansAsTheLimitDecode) {
  const auto picture = decodePicture(progressiveWithScans(256));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 32);
}

// A 2 x 1 screen with one 2 x 1 frame of indexes 0 and 1, the base of each GIF case.
GifRecipe oneFrameGif() {
  GifRecipe plan{2, 1, kTwo};
  GifImage im;
  im.width = 2, im.height = 1, im.indexes = {0, 1};
  plan.images.push_back(im);
  return plan;
}

// One 24-bit pixel: blue, green, red bytes and one pad byte.
BmpRecipe smallBmp() {
  BmpRecipe s;
  s.width = 1, s.height = 1, s.bpp = 24, s.pixels = {0, 0, 255, 0};
  return s;
}

// A 1 x 1 core-header BMP with one byte after its pixels, its header size then set to size.
ByteSet coreBmpWithHeaderSize(std::uint32_t size) {
  BmpRecipe s = smallBmp();
  s.headerSize = 12;
  s.pixels.push_back(0);
  ByteSet b = bmpFile(s);
  // Byte 14, right after the 14-byte file header, holds the DIB header size; the core header is
  // 12, so 11 and 13 fit no header.
  put32(b, 14, size);
  return b;
}

// A 1 x 1 icon image: colours, then the AND mask, one row each.
ByteSet iconImage() {
  // Height 2 covers the colour row and the mask row of a 1 x 1 image; the bytes start with the DIB
  // header, as the icon patches at 22 + 8 and 22 + 14 rely on.
  BmpRecipe s;
  s.width = 1, s.height = 2, s.bpp = 24, s.pixels = {0, 0, 255, 0, 0, 0, 0, 0};
  return dibBytes(s);
}

ByteSet iconWith(std::function<void(ByteSet&)> patch) {
  ByteSet file = iconFile({{1, 1, 24, iconImage()}});
  patch(file);
  return file;
}

const CorruptionCase kCorruptions[] = {
    // JPEG
    {"jpegZeroWidth",
     [] {
       // SOF0 is FF C0, two length bytes and one precision byte, then height at +5 and width at
       // +7, high byte first; writing 0 over both width bytes gives width 0.
       return patched("quadrants.jpg", [](ByteSet& b) { put16(b, find(b, {0xFF, 0xC0}) + 7, 0); });
     }},
    {"jpegWiderThanTheLimit",
     [] {
       // A high width byte of 0x50 makes the width at least 0x5000, 20480.
       return patched("quadrants.jpg", [](ByteSet& b) { b.at(find(b, {0xFF, 0xC0}) + 7) = 0x50; });
     }},
    {"jpegTwentyThousandSquare",
     [] {
       return patched("quadrants.jpg", [](ByteSet& b) {
         const std::size_t sof = find(b, {0xFF, 0xC0});
         // Height and width both become 0x4E20, 20000.
         b.at(sof + 5) = 0x4E, b.at(sof + 6) = 0x20, b.at(sof + 7) = 0x4E, b.at(sof + 8) = 0x20;
       });
     }},
    {"jpegNoFrameMarker",
     [] {
       // C0 becomes C8, a marker that starts no frame, so no frame header is found.
       return patched("quadrants.jpg", [](ByteSet& b) { b.at(find(b, {0xFF, 0xC0}) + 1) = 0xC8; });
     }},
    {"jpegOnlyTheSignature",
     [] {
       // Only the signature. The next case's APP1 segment claims length 0xFFFF in an 8-byte file.
       return ByteSet{0xFF, 0xD8, 0xFF};
     }},
    {"jpegMarkerSegmentLongerThanTheFile",
     [] { return ByteSet{0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0, 0}; }},
    {"jpegOneScanMoreThanTheLimit", [] { return progressiveWithScans(257); }},
    {"jpegHundredsOfScans", [] { return progressiveWithScans(600); }},
    // GIF
    {"gifZeroScreen",
     [] {
       GifRecipe s = oneFrameGif();
       // A screen width of 0.
       s.width = 0;
       return gifFile(s);
     }},
    {"gifScreenAboveTheSideLimit",
     [] {
       GifRecipe s = oneFrameGif();
       s.width = 20000;
       return gifFile(s);
     }},
    {"gifScreenOnePixelTallerThanTheSideLimit",
     [] {
       GifRecipe s = oneFrameGif();
       // One pixel past kMaxPictureSide is enough to refuse.
       s.height = kMaxPictureSide + 1;
       return gifFile(s);
     }},
    {"gifFramesOverThePixelBudget",
     [] {
       GifRecipe s = oneFrameGif();
       // Each frame is given at screen size, as the random test checks, so two frames of 4096 x
       // 4096 would hold 2 x 16777216 pixels.
       s.width = 4096, s.height = 4096;
       s.images.push_back(s.images[0]);
       return gifFile(s);
     }},
    {"gifImageFarLargerThanItsScreen",
     [] {
       GifRecipe s = oneFrameGif();
       // The image descriptor claims 65535 x 65535 on a 2 x 1 screen.
       s.images[0].width = 65535, s.images[0].height = 65535;
       return gifFile(s);
     }},
    {"gifImageOnePixelWiderThanTheSideLimit",
     [] {
       GifRecipe s = oneFrameGif();
       s.images[0].width = kMaxPictureSide + 1;
       // Indexes are given for the whole row, so only the width is wrong.
       s.images[0].indexes.assign(kMaxPictureSide + 1, 1);
       return gifFile(s);
     }},
    {"gifNoColourTable",
     [] {
       GifRecipe s = oneFrameGif();
       s.palette.clear();
       return gifFile(s);
     }},
    {"gifNoImage",
     [] {
       GifRecipe s = oneFrameGif();
       s.images.clear();
       return gifFile(s);
     }},
    {"gifCodeSizeZero",
     [] {
       GifRecipe s = oneFrameGif();
       s.images[0].minCodeSize = 0;
       // Code sizes 0 and 12 lie outside what GIF allows; each comes with only a byte or two of
       // data.
       s.images[0].lzw = {0};
       return gifFile(s);
     }},
    {"gifCodeSizeTwelve",
     [] {
       GifRecipe s = oneFrameGif();
       s.images[0].minCodeSize = 12;
       s.images[0].lzw = {0, 0};
       return gifFile(s);
     }},
    {"gifDataEndsEarly",
     [] {
       GifRecipe s = oneFrameGif();
       // The descriptor says 3 wide while the data holds two indexes.
       s.images[0].width = 3;
       return gifFile(s);
     }},
    {"gifUnknownBlock",
     [] {
       ByteSet b = gifFile(oneFrameGif());
       // 0x99 just before the trailer is an introducer that is none of image, extension or
       // trailer.
       b.insert(b.end() - 1, 0x99);
       return b;
     }},
    {"gifSubBlockPastTheEnd",
     [] {
       ByteSet b = gifFile(oneFrameGif());
       b.resize(b.size() - 2);  // drop the block terminator and the trailer
       // 0x40 then announces a 64-byte sub-block that the file ends before.
       b.push_back(0x40);
       return b;
     }},
    {"gifShortControlBlock",
     [] {
       ByteSet b = gifFile(oneFrameGif());
       // The byte after 21 F9 is the control block's size, normally 4; 2 leaves the block too
       // short.
       b.at(find(b, {0x21, 0xF9}) + 2) = 2;
       return b;
     }},
    {"gifControlBlockOfThreeBytes",
     [] {
       // Whole as a block, but its transparent index would be the terminator after it.
       ByteSet b = gifFile(oneFrameGif());
       const std::size_t at = find(b, {0x21, 0xF9});
       b.at(at + 2) = 3;
       // Erasing the byte at +6 keeps the file aligned, so the terminator follows the block's
       // three bytes.
       b.erase(b.begin() + at + 6);
       return b;
     }},
    // BMP
    {"bmpSevenBits",
     [] {
       BmpRecipe s = smallBmp();
       s.bpp = 7;
       s.palette.assign(128, 0);  // all the colours that depth takes: only the depth is wrong
       return bmpFile(s);
     }},
    {"bmpEmbeddedJpeg",
     [] {
       BmpRecipe s = smallBmp();
       // Compression 4 marks an embedded JPEG, which must be refused.
       s.compression = 4;
       return bmpFile(s);
     }},
    {"bmpBitFieldsWithTwentyFourBits",
     [] {
       BmpRecipe s = smallBmp();
       // Bit fields at 24 bits, a depth the passing cases never pair with them.
       s.compression = 3, s.masks = {0xFF0000, 0xFF00, 0xFF};
       return bmpFile(s);
     }},
    {"bmpRle4WithEightBits",
     [] {
       BmpRecipe s = smallBmp();
       // RLE4 on an 8-bit image, and below RLE8 on a 24-bit one.
       s.bpp = 8, s.compression = 2, s.palette = kTwo, s.pixels = {1, 1, 0, 1};
       return bmpFile(s);
     }},
    {"bmpRleWithTwentyFourBits",
     [] {
       BmpRecipe s = smallBmp();
       s.compression = 1;
       return bmpFile(s);
     }},
    {"bmpZeroWidth",
     [] {
       BmpRecipe s = smallBmp();
       s.width = 0;
       return bmpFile(s);
     }},
    {"bmpZeroHeight",
     [] {
       BmpRecipe s = smallBmp();
       s.height = 0;
       return bmpFile(s);
     }},
    {"bmpMostNegativeHeight",
     [] {
       BmpRecipe s = smallBmp();
       // INT32_MIN has no positive counterpart in 32 bits, so its size cannot come from negating
       // it.
       s.height = INT32_MIN;
       return bmpFile(s);
     }},
    {"bmpHugeAndShort",
     [] {
       BmpRecipe s = smallBmp();
       // Rows of 16000 x 3 = 48000 bytes for 1000 rows, while the file holds four pixel bytes.
       s.width = 16000, s.height = 1000;
       return bmpFile(s);
     }},
    {"bmpHeaderSizeTwenty",
     [] {
       ByteSet b = bmpFile(smallBmp());
       // 20 is a header size between the 12-byte core and 40-byte headers.
       put32(b, 14, 20);
       return b;
     }},
    {"bmpHeaderSizeEleven", [] { return coreBmpWithHeaderSize(11); }},
    {"bmpHeaderSizeThirteen", [] { return coreBmpWithHeaderSize(13); }},
    {"bmpHeaderSizeThirtyNine",
     [] {
       // One byte short of the 40-byte header.
       ByteSet b = bmpFile(smallBmp());
       put32(b, 14, 39);
       return b;
     }},
    {"bmpHeaderLongerThanTheFile",
     [] {
       ByteSet b = bmpFile(smallBmp());
       // The next two cases set a header size and a pixel offset far past the file's end.
       put32(b, 14, 100000);
       return b;
     }},
    {"bmpPixelOffsetPastTheEnd",
     [] {
       ByteSet b = bmpFile(smallBmp());
       put32(b, 10, 1000);
       return b;
     }},
    {"bmpTooManyPaletteColours",
     [] {
       BmpRecipe s = smallBmp();
       // Eight bits index at most 256 colours, so 1000 and 257 are refused; 65537 exceeds even the
       // 65536 that 24 bits take.
       s.bpp = 8, s.clrUsed = 1000, s.palette.assign(1000, 0);
       return bmpFile(s);
     }},
    {"bmpOnePaletteColourMoreThanEightBitsHold",
     [] {
       BmpRecipe s = smallBmp();
       s.bpp = 8, s.clrUsed = 257, s.palette.assign(257, 0);
       return bmpFile(s);
     }},
    {"bmpColourHintOverTheLimit",
     [] {
       BmpRecipe s = smallBmp();
       s.clrUsed = 65537, s.palette.assign(65537, 0);
       return bmpFile(s);
     }},
    {"bmpRleEndsWithoutEndMark",
     [] {
       BmpRecipe s = smallBmp();
       // Two rows, but the data runs one row, ends the line and stops with no end mark. In
       // rleDataMayEndWithTheLastRow the last row is reached.
       s.bpp = 8, s.compression = 1, s.height = 2, s.palette = kTwo, s.pixels = {1, 1, 0, 0};
       return bmpFile(s);
     }},
    {"bmpRle4OddLiteralPastTheEnd",
     [] {
       BmpRecipe s = smallBmp();
       // Three indexes take two bytes; the file ends after one.
       s.width = 4, s.bpp = 4, s.compression = 2, s.palette = kTwo, s.pixels = {0, 3, 0x10};
       return bmpFile(s);
     }},
    {"bmpRleAbsoluteRunPastTheEnd",
     [] {
       BmpRecipe s = smallBmp();
       // Wide enough for the run to reach past the last byte, were it not checked.
       s.width = 64, s.bpp = 8, s.compression = 1, s.palette = kTwo, s.pixels = {0, 200, 1};
       return bmpFile(s);
     }},
    // ICO
    {"icoImagePastTheEnd", [] { return iconWith([](ByteSet& b) { put32(b, 6 + 12, 5000); }); }},
    {"icoImageSizePastTheEnd", [] { return iconWith([](ByteSet& b) { put32(b, 6 + 8, 5000); }); }},
    {"icoDirectoryCut", [] { return iconWith([](ByteSet& b) { put16(b, 4, 2); }); }},
    {"icoMaskOneByteShort",
     [] {
       // The directory entry at 6 holds the image size at +8 and its offset at +12, and the image
       // starts at 22 (6 + 16), with its DIB height at +8 and bit count at +14. The cases here
       // move size or offset past the end, raise the count to 2 with one entry, set height -2
       // (top-down) or give depth 3.
       return iconWith([](ByteSet& b) {
         b.pop_back();
         // Setting the size to what is left after dropping the last byte keeps the directory
         // consistent, so only the mask is short.
         put32(b, 6 + 8, std::uint32_t(b.size() - 6 - 16));
       });
     }},
    {"icoOneImageTooShortForItsHeader",
     [] {
       // The second image is four bytes that begin a 40-byte header.
       return iconFile({{1, 1, 24, iconImage()}, {1, 1, 24, {40, 0, 0, 0}}});
     }},
    // The larger image lacks the last byte of the PNG signature: a bitmap, and a broken one.
    {"icoImageWithAShortPngSignature",
     [] {
       ByteSet notPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, 0};
       notPng.resize(40, 0);
       return iconFile({{1, 1, 24, iconImage()}, {2, 2, 24, notPng}});
     }},
    {"icoTopDownImage",
     [] { return iconWith([](ByteSet& b) { put32(b, 22 + 8, std::uint32_t(-2)); }); }},
    {"icoImageShorterThanThePngSignature",
     [] {
       // Four bytes, fewer than the eight of a PNG signature.
       return iconFile({{1, 1, 24, {0x89, 'P', 'N', 'G'}}});
     }},
    {"icoImageBadDepth", [] { return iconWith([](ByteSet& b) { put16(b, 22 + 14, 3); }); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, Corrupted, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

// Random damage anywhere: whatever comes out must be a well-formed picture.
TEST(RandomDamage, GivesNothingOrAWellFormedPicture) {
  // A fixed seed makes every run damage the same bytes, so a failing round can be repeated.
  std::mt19937 random(2024);
  for (const char* file : {"quadrants.jpg", "quadrants-progressive.jpg", "anim.gif",
                           "noise-interlaced.gif", "rgb24.bmp", "pal8.bmp", "three.ico"}) {
    const ByteSet whole = readFixture(file);
    for (int round = 0; round < 150; ++round) {
      ByteSet b = whole;
      // One to eight bytes, each at a random place and set to a random value.
      const int changes = 1 + int(random() % 8);
      for (int i = 0; i < changes; ++i) b[random() % b.size()] = std::uint8_t(random());
      const auto picture = decodePicture(b);
      if (!picture) continue;
      // Well-formed means at least one frame, positive sides, and every frame holding exactly
      // width x height pixels.
      ASSERT_FALSE(picture->frames.empty()) << file;
      ASSERT_GT(picture->width, 0);
      ASSERT_GT(picture->height, 0);
      for (const auto& f : picture->frames)
        ASSERT_EQ(f.pixels.size(), std::size_t(picture->width) * picture->height)
            << file << " round " << round;
    }
  }
}

}  // namespace
}  // namespace forms::picture_test
