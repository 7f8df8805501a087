/*
 * Tests sound clips, their manager and the process sound device by mixing into memory and looking
 * at the samples. The fixture writes small sound files into a temporary working directory and
 * installs its own mixer as the global device, which clips created afterwards take their buffers
 * from. Each test then pulls frames with Mix, so playback advances only when the test asks for it.
 * Loading results are also read from the captured debug output, whose exact text is part of what
 * is checked.
 */
#include "engine/sound/COggFile.h"
#include "engine/sound/CSoundClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/sound/CSound.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/SoundDevice.h"
#include "platform/os/DebugOutput.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

using namespace testsupport;
using Vantor::CSoundClip;
using Vantor::CSoundManager;

// A working directory with "sounds" holding a few files, and a mixer that the test runs.
class SoundClipTest : public ::testing::Test {
protected:
  // The files must exist and the mixer must be installed before a test creates a clip, since a
  // clip loads in its constructor.
  void SetUp() override {
    std::filesystem::create_directory(dir_.Path() / "sounds");
    ramp_.resize(400);
    // The samples run from 10 to 4000, all different and none zero, so one mixed sample tells both
    // the play position and sound from silence.
    for (size_t i = 0; i < ramp_.size(); ++i) ramp_[i] = static_cast<int16_t>(10 * (i + 1));
    ASSERT_TRUE(WriteBytes(dir_.File("sounds/ramp.wav"), Pcm16Wave(1, 44100, ramp_)));
    ASSERT_TRUE(WriteOggTone(dir_.File("sounds/tone.ogg"), 1, 22050, 2205, 441.0, 0.5));
    Vantor::SetDirectSoundMixer(mixer_);
  }
  // The device is global, so it is cleared here lest a later test find this fixture's mixer.
  void TearDown() override { Vantor::SetDirectSoundMixer(nullptr); }

  // Advances playback by the given number of frames. The mixer has one channel, so a frame is one
  // sample.
  std::vector<int16_t> Mix(size_t frames) {
    std::vector<int16_t> out(frames);
    mixer_->Mix(out.data(), frames);
    return out;
  }

  // Declared before chdir_, which is built from its path; destruction runs in reverse, so chdir_
  // goes before the directory does.
  TempDir dir_;
  ScopedChdir chdir_{dir_.Path()};
  // 44100 Hz mono is also the format of ramp.wav, so its samples can be compared one for one with
  // the output.
  std::shared_ptr<audio::Mixer> mixer_ = audio::Mixer::Create({44100, 1});
  std::vector<int16_t> ramp_;
};

TEST_F(SoundClipTest, WaveClipLoadsItsDataInTheFilesFormat) {
  os::DebugCapture capture;
  CSoundClip clip("sounds\\ramp.wav", "ramp");
  EXPECT_EQ(capture.Text(), "succeed:LoadFromFile(sounds\\ramp.wav)\n");
  EXPECT_EQ(clip.GetName(), "ramp");
  ASSERT_NE(clip.GetBuffer(), nullptr);
  EXPECT_EQ(clip.GetBuffer()->Size(), 800u);
  EXPECT_EQ(clip.GetBuffer()->Format().sampleRate, 44100u);
  EXPECT_EQ(clip.GetBuffer()->Format().channels, 1);
  EXPECT_EQ(clip.GetBuffer()->Format().bitsPerSample, 16);
  clip.Play(false);
  // Exactly the length of the clip, so a clip that does not loop has just finished.
  const auto out = Mix(400);
  EXPECT_EQ(out, ramp_);
  EXPECT_FALSE(clip.GetBuffer()->IsPlaying());
}

TEST_F(SoundClipTest, OggClipIsDecodedWhole) {
  os::DebugCapture capture;
  CSoundClip clip("sounds\\tone.ogg", "tone");
  EXPECT_TRUE(capture.Contains("succeed:LoadFromOggFile(sounds\\tone.ogg)\n"));
  ASSERT_NE(clip.GetBuffer(), nullptr);
  // One channel of 16 bits: 2205 frames take 4410 bytes.
  EXPECT_EQ(clip.GetBuffer()->Size(), 2205u * 2);
  EXPECT_EQ(clip.GetBuffer()->Format().sampleRate, 22050u);
  clip.Play(true);
  // At 44100 Hz this is 20 periods of the 441 Hz tone, enough to meet its peak. Half of full scale
  // is 16384, and the tolerance leaves room for lossy coding and resampling.
  const auto out = Mix(2000);
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs(int{v}));
  EXPECT_NEAR(peak, 16384, 1500);
}

