/*
 * Checks the software mixer sample by sample. Most tests need no sound device: they fill a buffer
 * through Lock and Unlock, call Play, pull frames with Mix and compare them with the known ramp.
 * Since each ramp sample encodes its own index, a wrong cursor shows up as a wrong value.
 * Positions and sizes of buffers are in bytes, while Mix counts frames, so a mono 16-bit frame
 * moves the cursor by 2. The last two tests go through OutputDevice, with a dummy driver and with
 * none.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/audio/OutputDevice.h"

namespace {

using audio::Buffer;
using audio::Mixer;
using audio::PcmFormat;

// Buffers and mixers share this rate unless a test is about resampling, so one output frame uses
// up exactly one buffer frame.
constexpr uint32_t kRate = 44100;

// A mono 16-bit buffer holding 100, 200, 300, ... (sample i = 100 * (i + 1)).
std::unique_ptr<Buffer> RampBuffer(Mixer& mixer, uint32_t frames, uint32_t rate = kRate) {
  auto b = mixer.CreateBuffer(PcmFormat{rate, 1, 16}, frames * 2);
  auto region = b->Lock(0, b->Size());
  for (uint32_t i = 0; i < frames; ++i) {
    // Fits into 16 bits up to 327 frames (32700). Beyond that the values wrap, so longer buffers
    // suit only tests that look at the position.
    const int16_t v = static_cast<int16_t>(100 * (i + 1));
    std::memcpy(region.data() + 2 * i, &v, 2);
  }
  // Needed before playing, because the cursor does not enter a locked region.
  b->Unlock();
  return b;
}

int16_t Ramp(uint32_t i) { return static_cast<int16_t>(100 * (i + 1)); }

std::vector<int16_t> MixFrames(Mixer& mixer, size_t frames) {
  // The filler 12345 makes it visible if Mix leaves a sample untouched; silence has to be written
  // as 0.
  std::vector<int16_t> out(frames * mixer.Format().channels, 12345);
  mixer.Mix(out.data(), frames);
  return out;
}

// A volume in hundredths of a decibel with the linear factor expected for it.
struct VolumeCase {
  int volume;
  double gain;
};
// GoogleTest finds this by its name and prints the case with it.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "volume " << c.volume; }

class MixerVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MixerVolume, ScalesEverySampleByTheGainOfItsVolume) {
  auto mixer = Mixer::Create({kRate, 2});
  auto b = RampBuffer(*mixer, 200);
  b->SetVolume(GetParam().volume);
  b->Play(false);
  const auto out = MixFrames(*mixer, 100);
  for (uint32_t i = 0; i < 100; ++i) {
    // The gain is 10^(volume/2000): at -600 it is about 0.501, so the first sample, 100, becomes
    // about 50.1. The tolerance of 0.5 allows rounding to the nearest sample, but not cutting off
    // the fraction.
    const double expected = Ramp(i) * GetParam().gain;
    ASSERT_NEAR(out[2 * i], expected, 0.5) << "frame " << i;
    ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "a mono buffer feeds both channels alike";
  }
  // 100 frames of 2 bytes each; the second output channel does not count.
  EXPECT_EQ(b->PlayPosition(), 200u);
  EXPECT_TRUE(b->IsPlaying());
}

// -10000 must give exactly 0, though the formula alone would leave 0.00001. Values outside the
// range are clamped, so -20000 is silent and 500 plays at full volume.
INSTANTIATE_TEST_SUITE_P(Volumes, MixerVolume,
                         ::testing::Values(VolumeCase{0, 1.0}, VolumeCase{-600, std::pow(10.0, -0.3)},
                                           VolumeCase{-2000, 0.1}, VolumeCase{-10000, 0.0},
                                           VolumeCase{-20000, 0.0}, VolumeCase{500, 1.0}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) {
                           // Test names may not contain a minus sign, so -600 becomes minus600.
                           const int v = info.param.volume;
                           return (v < 0 ? "minus" + std::to_string(-v) : std::to_string(v));
                         });

TEST(Mixer, VolumeToGainFollowsHundredthsOfADecibel) {
  EXPECT_DOUBLE_EQ(audio::VolumeToGain(0), 1.0);
  EXPECT_NEAR(audio::VolumeToGain(-600), 0.501187, 1e-6);
  EXPECT_EQ(audio::VolumeToGain(-10000), 0.0);
}

TEST(Mixer, SilenceWhenNothingPlays) {
  auto mixer = Mixer::Create({kRate, 2});
  auto b = RampBuffer(*mixer, 50);  // created but not played
  for (int16_t v : MixFrames(*mixer, 64)) ASSERT_EQ(v, 0);
  EXPECT_EQ(b->PlayPosition(), 0u);
}

TEST(Mixer, LoopingBufferWrapsAtItsEnd) {
  auto mixer = Mixer::Create({kRate, 1});
  auto b = RampBuffer(*mixer, 100);
  // Byte 180 is frame 90. Ten frames remain before the end, so 30 frames of output wrap once and
  // leave the cursor at frame 20.
  ASSERT_TRUE(b->SetPlayPosition(90 * 2));
  b->Play(true);
  const auto out = MixFrames(*mixer, 30);
  for (uint32_t i = 0; i < 30; ++i) ASSERT_EQ(out[i], Ramp((90 + i) % 100)) << i;
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(b->PlayPosition(), 20u * 2);
}

TEST(Mixer, BufferPlayedOnceStopsAtItsEndAndReturnsToTheStart) {
  auto mixer = Mixer::Create({kRate, 1});
  auto b = RampBuffer(*mixer, 100);
  // Only five frames are left. The rest of the output is silence, and the cursor goes back to 0,
  // so the next Play starts over.
  ASSERT_TRUE(b->SetPlayPosition(95 * 2));
  b->Play(false);
  const auto out = MixFrames(*mixer, 10);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(out[i], Ramp(95 + i));
  for (uint32_t i = 5; i < 10; ++i) EXPECT_EQ(out[i], 0);
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(b->PlayPosition(), 0u);
}

TEST(Mixer, StopKeepsThePositionAndRewindingPlaysFromTheStart) {
  auto mixer = Mixer::Create({kRate, 1});
  auto b = RampBuffer(*mixer, 100);
  b->Play(false);
  MixFrames(*mixer, 40);
  // Unlike reaching the end, Stop leaves the cursor where it was: 40 frames, byte 80.
  b->Stop();
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_EQ(b->PlayPosition(), 80u);
  for (int16_t v : MixFrames(*mixer, 10)) ASSERT_EQ(v, 0);

  b->Play(false);  // from where it stopped
  auto out = MixFrames(*mixer, 3);
  EXPECT_EQ(out[0], Ramp(40));

  b->Stop();
  ASSERT_TRUE(b->SetPlayPosition(0));
  b->Play(false);
  out = MixFrames(*mixer, 3);
  EXPECT_EQ(out[0], Ramp(0));
  EXPECT_EQ(out[2], Ramp(2));
}

TEST(Mixer, PlayWhilePlayingGoesOnFromTheCursor) {
  auto mixer = Mixer::Create({kRate, 1});
  auto b = RampBuffer(*mixer, 100);
  b->Play(false);
  MixFrames(*mixer, 10);
  // A second Play only changes the looping; it does not rewind.
  b->Play(true);
  EXPECT_EQ(MixFrames(*mixer, 1)[0], Ramp(10));
  EXPECT_TRUE(b->IsLooping());
}

TEST(Mixer, EightBitStereoIsUnsignedAndKeepsItsChannels) {
  auto mixer = Mixer::Create({kRate, 2});
  auto b = mixer->CreateBuffer(PcmFormat{kRate, 2, 8}, 4);
  auto region = b->Lock(0, 4);
  // Eight-bit samples have their zero at 128. 138 becomes 10 * 256 = 2560, and 0 becomes -32768,
  // the lowest 16-bit value.
  const uint8_t bytes[4] = {128 + 10, 128 - 20, 255, 0};
  std::memcpy(region.data(), bytes, 4);
  b->Unlock();
  b->Play(false);
  const auto out = MixFrames(*mixer, 2);
  EXPECT_EQ(out[0], 10 * 256);
  EXPECT_EQ(out[1], -20 * 256);
  EXPECT_EQ(out[2], 127 * 256);
  EXPECT_EQ(out[3], -128 * 256);
}

TEST(Mixer, StereoIntoMonoOutputAveragesTheChannels) {
  auto mixer = Mixer::Create({kRate, 1});
  auto b = mixer->CreateBuffer(PcmFormat{kRate, 2, 16}, 4);
  auto region = b->Lock(0, 4);
  const int16_t v[2] = {1000, 3000};
  std::memcpy(region.data(), v, 4);
  b->Unlock();
  b->Play(false);
  EXPECT_EQ(MixFrames(*mixer, 1)[0], 2000);
}

TEST(Mixer, LowerRateIsResampledByInterpolation) {
  auto mixer = Mixer::Create({kRate, 1});
  // At half the rate each buffer frame covers two output frames. Even ones hit a sample and odd
  // ones fall halfway between two, giving 100, 150, 200, 250. Twenty output frames therefore
  // advance the buffer by ten.
  auto b = RampBuffer(*mixer, 100, kRate / 2);
  b->Play(false);
  const auto out = MixFrames(*mixer, 20);
  for (uint32_t k = 0; k < 10; ++k) {
    EXPECT_EQ(out[2 * k], Ramp(k));
    EXPECT_EQ(out[2 * k + 1], (Ramp(k) + Ramp(k + 1)) / 2);
  }
  EXPECT_EQ(b->PlayPosition(), 10u * 2);
}

TEST(Mixer, HigherRateSkipsFrames) {
  auto mixer = Mixer::Create({kRate / 2, 1});
  auto b = RampBuffer(*mixer, 100, kRate);
  b->Play(false);
  const auto out = MixFrames(*mixer, 10);
  // Every second sample is taken as it is, with no averaging: 100, 300, 500.
  for (uint32_t k = 0; k < 10; ++k) EXPECT_EQ(out[k], Ramp(2 * k));
}

TEST(Mixer, PanAttenuatesTheOtherSide) {
  auto mixer = Mixer::Create({kRate, 2});
  auto b = RampBuffer(*mixer, 10);
  b->SetPan(-600);  // towards the left: the right side loses 6 dB
  b->Play(false);
  auto out = MixFrames(*mixer, 1);
  EXPECT_EQ(out[0], Ramp(0));
  EXPECT_NEAR(out[1], Ramp(0) * std::pow(10.0, -0.3), 0.5);

  // At the far right the left side is fully silent. This call plays the second frame, hence
  // Ramp(1).
  b->SetPan(audio::kPanRight);
  out = MixFrames(*mixer, 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], Ramp(1));
}

TEST(Mixer, BuffersAreSummedAndClipped) {
  auto mixer = Mixer::Create({kRate, 1});
  auto a = mixer->CreateBuffer(PcmFormat{kRate, 1, 16}, 4);
  auto b = mixer->CreateBuffer(PcmFormat{kRate, 1, 16}, 4);
  for (auto* buf : {a.get(), b.get()}) {
    auto region = buf->Lock(0, 4);
    // Two of these add up to 60000 and -60000, which must stop at the 16-bit limits instead of
    // wrapping round to the other sign.
    const int16_t v[2] = {30000, -30000};
    std::memcpy(region.data(), v, 4);
    buf->Unlock();
    buf->Play(false);
  }
  const auto out = MixFrames(*mixer, 2);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
}

TEST(Mixer, CursorWaitsAtALockedRegionUntilItIsUnlocked) {
  auto mixer = Mixer::Create({kRate, 1});
  auto b = RampBuffer(*mixer, 100);
  auto region = b->Lock(20, 40);  // frames 10..29
  ASSERT_EQ(region.size(), 40u);
  EXPECT_TRUE(b->Lock(100, 10).empty()) << "one lock at a time";
  b->Play(false);
  // Ten frames play up to the lock and five come out silent. The cursor stays at byte 20, so
  // nothing is skipped while the region is being filled.
  auto out = MixFrames(*mixer, 15);
  for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(out[i], Ramp(i));
  for (uint32_t i = 10; i < 15; ++i) EXPECT_EQ(out[i], 0);
  EXPECT_EQ(b->PlayPosition(), 20u);

  // Only the first frame of the region is overwritten; the next one still holds its ramp value.
  const int16_t v = -7;
  std::memcpy(region.data(), &v, 2);
  b->Unlock();
  out = MixFrames(*mixer, 2);
  EXPECT_EQ(out[0], -7);
  EXPECT_EQ(out[1], Ramp(11));
}

TEST(Mixer, RefusesBadLocksFormatsAndPositions) {
  auto mixer = Mixer::Create({kRate, 2});
  // Refused in turn: three channels, 24 bits, a rate of zero, and a size of 3 bytes that is no
  // multiple of the 4-byte frame.
  EXPECT_EQ(mixer->CreateBuffer(PcmFormat{kRate, 3, 16}, 600), nullptr);
  EXPECT_EQ(mixer->CreateBuffer(PcmFormat{kRate, 1, 24}, 600), nullptr);
  EXPECT_EQ(mixer->CreateBuffer(PcmFormat{0, 1, 16}, 600), nullptr);
  EXPECT_EQ(mixer->CreateBuffer(PcmFormat{kRate, 2, 16}, 3), nullptr);
  auto b = mixer->CreateBuffer(PcmFormat{kRate, 2, 16}, 400);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->Lock(0, 0).empty());
  EXPECT_TRUE(b->Lock(300, 101).empty());
  // The sum of offset and length wraps round to 0x10 in 32 bits, so a plain comparison of the sum
  // with the size would let it through.
  EXPECT_TRUE(b->Lock(0xFFFFFFF0u, 0x20).empty());
  EXPECT_FALSE(b->SetPlayPosition(400));
  // The last byte is still inside the buffer; 399 falls into frame 99, which begins at 396.
  EXPECT_TRUE(b->SetPlayPosition(399));
  EXPECT_EQ(b->PlayPosition(), 396u) << "rounded down to a frame";
  b->SetVolume(-20000);
  EXPECT_EQ(b->Volume(), audio::kVolumeSilent);
  b->SetPan(20000);
  EXPECT_EQ(b->Pan(), audio::kPanRight);
}

TEST(Mixer, BufferKeepsItsMixerAlive) {
  auto mixer = Mixer::Create({kRate, 2});
  auto b = RampBuffer(*mixer, 10);
  // The test gives up its own handle, so Play works only if the buffer itself holds on to the
  // mixer.
  mixer.reset();
  b->Play(true);
  EXPECT_TRUE(b->IsPlaying());
  b.reset();
}

TEST(OutputDevice, DummyDeviceRunsTheMixer) {
  // Tests run with SDL_AUDIODRIVER=dummy, whose device calls the mixer in real time.
  auto device = audio::OutputDevice::Open();
  ASSERT_NE(device, nullptr);
  ASSERT_NE(device->GetMixer(), nullptr);
  if (!device->IsAudible()) GTEST_SKIP() << "no audio driver at all";
  auto b = RampBuffer(*device->GetMixer(), 44100);
  b->Play(true);
  // The device pulls frames in its own time, so the test polls for movement and gives up after
  // five seconds. The buffer loops so that it cannot run out and return to 0 for good.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (b->PlayPosition() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(b->PlayPosition(), 0u);
}

TEST(OutputDevice, WithoutADeviceTheMixerStillTakesBuffers) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied, because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = old ? old : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto device = audio::OutputDevice::Open();
  // Put back before the first assertion, which could leave the test early and pass the bad driver
  // name on to later tests.
  if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->IsAudible());
  ASSERT_NE(device->GetMixer(), nullptr);
  auto b = RampBuffer(*device->GetMixer(), 100);
  ASSERT_NE(b, nullptr);
  b->Play(true);
  b->SetVolume(-600);
  b->Stop();
  // With no device nobody calls Mix, so Play is accepted but the cursor never moves.
  EXPECT_EQ(b->PlayPosition(), 0u);
}

}  // namespace
