#include "dremal/module/toolbox_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dremal {
namespace {

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// The colour (0xRRGGBB) of pixel x, y counted from the top left, read as any BMP reader would.
uint32_t Pixel(const std::vector<uint8_t>& b, int x, int y) {
  const uint32_t bits = Read16(b, 28);
  const uint32_t row_bytes = ((16 * bits + 31) / 32) * 4;
  const size_t row = Read32(b, 10) + (14 - y) * row_bytes;  // rows stored bottom-up
  size_t at = row + x * 3;
  if (bits == 8) at = 14 + 40 + b[row + x] * 4;  // through the palette
  return (b[at + 2] << 16) | (b[at + 1] << 8) | b[at];
}

TEST(ToolboxPictures, SixteenPicturesUnderTheirIds) {
  const auto ids = ToolboxPictureIds();
  ASSERT_EQ(ids.size(), 16u);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(ids[i], 30000 + i);
  EXPECT_FALSE(ToolboxPicture(29999));
  EXPECT_FALSE(ToolboxPicture(30016));
  EXPECT_EQ(ToolboxPictureBitsPerPixel(1), 0);
}

// Each picture is a whole BMP file of 16 by 15 pixels that an ordinary reader decodes: the
// sizes in the headers agree with the bytes, 30004 and 30006 are indexed with 8 bits.
TEST(ToolboxPictures, EachIsAWholeBmpFile) {
  std::set<std::vector<uint8_t>> distinct;
  for (int32_t id : ToolboxPictureIds()) {
    SCOPED_TRACE(id);
    const auto bmp = ToolboxPicture(id);
    ASSERT_TRUE(bmp);
    const std::vector<uint8_t>& b = *bmp;
    const uint32_t bits = (id == 30004 || id == 30006) ? 8 : 24;
    EXPECT_EQ(ToolboxPictureBitsPerPixel(id), static_cast<int32_t>(bits));
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Read32(b, 2), b.size());
    EXPECT_EQ(Read32(b, 14), 40u);
    EXPECT_EQ(Read32(b, 18), 16u);
    EXPECT_EQ(Read32(b, 22), 15u);
    EXPECT_EQ(Read16(b, 26), 1u);
    EXPECT_EQ(Read16(b, 28), bits);
    EXPECT_EQ(Read32(b, 30), 0u);  // uncompressed
    const uint32_t colours = Read32(b, 46);
    EXPECT_EQ(Read32(b, 10), 54 + colours * 4);
    EXPECT_EQ(colours == 0, bits == 24);
    const uint32_t row_bytes = bits == 24 ? 48 : 16;
    EXPECT_EQ(Read32(b, 34), row_bytes * 15);
    EXPECT_EQ(b.size(), Read32(b, 10) + row_bytes * 15);
    if (bits == 8) {
      for (size_t at = Read32(b, 10); at < b.size(); ++at) EXPECT_LT(b[at], colours);
    }
    // Drawn on the button face, so the corners show the toolbox's own background.
    EXPECT_EQ(Pixel(b, 0, 0), 0xC0C0C0u);
    EXPECT_EQ(Pixel(b, 15, 14), 0xC0C0C0u);
    EXPECT_TRUE(distinct.insert(b).second) << "the same picture as another id";
  }
}

}  // namespace
}  // namespace dremal
