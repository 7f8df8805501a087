/*
 * Checks that the PNG reader refuses an image by the size in its header, using a real small file
 * whose header is rewritten to claim other dimensions.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "platform/gfx/ImageFile.h"
#include "platform/os/DebugOutput.h"
#include "support/TempDir.h"

namespace {

// Writes most significant byte first, as PNG stores numbers: 1000000 becomes 00 0F 42 40. The
// string must already reach to at + 4.
void PutBe32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// A real 2x2 PNG whose header is changed to claim width x height (with a valid header CRC).
std::string PngClaiming(const testsupport::TempDir& dir, uint32_t width, uint32_t height) {
  const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  EXPECT_TRUE(gfx::WritePng(dir.File("small.png"), 2, 2, rgba));
  std::string bytes = testsupport::ReadFile(dir.File("small.png"));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  PutBe32(bytes, 16, width);
  PutBe32(bytes, 20, height);
  // The checksum comes last because it covers the new sizes: 4 bytes of type and 13 of data, from
  // offset 12 up to the checksum itself at 29.
  PutBe32(bytes, 29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
  return bytes;
}

TEST(ImageFile, AHeaderThatClaimsAHugeImageIsRefusedBeforeThePixelsAreAllocated) {
  testsupport::TempDir dir;
  struct Case {
    uint32_t width, height;
  };
  // A single long side is enough for a refusal, although 20000x2 is just 40000 pixels. 16384x16384
  // would need 1 GiB at four bytes per pixel.
  const Case cases[] = {{1000000, 1000000}, {20000, 2}, {2, 20000}, {16384, 16384}};
  for (const Case& c : cases) {
    const std::string bytes = PngClaiming(dir, c.width, c.height);
    os::DebugCapture capture;
    const auto image = gfx::ReadPngFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), {},
                                              "huge.png");
    EXPECT_FALSE(image.has_value()) << c.width << "x" << c.height;
    // The message proves that the size caused the refusal, and not the pixel data, which is too
    // short for these headers as well.
    EXPECT_TRUE(capture.Contains("huge.png: an image of " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) + " pixels is larger than the device takes"))
        << capture.Text();
  }
  // Within the limits the same header is read (and then fails on the pixels it does not have).
  gfx::ImageLimits small;
  small.maxSide = 4;
  const std::string real = PngClaiming(dir, 2, 2);
  const auto image = gfx::ReadPngFromMemory(reinterpret_cast<const uint8_t*>(real.data()), real.size(), small, "ok");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  // Bytes 4 and 5 are red and green of the second pixel, which is pure green.
  EXPECT_EQ(image->rgba[4], 0);
  EXPECT_EQ(image->rgba[5], 255);
  small.maxSide = 1;
  EXPECT_FALSE(gfx::ReadPngFromMemory(reinterpret_cast<const uint8_t*>(real.data()), real.size(), small, "ok"));
}

}  // namespace