TEST_F(SoundClipTest, PlayWithoutStopGoesOnAndStopThenPlayStartsAgain) {
  CSoundClip clip("sounds\\ramp.wav", "ramp");
  clip.Play(false);
  Mix(100);
  clip.Play(false);  // playing already: no restart
  // The first 100 samples are used up, so the next is 1010; a restart would give 10.
  EXPECT_EQ(Mix(1)[0], ramp_[100]);
  clip.Stop();
  EXPECT_EQ(clip.GetBuffer()->PlayPosition(), 0u);
  EXPECT_EQ(Mix(1)[0], 0);
  clip.Play(false);
  EXPECT_EQ(Mix(1)[0], ramp_[0]);
}

TEST_F(SoundClipTest, UpperCaseOggGoesToTheWaveLoaderAndFails) {
  // The same bytes load as tone.ogg, so the failure comes from the case of the extension alone.
  std::filesystem::copy_file(dir_.Path() / "sounds/tone.ogg", dir_.Path() / "sounds/TONE.OGG");
  os::DebugCapture capture;
  CSoundClip clip("sounds\\TONE.OGG", "tone");
  EXPECT_EQ(capture.Text(), "failed:LoadFromFile(sounds\\TONE.OGG)\n");
  EXPECT_EQ(clip.GetBuffer(), nullptr);
  // Calls on a clip without a buffer must do nothing rather than crash.
  clip.Play(false);
  clip.Stop();
}

TEST_F(SoundClipTest, MissingFilesLeaveSilentClips) {
  os::DebugCapture capture;
  CSoundClip ogg("sounds\\none.ogg", "a");
  // The Ogg path logs twice, once from the file's Open and once from the clip; the WAVE path below
  // logs a single line.
  EXPECT_EQ(capture.Text(), "failed:Open\nfailed:LoadFromOggFile(sounds\\none.ogg)\n");
  capture.Clear();
  // A WAVE name that is no file would be looked for among the program's own sounds, of which
  // it has none.
  CSoundClip wav("sounds\\none.wav", "b");
  EXPECT_EQ(capture.Text(), "failed:LoadFromFile(sounds\\none.wav)\n");
  capture.Clear();
  // Two characters are fewer than an extension such as .ogg has, so looking at the end of the path
  // must cope with a short string.
  CSoundClip shortPath("ab", "c");
  EXPECT_EQ(capture.Text(), "failed:LoadFromFile(ab)\n");
  capture.Clear();
  // 304 characters, beyond the 255 that common file systems allow for one name.
  CSoundClip tooLong(std::string(300, 'x') + ".wav", "d");
  EXPECT_TRUE(capture.Contains("failed:LoadFromFile("));
  for (CSoundClip* c : {&ogg, &wav, &shortPath, &tooLong}) {
    EXPECT_EQ(c->GetBuffer(), nullptr);
    c->Play(true);
    c->Stop();
  }
  for (int16_t v : Mix(100)) ASSERT_EQ(v, 0);
}

TEST_F(SoundClipTest, WaveOfAFormatTheDeviceCannotPlayFails) {
  // 4-bit ADPCM-like tag 2: read fine, but no buffer takes it.
  std::string extra;
  // The first value counts the extra bytes after it, and the second is those two bytes.
  PutLe16(extra, 2);
  PutLe16(extra, 0);
  ASSERT_TRUE(WriteBytes(dir_.File("sounds/adpcm.wav"),
                         RiffWave(RiffChunkBytes("fmt ", WaveFmtBody(2, 1, 8000, 4, extra)) +
                                  RiffChunkBytes("data", std::string(64, '\x11')))));
  os::DebugCapture capture;
  CSoundClip clip("sounds/adpcm.wav", "x");
  EXPECT_EQ(capture.Text(), "failed:LoadFromFile(sounds/adpcm.wav)\n");
  EXPECT_EQ(clip.GetBuffer(), nullptr);
}

