/*
 * Checks decodePicture on BMP files: fixtures made by another encoder, and files that bmpFile
 * writes from a BmpRecipe, one parameterized case per pixel format. Each case pairs a recipe with
 * the pixels expected top row first. Bottom-up rows, palettes, channel masks and RLE are thus all
 * checked against the same top-down output.
 */
#include <gtest/gtest.h>

#include "forms/picture/picture_files.h"

namespace forms::picture_test {
namespace {

// Indexes 0 to 3 give red, green, blue and white, the colours the palette cases expect.
const std::vector<std::uint32_t> kRgbw = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

TEST(BmpFiles, WrittenByAnotherEncoderDecode) {
  const auto rgb = decodePicture(readFixture("rgb24.bmp"));  // 5 x 3, rows padded
  ASSERT_TRUE(rgb);
  EXPECT_EQ(rgb->kind, PictureKind::Bmp);
  ASSERT_EQ(rgb->width, 5);
  ASSERT_EQ(rgb->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const std::uint32_t want[] = {kRed, kGreen, kBlue, kWhite};
      // Index (y >= 1) * 2 + (x >= 2): the top row is red, then green from x = 2, and the lower
      // rows blue, then white. For example x = 3, y = 2 gives 3, white.
      EXPECT_EQ(pixelAt(*rgb, x, y), want[(y >= 1) * 2 + (x >= 2)]) << x << "," << y;
    }
  EXPECT_FALSE(rgb->hasTransparency);

  const auto pal = decodePicture(readFixture("pal8.bmp"));  // 7 x 4 noise
  ASSERT_TRUE(pal);
  const auto indexes = noiseIndexes(7, 4);
  for (std::size_t i = 0; i < indexes.size(); ++i)
    EXPECT_EQ(pal->frames[0].pixels[i], noiseColour(indexes[i])) << i;

  const auto mono = decodePicture(readFixture("mono.bmp"));  // 9 x 2
  ASSERT_TRUE(mono);
  for (int x = 0; x < 9; ++x) {
    // Row 0 alternates starting with white at x = 0; in row 1 only the last pixel is white.
    EXPECT_EQ(pixelAt(*mono, x, 0), x % 2 == 0 ? kWhite : kBlack) << x;
    EXPECT_EQ(pixelAt(*mono, x, 1), x == 8 ? kWhite : kBlack) << x;
  }
}

// The pixels of this file start at 54; an offset that points into the file header or the
// DIB header is read as right after the palette.
TEST(BmpFiles, PixelOffsetInsideTheHeadersMeansAfterThePalette) {
  BmpRecipe s;
  s.width = 1, s.height = 1, s.pixels = {255, 0, 0, 0};
  // 0 and 13 lie in the 14-byte file header, and 53 is the last byte of the 40-byte DIB header;
  // each time the pixel, whose first (blue) byte is 255, must still decode.
  for (std::uint8_t offset : {0, 13, 53}) {
    ByteSet file = bmpFile(s);
    // Bytes 10 to 13 hold the pixel offset low byte first; clearing the upper three makes the
    // offset just `offset`.
    file.at(10) = offset, file.at(11) = file.at(12) = file.at(13) = 0;
    const auto picture = decodePicture(file);
    ASSERT_TRUE(picture) << int(offset);
    EXPECT_EQ(pixelAt(*picture, 0, 0), kBlue) << int(offset);
  }
}

struct BmpCase {
  const char* name;
  BmpRecipe plan;
  std::vector<std::uint32_t> pixels;  // top row first
};

class BmpFormats : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpFormats, DecodeToTheExpectedPixels) {
  const auto picture = decodePicture(bmpFile(GetParam().plan));
  ASSERT_TRUE(picture);
  // Sides are compared as absolute values, since a negative height only marks top-down rows.
  EXPECT_EQ(picture->width, std::abs(GetParam().plan.width));
  EXPECT_EQ(picture->height, std::abs(GetParam().plan.height));
  EXPECT_EQ(picture->frames.at(0).pixels, GetParam().pixels);
}

// Pixel bytes are the rows as stored. In oneBit the bottom row 0x40 is bits 0 1 0 (black, white,
// black with palette black, white) and the top row 0xA0 is 1 0 1. In sixteenBit555, little-endian
// 0x7C00 fills the red bits and 0x001F the blue.
BmpRecipe plan(std::int32_t w, std::int32_t h, std::uint16_t bpp, ByteSet pixels) {
  BmpRecipe s;
  s.width = w, s.height = h, s.bpp = bpp, s.pixels = std::move(pixels);
  return s;
}
// Compression 1 is RLE8 and 2 is RLE4 here. In rle8 the bottom row runs 2 of index 1 and 1 of 2, 0
// 0 ends the line, and 0 2 1 0 moves right one so the top row starts clear. A run of 2 of index 3
// and 0 1 then end it. rle8AbsolutePadded lists three indexes plus a pad byte.
BmpRecipe with(BmpRecipe s, std::vector<std::uint32_t> palette, std::uint32_t compression = 0) {
  s.palette = std::move(palette);
  s.compression = compression;
  return s;
}
// Channel masks (bit fields, compression 3, or 6 with an alpha mask) in a header of `headerSize`.
const std::vector<std::uint32_t> kArgbMasks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
// Header sizes 56, 108 and 124 hold the alpha mask, while 52 ends before it. Size 40 with
// compression 6 puts the masks after the header. An alpha of 0 in every pixel reads as opaque.
// With a red mask of all bits, 0x80000000 becomes 0x7F.
BmpRecipe fields(BmpRecipe s, std::vector<std::uint32_t> masks, std::uint32_t headerSize = 40,
                 std::uint32_t compression = 3) {
  s.masks = std::move(masks);
  s.headerSize = headerSize;
  s.compression = compression;
  return s;
}

// Each 3 x 2 unless said otherwise; rows are stored bottom row first unless the height
// is negative, and padded to four bytes.
const BmpCase kBmpCases[] = {
    {"oneBit",
     with(plan(3, 2, 1, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}), {0x000000, 0xFFFFFF}),
     {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}},
    {"fourBitBottomUp",
     with(plan(3, 2, 4, {0x33, 0x00, 0, 0, 0x01, 0x20, 0, 0}), kRgbw),
     {kRed, kGreen, kBlue, kWhite, kWhite, kRed}},
    {"fourBitTopDown",
     with(plan(3, -2, 4, {0x01, 0x20, 0, 0, 0x33, 0x00, 0, 0}), kRgbw),
     {kRed, kGreen, kBlue, kWhite, kWhite, kRed}},
    {"eightBitShortPalette",
     [] {
       // clrUsed 2 lists only two colours; index 9 lies past them and decodes as black.
       BmpRecipe s = with(plan(3, 1, 8, {0, 1, 9, 0}), {0xFF0000, 0x00FF00});
       s.clrUsed = 2;
       return s;
     }(),
     {kRed, kGreen, kBlack}},
    {"eightBitCoreHeader",
     [] {
       // Header size 12 is the core header; only entry 1 is red, so indexes 1, 0 give red, blue.
       BmpRecipe s = with(plan(2, 1, 8, {1, 0, 0, 0}), std::vector<std::uint32_t>(256, 0x0000FF));
       s.headerSize = 12;
       s.palette[1] = 0xFF0000;
       return s;
     }(),
     {kRed, kBlue}},
    {"sixteenBit555", plan(2, 1, 16, {0x00, 0x7C, 0x1F, 0x00}), {kRed, kBlue}},
    {"sixteenBit565Fields",
     fields(plan(2, 1, 16, {0xE0, 0x07, 0x00, 0xF8}), {0xF800, 0x07E0, 0x001F}),
     {kGreen, kRed}},
    {"twentyFourTopDown",
     plan(2, -2, 24, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}),
     {kRed, kGreen, kBlue, kBlack}},
    {"thirtyTwoPlainIgnoresFourthByte",
     plan(2, 1, 32, {0, 0, 255, 0x00, 255, 0, 0, 0x80}),
     {kRed, kBlue}},
    {"thirtyTwoWithAlphaMask",
     fields(plan(2, 1, 32, {0, 0, 255, 0x00, 255, 0, 0, 0x80}), kArgbMasks, 124),
     {0x00FF0000, 0x800000FF}},
    {"thirtyTwoAlphaMaskAllZeroIsOpaque",
     fields(plan(2, 1, 32, {0, 0, 255, 0, 255, 0, 0, 0}), kArgbMasks, 108),
     {kRed, kBlue}},
    {"thirtyTwoAlphaMaskInAFiftySixByteHeader",
     fields(plan(2, 1, 32, {0, 0, 255, 0x00, 255, 0, 0, 0x80}), kArgbMasks, 56),
     {0x00FF0000, 0x800000FF}},
    // A 52-byte header ends before the alpha mask: what follows it is pixels.
    {"thirtyTwoFieldsInAFiftyTwoByteHeader",
     fields(plan(2, 1, 32, {0, 0, 255, 0x00, 255, 0, 0, 0x80}), {0xFF0000, 0xFF00, 0xFF}, 52),
     {kRed, kBlue}},
    {"thirtyTwoWithAMaskOfAllBits",
     fields(plan(2, 1, 32, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}), {0xFFFFFFFF, 0, 0}),
     {kRed, 0xFF7F0000}},
    {"thirtyTwoAlphaFieldsAfterTheHeader",
     fields(plan(2, 1, 32, {0, 0, 255, 0x00, 255, 0, 0, 0x80}), kArgbMasks, 40, 6),
     {0x00FF0000, 0x800000FF}},
    {"eightBitAllColoursListed",
     [] {
       BmpRecipe s = with(plan(2, 1, 8, {0, 255, 0, 0}), std::vector<std::uint32_t>(256, 0x00FF00));
       s.clrUsed = 256;
       s.palette[255] = 0xFF0000;
       return s;
     }(),
     {kGreen, kRed}},
    {"twentyFourWithTheLongestColourHint",
     [] {
       // 65536 is the largest colour count taken; 65537 is refused in the damage tests.
       BmpRecipe s = with(plan(1, 1, 24, {255, 0, 0, 0}), std::vector<std::uint32_t>(65536, 0));
       s.clrUsed = 65536;
       return s;
     }(),
     {kBlue}},
    {"gapBeforePixels",
     [] {
       // Six spare bytes between the headers and the pixels; the decoder starts at the pixel
       // offset.
       BmpRecipe s = plan(1, 1, 24, {255, 0, 0, 0});
       s.gap = 6;
       return s;
     }(),
     {kBlue}},
    // RLE8, bottom row first: runs, end of line, then a move by one pixel that leaves
    // the first pixel of the top row empty.
    {"rle8",
     with(plan(3, 2, 8, {2, 1, 1, 2, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1}), kRgbw, 1),
     {kClear, kWhite, kWhite, kGreen, kGreen, kBlue}},
    {"rle8AbsolutePadded",
     with(plan(4, 1, 8, {0, 3, 2, 3, 1, 0, 1, 0, 0, 1}), kRgbw, 1),
     {kBlue, kWhite, kGreen, kRed}},
    {"rle4", with(plan(3, 1, 4, {3, 0x12, 0, 1}), kRgbw, 2), {kGreen, kBlue, kGreen}},
    {"rle4Absolute",
     with(plan(3, 1, 4, {0, 3, 0x30, 0x20, 0, 1}), kRgbw, 2),
     {kWhite, kRed, kBlue}},
    {"rleDataMayEndWithTheLastRow", with(plan(2, 1, 8, {2, 1, 0, 0}), kRgbw, 1), {kGreen, kGreen}},
    {"rleRunPastTheRowIsClipped", with(plan(2, 1, 8, {5, 3, 0, 1}), kRgbw, 1), {kWhite, kWhite}},
};

INSTANTIATE_TEST_SUITE_P(Formats, BmpFormats, ::testing::ValuesIn(kBmpCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace forms::picture_test
