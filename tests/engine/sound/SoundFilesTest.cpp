/*
 * Tests the WAVE and Ogg readers directly, without a sound device. Each test writes a file into a
 * temporary directory, often one assembled chunk by chunk so that a single detail is wrong or
 * unusual, then opens it and checks the format, the size and the bytes read. The WAVE tests
 * compare samples exactly, while the Ogg test allows for lossy coding. Both readers keep a read
 * position, so a second pass needs a seek first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sound/COggFile.h"
#include "engine/sound/CRiffWaveFile.h"
#include "platform/os/DebugOutput.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

using namespace testsupport;
using Vantor::COggFile;
using Vantor::CRiffWaveFile;

std::vector<int16_t> Samples(size_t n) {
  std::vector<int16_t> s(n);
  // The unsigned product wraps below zero for i up to 135, and the cast keeps the low 16 bits: i =
  // 0 gives -5000 and i = 299 gives 6063.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<int16_t>(i * 37 - 5000);
  return s;
}

// Reads the whole data chunk from the current position, so the reader must be freshly opened or
// sought back to the data.
std::vector<int16_t> ReadAll(CRiffWaveFile& f) {
  std::vector<uint8_t> bytes(f.GetDataSize());
  uint32_t read = 0;
  EXPECT_EQ(f.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read), Vantor::kWaveOk);
  EXPECT_EQ(read, bytes.size());
  std::vector<int16_t> out(read / 2);
  // Joins low and high byte explicitly, which gives the same samples on a host of either byte
  // order.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return out;
}

TEST(RiffWaveFile, ReadsTheFormatAndTheDataOfAPcmFile) {
  TempDir dir;
  const auto samples = Samples(300);  // 150 stereo frames
  ASSERT_TRUE(WriteBytes(dir.File("a.wav"), Pcm16Wave(2, 22050, samples)));
  CRiffWaveFile f;
  ASSERT_EQ(f.Open(dir.File("a.wav")), Vantor::kWaveOk);
  const Vantor::WaveFormat* fmt = f.GetFormat();
  ASSERT_NE(fmt, nullptr);
  EXPECT_EQ(fmt->formatTag, 1);
  EXPECT_EQ(fmt->channels, 2);
  EXPECT_EQ(fmt->samplesPerSec, 22050u);
  // Two channels of two bytes make a frame of 4 bytes, hence 88200 bytes a second.
  EXPECT_EQ(fmt->avgBytesPerSec, 22050u * 4);
  EXPECT_EQ(fmt->blockAlign, 4);
  EXPECT_EQ(fmt->bitsPerSample, 16);
  EXPECT_TRUE(fmt->extra.empty());
  EXPECT_EQ(f.GetDataSize(), 600u);
  EXPECT_EQ(ReadAll(f), samples);

  // Reading on past the end brings nothing; SeekToData starts again.
  uint8_t byte;
  // Preset to a value that Read has to overwrite with 0.
  uint32_t read = 99;
  EXPECT_EQ(f.Read(&byte, 1, &read), Vantor::kWaveOk);
  EXPECT_EQ(read, 0u);
  ASSERT_EQ(f.SeekToData(), Vantor::kWaveOk);
  EXPECT_EQ(ReadAll(f), samples);
}

TEST(RiffWaveFile, FindsChunksInAnyOrderAndSkipsOthersWithTheirPadByte) {
  TempDir dir;
  const auto samples = Samples(11);
  const std::string data = RiffChunkBytes("data", Pcm16Bytes(samples));
  const std::string fmt = RiffChunkBytes("fmt ", WaveFmtBody(1, 1, 8000, 16));
  // Without skipping the pad byte after these seven bytes, the next chunk header would be read one
  // byte off.
  const std::string odd = RiffChunkBytes("LIST", std::string("INFOabc", 7));  // odd size, padded
  // The data comes before the format, so Open has to remember where it was and go on; reading must
  // then start there and not at the end of the last chunk.
  ASSERT_TRUE(WriteBytes(dir.File("b.wav"), RiffWave(odd + data + odd + fmt)));
  CRiffWaveFile f;
  ASSERT_EQ(f.Open(dir.File("b.wav")), Vantor::kWaveOk);
  EXPECT_EQ(f.GetFormat()->samplesPerSec, 8000u);
  EXPECT_EQ(f.GetDataSize(), 22u);
  EXPECT_EQ(ReadAll(f), samples);
}

TEST(RiffWaveFile, KeepsTheExtraBytesOfAFormatOtherThanPcm) {
  TempDir dir;
  std::string extra;
  // Counts the bytes that follow: 2 for the valid bits, 4 for the mask and 16 for the string.
  PutLe16(extra, 22);
  PutLe16(extra, 16);           // valid bits
  PutLe32(extra, 3);            // channel mask
  extra += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
  const std::string file =
      RiffWave(RiffChunkBytes("fmt ", WaveFmtBody(0xFFFE, 2, 44100, 16, extra)) + RiffChunkBytes("data", Pcm16Bytes(Samples(8))));
  ASSERT_TRUE(WriteBytes(dir.File("x.wav"), file));
  CRiffWaveFile f;
  ASSERT_EQ(f.Open(dir.File("x.wav")), Vantor::kWaveOk);
  EXPECT_EQ(f.GetFormat()->formatTag, 0xFFFE);
  ASSERT_EQ(f.GetFormat()->extra.size(), 22u);
  // The count itself is not kept in extra: the valid bits are at 0 and 1, the mask starts at 2 and
  // the last 16 bytes at 6.
  EXPECT_EQ(f.GetFormat()->extra[2], 3);
  EXPECT_EQ(f.GetFormat()->extra[6], 1);
  EXPECT_EQ(f.GetDataSize(), 16u);
}

TEST(RiffWaveFile, RejectsMalformedFiles) {
  TempDir dir;
  const std::string data = RiffChunkBytes("data", Pcm16Bytes(Samples(4)));
  const std::string fmt = RiffChunkBytes("fmt ", WaveFmtBody(1, 1, 8000, 16));
  std::string notWave = "RIFF";
  // The size is correct for the four-letter form type plus both chunks, so only that type is
  // wrong.
  PutLe32(notWave, 4 + static_cast<uint32_t>(fmt.size() + data.size()));
  notWave += "AVI " + fmt + data;
  std::string extraTooLong;
  PutLe16(extraTooLong, 40);  // more extra bytes than the chunk holds
  // Each entry breaks one thing. The truncated header ends after 30 bytes: 12 of RIFF header, 8 of
  // chunk header and 10 of the 16 format bytes.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not riff", "RIFX" + notWave.substr(4)},
      {"not wave", notWave},
      {"no fmt", RiffWave(data)},
      {"short fmt", RiffWave(RiffChunkBytes("fmt ", WaveFmtBody(1, 1, 8000, 16).substr(0, 14)) + data)},
      {"extra beyond fmt", RiffWave(RiffChunkBytes("fmt ", WaveFmtBody(2, 1, 8000, 4, extraTooLong)) + data)},
      {"no data", RiffWave(fmt)},
      {"truncated header", RiffWave(fmt + data).substr(0, 30)},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteBytes(dir.File("bad.wav"), c.bytes));
    CRiffWaveFile f;
    EXPECT_NE(f.Open(dir.File("bad.wav")), Vantor::kWaveOk) << c.name;
    // A failed Open must report no data, even where a good data chunk is present, as in the file
    // without a format.
    EXPECT_EQ(f.GetDataSize(), 0u) << c.name;
  }
  CRiffWaveFile missing;
  EXPECT_NE(missing.Open(dir.File("none.wav")), Vantor::kWaveOk);
  uint32_t read = 0;
  uint8_t byte;
  // Reading from a file that did not open has its own error code, distinct from that of a bad
  // argument.
  EXPECT_EQ(missing.Read(&byte, 1, &read), Vantor::kWaveNotInitialized);
}

TEST(RiffWaveFile, DataChunkLongerThanTheFileIsCutToWhatItHolds) {
  TempDir dir;
  std::string file = Pcm16Wave(1, 8000, Samples(100));
  file.resize(file.size() - 50);
  ASSERT_TRUE(WriteBytes(dir.File("cut.wav"), file));
  CRiffWaveFile f;
  os::DebugCapture capture;
  ASSERT_EQ(f.Open(dir.File("cut.wav")), Vantor::kWaveOk);
  EXPECT_EQ(capture.Text(), "the WAVE data claims 200 bytes, the file holds 150; the rest is dropped\n");
  EXPECT_EQ(f.GetDataSize(), 150u);
  std::vector<uint8_t> bytes(200);
  uint32_t read = 0;
  // Asking for more than is left is no error: the call succeeds and the count says 150.
  EXPECT_EQ(f.Read(bytes.data(), 200, &read), Vantor::kWaveOk);
  EXPECT_EQ(read, 150u);
  EXPECT_EQ(f.Read(nullptr, 1, &read), Vantor::kWaveInvalidArg);
  EXPECT_EQ(f.Read(bytes.data(), 1, nullptr), Vantor::kWaveInvalidArg);
}

// A chunk to skip that claims to reach past the file ends the walk: the data behind it is not
// found, and nothing is read from outside the file.
TEST(RiffWaveFile, AChunkThatReachesPastTheFileEndsTheWalk) {
  TempDir dir;
  std::string junk = "junk";
  // The largest signed 32-bit value: adding an offset or a pad byte to it in signed 32-bit
  // arithmetic would overflow.
  PutLe32(junk, 0x7FFFFFFFu);
  ASSERT_TRUE(WriteBytes(dir.File("j.wav"), RiffWave(RiffChunkBytes("fmt ", WaveFmtBody(1, 1, 8000, 16)) + junk +
                                                      RiffChunkBytes("data", Pcm16Bytes(Samples(4))))));
  CRiffWaveFile f;
  // The format chunk is read before the walk ends, but without the data that is not enough to
  // open.
  EXPECT_NE(f.Open(dir.File("j.wav")), Vantor::kWaveOk);
  EXPECT_EQ(f.GetDataSize(), 0u);
}

TEST(OggFile, ReportsFormatAndLengthAndDecodesTheTone) {
  TempDir dir;
  const size_t frames = 11025;  // half a second
  ASSERT_TRUE(WriteOggTone(dir.File("t.ogg"), 2, 22050, frames, 441.0, 0.5));
  COggFile f;
  // Before Open there is no format, and the length is zero.
  EXPECT_EQ(f.GetFormat(), nullptr);
  EXPECT_EQ(f.GetTotalBytes(), 0u);
  ASSERT_EQ(f.Open(dir.File("t.ogg")), 0);
  const Vantor::WaveFormat* fmt = f.GetFormat();
  ASSERT_NE(fmt, nullptr);
  EXPECT_EQ(fmt->formatTag, 1);
  EXPECT_EQ(fmt->channels, 2);
  EXPECT_EQ(fmt->samplesPerSec, 22050u);
  EXPECT_EQ(fmt->avgBytesPerSec, 22050u * 4);
  EXPECT_EQ(fmt->blockAlign, 4);
  EXPECT_EQ(fmt->bitsPerSample, 16);
  EXPECT_EQ(f.GetTotalBytes(), frames * 4);

  // Room for 1000 bytes more than the stream has, so a single Read has to run into its end: 45100
  // asked for, 44100 delivered.
  std::vector<uint8_t> pcm(f.GetTotalBytes() + 1000);
  uint32_t read = 0;
  os::DebugCapture capture;
  EXPECT_EQ(f.Read(pcm.data(), static_cast<uint32_t>(pcm.size()), &read), 0);
  EXPECT_EQ(read, f.GetTotalBytes());
  EXPECT_EQ(capture.Text(), "read ogg : " + std::to_string(pcm.size()) + ", " + std::to_string(read) + "\n");

  // The decoded tone is near the encoded one (lossy), both channels alike.
  double worst = 0;
  // Leaves out the start and the end of the clip and compares the frames between. A frame takes 4
  // bytes, the left sample first.
  for (size_t i = 1000; i < 10000; ++i) {
    const int16_t left = static_cast<int16_t>(pcm[4 * i] | (pcm[4 * i + 1] << 8));
    const double want = 0.5 * 32767 * std::sin(2.0 * M_PI * 441.0 * i / 22050);
    worst = std::max(worst, std::abs(left - want));
  }
  // The tone peaks near 16383, so this allows an error of about 9 percent.
  EXPECT_LT(worst, 1500);

  // Seeking to 0 decodes the same bytes again.
  ASSERT_EQ(f.SeekTime(0.0), 0);
  std::vector<uint8_t> again(4096);
  ASSERT_EQ(f.Read(again.data(), 4096, &read), 0);
  EXPECT_EQ(read, 4096u);
  // The first 1024 frames must match the first pass byte for byte.
  EXPECT_TRUE(std::equal(again.begin(), again.end(), pcm.begin()));
  EXPECT_EQ(f.Close(), 0);
  EXPECT_NE(f.GetFormat(), nullptr) << "the format stays after Close";
}

TEST(OggFile, MissingOrBrokenFileFailsToOpen) {
  TempDir dir;
  ASSERT_TRUE(WriteBytes(dir.File("junk.ogg"), std::string(500, 'x')));
  for (const char* name : {"none.ogg", "junk.ogg"}) {
    COggFile f;
    os::DebugCapture capture;
    EXPECT_EQ(f.Open(dir.File(name)), -1);
    EXPECT_EQ(capture.Text(), "failed:Open\n");
    EXPECT_EQ(f.GetFormat(), nullptr);
    // A value other than zero, to show that Read resets the count even when no stream is open.
    uint32_t read = 7;
    uint8_t buf[16];
    f.Read(buf, 16, &read);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(f.Close(), 0) << "closing a file never opened does nothing";
  }
}

}  // namespace