TEST_F(SoundClipTest, TruncatedWaveIsCutToWhatTheFileHolds) {
  std::string file = Pcm16Wave(1, 44100, ramp_);
  // The header still claims 800 bytes of data while 700 remain, which is 350 whole samples.
  file.resize(file.size() - 100);
  ASSERT_TRUE(WriteBytes(dir_.File("sounds/cut.wav"), file));
  os::DebugCapture capture;
  CSoundClip clip("sounds/cut.wav", "cut");
  EXPECT_EQ(capture.Text(),
            "the WAVE data claims 800 bytes, the file holds 700; the rest is dropped\n"
            "succeed:LoadFromFile(sounds/cut.wav)\n");
  ASSERT_NE(clip.GetBuffer(), nullptr);
  EXPECT_EQ(clip.GetBuffer()->Size(), 700u);
  clip.Play(false);
  EXPECT_EQ(Mix(3)[2], ramp_[2]) << "what could be read is there";
}

// A 48-byte file whose data chunk claims 4 GB asks for no more than it holds.
TEST_F(SoundClipTest, AWaveThatClaimsAHugeSizeIsCutBeforeAnythingIsAllocated) {
  // The chunk is put together by hand so that its size field can disagree with the four bytes
  // behind it.
  std::string data = "data";
  PutLe32(data, 0xFFFFFFF0u);
  data += std::string(4, '\x01');
  const std::string wave = RiffWave(RiffChunkBytes("fmt ", WaveFmtBody(1, 1, 44100, 16)) + data);
  // 12 bytes of RIFF header, 24 of format chunk and 12 of data chunk.
  ASSERT_EQ(wave.size(), 48u);
  ASSERT_TRUE(WriteBytes(dir_.File("sounds/huge.wav"), wave));
  os::DebugCapture capture;
  CSoundClip clip("sounds/huge.wav", "huge");
  EXPECT_TRUE(capture.Contains("the WAVE data claims 4294967280 bytes, the file holds 4")) << capture.Text();
  ASSERT_NE(clip.GetBuffer(), nullptr);
  EXPECT_EQ(clip.GetBuffer()->Size(), 4u);
}

