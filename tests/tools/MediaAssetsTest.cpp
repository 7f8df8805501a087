// The generated pictures decode as PNG with alpha, the sound effects are 16-bit PCM RIFF WAVE files
// that the game's reader accepts, and the music tracks are Ogg Vorbis files that loop cleanly.
#include <gtest/gtest.h>
#include <SDL.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Data(const std::string& rel) { return fs::path(PELLORY_DATA_DIR) / rel; }

// Pixels are four bytes each, R, G, B, A, in rows without padding; alpha tells whether the file
// itself had an alpha channel, not whether the decoded buffer has one.
struct Picture {
  unsigned width = 0, height = 0;
  bool alpha = false;
  std::vector<uint8_t> rgba;
};

// Uses libpng's simplified API in two steps: the first reads the header, which gives the size for
// the buffer, and the second decodes into it.
bool DecodePng(const fs::path& path, Picture& pic) {
  png_image image;
  // libpng requires the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must be read before the format is overwritten with RGBA on the next line; after that the flag
  // would be set for every picture.
  pic.alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  pic.width = image.width;
  pic.height = image.height;
  pic.rgba.resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, pic.rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

TEST(ImageAssets, EveryPictureDecodesWithAlpha) {
  size_t count = 0;
  for (const char* folder : {"images", "models"}) {
    // Without an error_code argument the iterator throws when the folder is missing, which fails
    // the test instead of passing over nothing.
    for (const auto& e : fs::recursive_directory_iterator(Data(folder))) {
      if (e.path().extension() != ".png") continue;
      Picture pic;
      ASSERT_TRUE(DecodePng(e.path(), pic)) << e.path();
      EXPECT_TRUE(pic.alpha) << e.path();
      EXPECT_GT(pic.width, 0u);
      EXPECT_GT(pic.height, 0u);
      ++count;
    }
  }
  // Keeps the loop from passing when it found few pictures or none.
  EXPECT_GE(count, 16u);
}

// Pictures drawn with alpha testing or blended over the scene need both clear and solid parts.
TEST(ImageAssets, CutOutPicturesHaveTransparentAndOpaqueParts) {
  for (const char* rel : {"images/hibiscus_illust_border.png", "images/sunflower_illust_border.png",
                          "images/hibiscus_illust_border2.png", "images/sunflower_illust_border2.png",
                          "images/cloud_parts_01.png", "images/cloud_parts_02.png", "models/sphere_uzu.png"}) {
    Picture pic;
    ASSERT_TRUE(DecodePng(Data(rel), pic)) << rel;
    size_t clear = 0, solid = 0;
    // Starts at byte 3, the first pixel's alpha, and steps one pixel at a time.
    for (size_t i = 3; i < pic.rgba.size(); i += 4) {
      clear += pic.rgba[i] == 0;
      solid += pic.rgba[i] >= 0x80;
    }
    // Size / 4 is the pixel count and / 20 takes five percent of it: a 64x64 picture has 4096
    // pixels and needs more than 204 clear ones and as many solid. Alpha values from 1 to 127
    // count as neither.
    EXPECT_GT(clear, pic.rgba.size() / 4 / 20) << rel;
    EXPECT_GT(solid, pic.rgba.size() / 4 / 20) << rel;
    // A puff's border stays clear, so no square edge shows around it.
    if (std::string(rel).find("cloud") != std::string::npos) {
      // With no row offset in the index, this reads the alpha of the top row.
      for (unsigned x = 0; x < pic.width; ++x) EXPECT_EQ(pic.rgba[x * 4 + 3], 0) << rel;
    }
  }
}

TEST(ImageAssets, LauncherBannerHasItsBitmapSize) {
  Picture pic;
  ASSERT_TRUE(DecodePng(Data("images/banner.png"), pic));
  EXPECT_EQ(pic.width, 215u);
  EXPECT_EQ(pic.height, 207u);
}

// ---------------------------------------------------------------------------------------------

struct Wave {
  // Samples are interleaved by channel, so their number is frames times channels.
  unsigned format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// Reads the chunks of a RIFF WAVE file as a strict reader would.
bool ReadWave(const fs::path& path, Wave& w, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Little-endian reads without a bounds check: callers must first know that the bytes are there.
  // The top byte is widened to unsigned before the shift, so a set high bit does not land in a
  // signed int's sign.
  auto u32 = [&](size_t o) { return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<uint32_t>(b[o + 3]) << 24; };
  auto u16 = [&](size_t o) { return static_cast<unsigned>(b[o] | b[o + 1] << 8); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not RIFF WAVE";
    return false;
  }
  // The RIFF size leaves out the first 8 bytes (the id and the size itself): a 44-byte file must
  // say 36.
  if (u32(4) + 8 != b.size()) {
    error = "RIFF size does not match the file";
    return false;
  }
  bool haveFmt = false, haveData = false;
  for (size_t o = 12; o + 8 <= b.size();) {
    uint32_t size = u32(o + 4);
    if (o + 8 + size > b.size()) {
      error = "chunk runs past the end";
      return false;
    }
    // The fields below reach up to byte 23 from the chunk's start, 8 of header and 16 of body,
    // hence the minimum size. A shorter fmt chunk is passed over and ends up reported as missing.
    if (std::memcmp(b.data() + o, "fmt ", 4) == 0 && size >= 16) {
      w.format = u16(o + 8);
      w.channels = u16(o + 10);
      w.rate = u32(o + 12);
      w.bits = u16(o + 22);
      // Both values follow from the other fields: 44100 Hz stereo at 16 bits gives 176400 bytes
      // per second and 4 bytes per frame.
      if (u32(o + 16) != w.rate * w.channels * w.bits / 8 || u16(o + 20) != w.channels * w.bits / 8) {
        error = "inconsistent byte rate or block alignment";
        return false;
      }
      haveFmt = true;
    } else if (std::memcmp(b.data() + o, "data", 4) == 0) {
      // Copies the bytes as 16-bit samples whatever the bit depth says, so the caller has to check
      // bits itself. The copy relies on a little-endian host.
      w.samples.resize(size / 2);
      std::memcpy(w.samples.data(), b.data() + o + 8, w.samples.size() * 2);
      haveData = true;
    }
    // Chunks are padded to an even length and the pad byte is not in the size: a 5-byte body moves
    // on by 8 + 5 + 1 = 14.
    o += 8 + size + (size & 1);
  }
  if (!haveFmt || !haveData) error = "missing fmt or data chunk";
  return haveFmt && haveData;
}

TEST(SoundAssets, EveryEffectIsAudible16BitPcm) {
  for (const char* name : {"cursor8", "cancel4", "decide2", "decide4", "decide6", "decide15", "appear1",
                           "others_09_hakushu_dynamic"}) {
    Wave w;
    std::string error;
    ASSERT_TRUE(ReadWave(Data(std::string("sounds/") + name + ".wav"), w, error)) << name << ": " << error;
    EXPECT_EQ(w.format, 1u) << name;
    EXPECT_EQ(w.bits, 16u) << name;
    EXPECT_EQ(w.rate, 44100u) << name;
    ASSERT_GE(w.channels, 1u);
    // Samples / channels gives frames, and / rate gives seconds: 88200 stereo samples at 44100 Hz
    // last one second. The assertion above keeps the channel count from being zero.
    const double seconds = static_cast<double>(w.samples.size()) / w.channels / w.rate;
    EXPECT_GT(seconds, 0.05) << name;
    EXPECT_LT(seconds, 6.0) << name;
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 / 5) << name << " is nearly silent";
    // Full scale fails on either side: 32767 is not below the limit, and -32768 becomes 32768 as
    // an int.
    EXPECT_LT(peak, 32767) << name << " clips";
    // Effects start and end at rest: no click when a clip starts or is cut.
    EXPECT_LT(std::abs(w.samples.front()), 200) << name;
    EXPECT_LT(std::abs(w.samples.back()), 200) << name;
  }
}

// ---------------------------------------------------------------------------------------------

TEST(MusicAssets, TracksAreOggVorbisOfHalfAMinuteOrSoThatLoopWithoutAJump) {
  for (const char* name : {"title", "menu", "game"}) {
    const fs::path path = Data(std::string("music/") + name + ".ogg");
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0) << path;
    // The info belongs to the open file, so it is read before ov_clear, which also closes the
    // file.
    const vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->channels, 2) << name;
    EXPECT_EQ(info->rate, 44100) << name;
    const double seconds = ov_time_total(&vf, -1);
    EXPECT_GE(seconds, 30.0) << name;
    EXPECT_LE(seconds, 60.0) << name;
    std::vector<int16_t> pcm;
    char buf[8192];
    int section = 0;
    long n;
    // Asks for little-endian, 16-bit, signed samples. A call returns the bytes it wrote, often
    // less than the buffer holds; 0 at the end and negative values on errors both stop the loop.
    while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
      const size_t at = pcm.size();
      pcm.resize(at + n / 2);
      std::memcpy(pcm.data() + at, buf, static_cast<size_t>(n));
    }
    ov_clear(&vf);
    // 44100 frames x 2 channels x 30 seconds is 2,646,000 samples. This catches decoding that
    // stopped early and makes the indexing below valid.
    ASSERT_GT(pcm.size(), 44100u * 2 * 30);
    // The step from the last frame to the first is no larger than the track's usual steps.
    double typical = 0;
    // Follows the first channel only, one frame being two samples, and keeps the largest step
    // between neighbouring frames.
    for (size_t i = 2; i < pcm.size(); i += 2) typical = std::max(typical, std::abs(double(pcm[i]) - pcm[i - 2]));
    const double wrap = std::abs(double(pcm[0]) - pcm[pcm.size() - 2]);
    // With a largest step of 4000 the jump at the loop may be 2064; the constant 64 leaves some
    // room in a very smooth track.
    EXPECT_LE(wrap, typical * 0.5 + 64) << name;
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 / 4) << name;
  }
}

}  // namespace

namespace {

// The window icon is read with SDL's BMP loader; it must keep its alpha channel.
TEST(ImageAssets, WindowIconLoadsAsBmpWithAlpha) {
  SDL_Surface* icon = SDL_LoadBMP(Data("images/icon.bmp").c_str());
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  EXPECT_EQ(icon->w, 64);
  EXPECT_EQ(icon->h, 64);
  // Without an alpha mask SDL_GetRGBA reports 255 for every pixel, so the alpha checks below would
  // mean nothing.
  ASSERT_NE(icon->format->Amask, 0u);
  ASSERT_EQ(SDL_LockSurface(icon), 0);
  auto alphaAt = [&](int x, int y) {
    // Rows are pitch bytes apart, which may be more than the width needs, and each pixel is read
    // as four bytes. SDL_GetRGBA then uses the surface's format, so the channel order does not
    // matter.
    Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(icon->pixels) + y * icon->pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, icon->format, &r, &g, &b, &a);
    return a;
  };
  EXPECT_EQ(alphaAt(0, 0), 0);        // rounded corner: clear
  EXPECT_EQ(alphaAt(32, 32), 255);    // middle: solid
  SDL_UnlockSurface(icon);
  SDL_FreeSurface(icon);
}

}  // namespace