// The CRC of an Ogg page (polynomial 0x04c11db7, no reflection), over the page with its CRC
// field zero.
uint32_t OggCrc(const std::string& page) {
  // This CRC starts at zero and has no final inversion, unlike the common CRC-32.
  uint32_t crc = 0;
  for (unsigned char byte : page) {
    crc ^= static_cast<uint32_t>(byte) << 24;
    // Works from the highest bit down. For the single byte 0x01 seven shifts bring the bit to the
    // top, and the eighth pushes it out and leaves the polynomial, 0x04c11db7.
    for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// A short clip whose last page declares a length of years is refused before allocating.
TEST_F(SoundClipTest, AnOggClipThatDeclaresAHugeLengthIsRefused) {
  // Noise, so that the audio takes several pages (from a single page the decoder would also
  // take the stream's start, and the length would stay right).
  std::vector<float> noise(22050);
  // A fixed seed gives the same noise on every run; the unsigned arithmetic wraps by definition.
  uint32_t x = 1;
  for (float& v : noise) {
    x = x * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, and dividing by 2^24 gives values from -0.5 up to but
    // not including 0.5.
    v = static_cast<float>(x >> 8) / 16777216.0f - 0.5f;
  }
  ASSERT_TRUE(WriteOgg(dir_.File("sounds/long.ogg"), 1, 22050, noise));
  std::string bytes = ReadFile(dir_.Path() / "sounds" / "long.ogg");
  const size_t last = bytes.rfind("OggS");
  ASSERT_NE(last, std::string::npos);
  // Byte 26 of a page header counts the segments. The table of their sizes starts at byte 27, and
  // the payload follows it.
  const size_t segments = static_cast<unsigned char>(bytes[last + 26]);
  size_t length = 27 + segments;
  for (size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(bytes[last + 27 + i]);
  // The page must end exactly with the file, which also rules out an "OggS" found by chance inside
  // the payload.
  ASSERT_EQ(last + length, bytes.size());
  // The page's end position in samples: 2^40 at 22050 Hz is about a year and a half. It is stored
  // little-endian in bytes 6 to 13, so only byte 11 becomes nonzero.
  const uint64_t granule = uint64_t{1} << 40;
  for (int i = 0; i < 8; ++i) bytes[last + 6 + static_cast<size_t>(i)] = static_cast<char>((granule >> (8 * i)) & 0xFF);
  // The checksum is defined over a page whose own CRC field is zero, so the old value must go
  // before OggCrc runs. With a wrong CRC the decoder would drop the page and the patched length
  // with it.
  for (int i = 0; i < 4; ++i) bytes[last + 22 + static_cast<size_t>(i)] = 0;
  const uint32_t crc = OggCrc(bytes.substr(last, length));
  for (int i = 0; i < 4; ++i) bytes[last + 22 + static_cast<size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  ASSERT_TRUE(WriteBytes(dir_.File("sounds/long.ogg"), bytes));
  Vantor::COggFile probe;
  ASSERT_EQ(probe.Open("sounds/long.ogg"), 0);
  // At two bytes a sample the total is near 2^41, well above the bound. This shows that the patch
  // took effect, so the refusal below is not due to a damaged file.
  ASSERT_GT(probe.GetTotalBytes(), uint64_t{1} << 40) << "the stream declares the patched length";

  os::DebugCapture capture;
  CSoundClip clip("sounds/long.ogg", "long");
  EXPECT_TRUE(capture.Contains("sounds/long.ogg: the clip would last longer than 10 minutes\n")) << capture.Text();
  EXPECT_TRUE(capture.Contains("failed:LoadFromOggFile(sounds/long.ogg)\n")) << capture.Text();
  EXPECT_EQ(clip.GetBuffer(), nullptr);
}

TEST_F(SoundClipTest, WithoutADeviceClipsHaveNoBufferAndAcceptEverything) {
  // Undoes what SetUp installed, before any clip is created.
  Vantor::SetDirectSoundMixer(nullptr);
  os::DebugCapture capture;
  CSoundClip wav("sounds\\ramp.wav", "ramp");
  CSoundClip ogg("sounds\\tone.ogg", "tone");
  EXPECT_TRUE(capture.Contains("failed:LoadFromFile(sounds\\ramp.wav)\n"));
  EXPECT_TRUE(capture.Contains("failed:LoadFromOggFile(sounds\\tone.ogg)\n"));
  EXPECT_EQ(wav.GetBuffer(), nullptr);
  wav.Play(true);
  wav.Stop();
  ogg.Play(false);
}

TEST(SoundDevice, CreateAndReleaseTheProcessDevice) {
  TempDir dir;
  ASSERT_TRUE(WriteBytes(dir.File("s.wav"), Pcm16Wave(2, 22050, std::vector<int16_t>(2000, 100))));
  // This test does not use the fixture, so no mixer is installed, provided earlier tests cleared
  // theirs.
  EXPECT_EQ(Vantor::GetDirectSound(), nullptr);
  Vantor::CreateDirectSound(nullptr);  // the dummy driver in tests, or a silent device
  ASSERT_NE(Vantor::GetDirectSound(), nullptr);
  {
    // The inner scope destroys the clip and its buffer before the device is released.
    CSoundClip clip(dir.File("s.wav"), "s");
    ASSERT_NE(clip.GetBuffer(), nullptr);
    clip.Play(true);
    clip.Stop();
  }
  Vantor::ReleaseDirectSound();
  EXPECT_EQ(Vantor::GetDirectSound(), nullptr);
  Vantor::ReleaseDirectSound();  // twice is harmless
}

// Gives the manager tests a suite name of their own with the same files and mixer.
class SoundManagerTest : public SoundClipTest {};

TEST_F(SoundManagerTest, IndicesFollowCreationAndRemovalMovesLaterOnesDown) {
  Vantor::CSoundManager m;
  EXPECT_EQ(m.CreateSound("sounds\\ramp.wav", "a"), 0);
  EXPECT_EQ(m.CreateSound("sounds\\tone.ogg", "b"), 1);
  EXPECT_EQ(m.CreateSound("sounds\\none.wav", "c"), 2) << "a clip that failed to load is still registered";
  CSoundClip* c = m.GetSound("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetName(), "c");
  m.RemoveSound("b");
  // Removal moves the index of "c" from 2 to 1 but not the clip itself: pointers handed out
  // earlier stay valid.
  EXPECT_EQ(m.GetSound("c"), c);
  // Two clips are left at 0 and 1, so the new one gets 2, not 3.
  EXPECT_EQ(m.CreateSound("sounds\\ramp.wav", "d"), 2);
  os::DebugCapture capture;
  EXPECT_EQ(m.GetSound("b"), nullptr);
  EXPECT_EQ(capture.Text(), "Failed:GetSound(b)\n");
  capture.Clear();
  m.RemoveSound("b");  // twice: nothing, silently
  m.RemoveSound("never");
  EXPECT_EQ(capture.Text(), "");
}

TEST_F(SoundManagerTest, SecondClipOfANameGetsItsOwnIndexAndTheFirstKeepsTheName) {
  Vantor::CSoundManager m;
  EXPECT_EQ(m.CreateSound("sounds\\ramp.wav", "x"), 0);
  CSoundClip* first = m.GetSound("x");
  EXPECT_EQ(m.CreateSound("sounds\\tone.ogg", "y"), 1);
  EXPECT_EQ(m.CreateSound("sounds\\tone.ogg", "x"), 2);
  EXPECT_EQ(m.CreateSound("sounds\\ramp.wav", "z"), 3);
  EXPECT_EQ(m.GetSound("x"), first);
  // 800 bytes is the size of ramp.wav; the tone would have 4410, so the name still leads to the
  // first clip.
  EXPECT_EQ(first->GetBuffer()->Size(), 800u);
  m.RemoveSound("x");
  os::DebugCapture capture;
  // Removing the name does not let the second clip take it over.
  EXPECT_EQ(m.GetSound("x"), nullptr);
  EXPECT_EQ(capture.Text(), "Failed:GetSound(x)\n");
  // The second clip of "x" is still owned (and freed with the manager: the leak checker of the
  // test build sees to that).
}

TEST_F(SoundManagerTest, PlayingClipsAreDeletedWithTheManager) {
  {
    Vantor::CSoundManager m;
    m.CreateSound("sounds\\ramp.wav", "a");
    // Looping, so that without the deletion the clip would still sound in the mix below.
    m.GetSound("a")->Play(true);
    Mix(10);
  }
  for (int16_t v : Mix(50)) ASSERT_EQ(v, 0);
}

}  // namespace

// A sound of several buffers over one wave reader releases its buffers at its end, also as the
// streaming kind deleted through the base: what they played falls silent.
TEST_F(SoundClipTest, SoundsReleaseTheirBuffersAtTheirEnd) {
  for (bool streaming : {false, true}) {
    SCOPED_TRACE(streaming ? "streaming" : "plain");
    std::vector<std::unique_ptr<audio::Buffer>> buffers;
    for (int i = 0; i < 2; ++i) {
      auto b = mixer_->CreateBuffer({44100, 1, 16}, 800);
      ASSERT_NE(b, nullptr);
      const auto region = b->Lock(0, 800);
      // Samples are little-endian, so this sets the high byte only; the exact sum checked below
      // relies on the low bytes of a new buffer being zero.
      for (size_t k = 0; k < region.size(); k += 2) region[k + 1] = 0x20;  // 0x2000 each sample
      b->Unlock();
      b->Play(true);
      buffers.push_back(std::move(b));
    }
    auto wave = std::make_unique<Vantor::CRiffWaveFile>();
    ASSERT_EQ(wave->Open("sounds\\ramp.wav"), Vantor::kWaveOk);
    std::unique_ptr<Vantor::CSound> sound =
        streaming ? std::make_unique<Vantor::CStreamingSound>(std::move(buffers), std::move(wave))
                  : std::make_unique<Vantor::CSound>(std::move(buffers), std::move(wave));
    EXPECT_EQ(sound->GetBufferCount(), 2u);
    // Both buffers sound at once, and 0x4000 is still below the 16-bit limit, so nothing is
    // clipped.
    EXPECT_EQ(Mix(4)[0], 2 * 0x2000);
    // Deletes through the base pointer. The buffers loop and would never end by themselves, so the
    // silence after this comes from their release.
    sound.reset();
    EXPECT_EQ(Mix(4), std::vector<int16_t>(4, 0));
  }
}
