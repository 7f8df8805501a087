#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/sound/CStreamSound.h"
#include "engine/sound/CStreamSoundPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

using namespace testsupport;
using Vantor::CStreamSound;
using Vantor::CStreamSoundPlayer;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 22050;
constexpr double kSpeed = 4.0;       // the pump plays four seconds of sound per second
constexpr size_t kWindow = kRate / 100;  // 10 ms of sound

// Runs the mixer in place of a playback device, faster than real time, and keeps every sample
// it produced (mono).
class MixerPump {
public:
  explicit MixerPump(std::shared_ptr<audio::Mixer> mixer) : mixer_(std::move(mixer)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~MixerPump() {
    quit_ = true;
    thread_.join();
  }

  size_t Frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_.size();
  }
  std::vector<int16_t> Samples() {
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_;
  }
  // Waits until `frames` frames have been produced (seconds of sound, not of real time).
  void WaitForSound(double seconds, size_t from) {
    const size_t target = from + static_cast<size_t>(seconds * kRate);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Frames() < target && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  void WaitForSound(double seconds) { WaitForSound(seconds, Frames()); }
  // Waits until the sound since `from` holds `count` loud stretches, the last one over (or a
  // generous limit has passed, in sound and in real time).
  template <typename Segments>
  void WaitForSegments(size_t count, size_t from, Segments segments) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline && Frames() < from + 60 * kRate) {
      const std::vector<int16_t> s = Samples();
      const auto found = segments(s, from);
      if (found.size() >= count && s.size() > found[count - 1].end + kRate / 10) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

private:
  void Run() {
    const auto start = Clock::now();
    size_t done = 0;
    std::vector<int16_t> chunk(kWindow);
    while (!quit_) {
      const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
      const size_t target = static_cast<size_t>(elapsed * kSpeed * kRate);
      while (done + kWindow <= target) {
        mixer_->Mix(chunk.data(), kWindow);
        std::lock_guard<std::mutex> lock(mutex_);
        recorded_.insert(recorded_.end(), chunk.begin(), chunk.end());
        done += kWindow;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::shared_ptr<audio::Mixer> mixer_;
  std::thread thread_;
  std::atomic<bool> quit_{false};
  std::mutex mutex_;
  std::vector<int16_t> recorded_;
};

int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int{s[i]}));
  return peak;
}

// The loud stretches of a recording (10 ms windows above a threshold), with their peaks.
struct Segment {
  size_t begin, end;
  int peak;
};
std::vector<Segment> LoudSegments(const std::vector<int16_t>& s, size_t from = 0) {
  std::vector<Segment> out;
  bool inside = false;
  for (size_t w = from; w + kWindow <= s.size(); w += kWindow) {
    const int p = Peak(s, w, w + kWindow);
    if (p > 1000) {
      if (!inside) out.push_back({w, w, 0});
      inside = true;
      out.back().end = w + kWindow;
      out.back().peak = std::max(out.back().peak, p);
    } else {
      inside = false;
    }
  }
  return out;
}

constexpr double kLevel[3] = {0.15, 0.35, 0.6};
int LevelOf(int peak) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(peak - kLevel[i] * 32767) < 0.08 * 32767) return i;
  }
  return -1;
}

class StreamMusicTest : public ::testing::Test {
protected:
  void SetUp() override {
    Vantor::SetDirectSoundMixer(mixer_);
    // Three short tracks told apart by their loudness, and a longer one for looping.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(WriteOggTone(Track(i), 1, kRate, kRate * 3 / 10, 441.0, kLevel[i]));
    }
    ASSERT_TRUE(WriteOggTone(dir_.File("long.ogg"), 1, kRate, kRate * 7 / 10, 441.0, 0.5));
  }
  void TearDown() override { Vantor::SetDirectSoundMixer(nullptr); }

  std::string Track(int i) const { return dir_.File("track" + std::to_string(i) + ".ogg"); }

  TempDir dir_;
  std::shared_ptr<audio::Mixer> mixer_ = audio::Mixer::Create({kRate, 1});
  MixerPump pump_{mixer_};
};

TEST_F(StreamMusicTest, OnceInOrderPlaysEveryFileThenStopsAndCanStartAgain) {
  Vantor::CStreamSoundPlayer player;
  player.Play(Vantor::CStreamSoundPlayer::kModeOnce);  // an empty list plays nothing
  pump_.WaitForSound(0.5);
  EXPECT_TRUE(LoudSegments(pump_.Samples()).empty());

  for (int i = 0; i < 3; ++i) player.AddFile(Track(i));
  const size_t start = pump_.Frames();
  player.Play(Vantor::CStreamSoundPlayer::kModeOnce);
  // Each short track reports finished once the cursor has passed the buffer's middle (two
  // seconds); then wait as long again to see that nothing follows the third.
  pump_.WaitForSound(10.0, start);
  auto segments = LoudSegments(pump_.Samples(), start);
  ASSERT_EQ(segments.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(LevelOf(segments[i].peak), i) << "segment " << i << " peak " << segments[i].peak;
    const double seconds = double(segments[i].end - segments[i].begin) / kRate;
    EXPECT_NEAR(seconds, 0.3, 0.03);
  }
  EXPECT_LT(segments[2].end, start + 7 * kRate);

  const size_t again = pump_.Frames();
  player.Play(Vantor::CStreamSoundPlayer::kModeOnce);
  pump_.WaitForSound(1.0, again);
  segments = LoudSegments(pump_.Samples(), again);
  ASSERT_FALSE(segments.empty());
  EXPECT_EQ(LevelOf(segments[0].peak), 0) << "a new Play starts at the first file";
}

struct ModeCase {
  int mode;
  std::vector<int> order;  // the files heard first, in order
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class StreamMusicModes : public StreamMusicTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StreamMusicModes, TracksFollowThePlayMode) {
  Vantor::CStreamSoundPlayer player;
  for (int i = 0; i < 3; ++i) player.AddFile(Track(i));
  const size_t start = pump_.Frames();
  player.Play(GetParam().mode);
  const size_t n = GetParam().order.size();
  // However slowly the playlist thread runs, the tracks come in their order.
  pump_.WaitForSegments(n, start, [](const std::vector<int16_t>& s, size_t from) { return LoudSegments(s, from); });
  const auto segments = LoudSegments(pump_.Samples(), start);
  ASSERT_GE(segments.size(), n);
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(LevelOf(segments[i].peak), GetParam().order[i]) << "track " << i;
}

// Random order comes from the playlist thread's own generator, which starts like the runtime
// library's unseeded rand(): 41, 18467, 6334 give the files 2, 2, 1 of three.
INSTANTIATE_TEST_SUITE_P(Modes, StreamMusicModes,
                         ::testing::Values(ModeCase{Vantor::CStreamSoundPlayer::kModeCycle, {0, 1, 2, 0}},
                                           ModeCase{Vantor::CStreamSoundPlayer::kModeRandom, {2, 2, 1}}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           return info.param.mode == Vantor::CStreamSoundPlayer::kModeCycle ? "Cycle" : "Random";
                         });

TEST_F(StreamMusicTest, FileThatCannotBeOpenedIsSkipped) {
  Vantor::CStreamSoundPlayer player;
  player.AddFile(Track(0));
  player.AddFile(dir_.File("missing.ogg"));
  player.AddFile(Track(2));
  const size_t start = pump_.Frames();
  player.Play(Vantor::CStreamSoundPlayer::kModeOnce);
  pump_.WaitForSound(6.0, start);
  const auto segments = LoudSegments(pump_.Samples(), start);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(LevelOf(segments[0].peak), 0);
  EXPECT_EQ(LevelOf(segments[1].peak), 2);
}

// A clock for the music's threads whose sleeps only move it on, so that the passes of the
// playlist thread can be counted without waiting for them in real time.
class PassClock final : public os::IClock {
public:
  uint32_t NowMs() override { return now_.load(); }
  void SleepMs(uint32_t ms) override {
    now_ += ms;
    std::this_thread::yield();
  }
  // Waits until the threads have slept `ms` more (or a real-time limit has passed).
  void WaitFor(uint32_t ms) {
    const uint32_t until = now_.load() + ms;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (now_.load() < until && Clock::now() < deadline) std::this_thread::yield();
  }

private:
  std::atomic<uint32_t> now_{1};
};

// A playlist of files that cannot be played is tried once per play request, not at every pass.
TEST_F(StreamMusicTest, UnplayableFilesAreOpenedOncePerPlayRequest) {
  struct Case {
    int mode;
    int opens;  // per play request
  };
  const Case cases[] = {{Vantor::CStreamSoundPlayer::kModeCycle, 3},
                        {Vantor::CStreamSoundPlayer::kModeRandom, 3},
                        {Vantor::CStreamSoundPlayer::kModeLoopFirst, 1},
                        {Vantor::CStreamSoundPlayer::kModeOnce, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    std::mutex mutex;
    int opens = 0;
    const os::DebugSink previous = os::SetDebugSink([&](std::string_view text) {
      std::lock_guard<std::mutex> lock(mutex);
      if (text == "failed:Open\n") ++opens;
    });
    auto count = [&] {
      std::lock_guard<std::mutex> lock(mutex);
      return opens;
    };
    PassClock clock;
    os::SetClock(&clock);
    {
      Vantor::CStreamSoundPlayer player;
      for (const char* name : {"a.ogg", "b.ogg", "c.ogg"}) player.AddFile(dir_.File(name));
      player.Play(c.mode);
      clock.WaitFor(200 * 20);  // two hundred passes
      EXPECT_EQ(count(), c.opens);
      player.Play(c.mode);  // a new request tries them again
      clock.WaitFor(200 * 20);
      EXPECT_EQ(count(), 2 * c.opens);
    }
    os::SetClock(nullptr);
    os::SetDebugSink(previous);
  }
}

// Between files that cannot be played, one that can is still found and played.
TEST_F(StreamMusicTest, APlayableFileAmongUnplayableOnesStillPlays) {
  Vantor::CStreamSoundPlayer player;
  player.AddFile(dir_.File("missing1.ogg"));
  player.AddFile(Track(1));
  player.AddFile(dir_.File("missing2.ogg"));
  const size_t start = pump_.Frames();
  player.Play(Vantor::CStreamSoundPlayer::kModeCycle);
  pump_.WaitForSegments(2, start, [](const std::vector<int16_t>& s, size_t from) { return LoudSegments(s, from); });
  const auto segments = LoudSegments(pump_.Samples(), start);
  ASSERT_GE(segments.size(), 2u);
  EXPECT_EQ(LevelOf(segments[0].peak), 1);
  EXPECT_EQ(LevelOf(segments[1].peak), 1);
}

TEST_F(StreamMusicTest, LoopingTrackGoesOnAcrossItsEndWithoutSilence) {
  Vantor::CStreamSoundPlayer player;
  player.AddFile(dir_.File("long.ogg"));
  const size_t start = pump_.Frames();
  player.Play(Vantor::CStreamSoundPlayer::kModeLoopFirst);
  pump_.WaitForSound(8.0, start);
  const auto s = pump_.Samples();
  const auto segments = LoudSegments(s, start);
  ASSERT_FALSE(segments.empty());
  const size_t onset = segments[0].begin;
  // Over ten ends of the file and three refills of the buffer's halves, the tone never drops
  // out: the longest run of near-zero samples is a zero crossing, not a gap.
  size_t run = 0, longest = 0;
  const size_t until = onset + 7 * kRate;
  ASSERT_LE(until, s.size());
  for (size_t i = onset + kWindow; i < until; ++i) {
    run = std::abs(int{s[i]}) < 500 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LT(longest, 20u);
  EXPECT_NEAR(Peak(s, onset, until), 0.5 * 32767, 0.08 * 32767);
}

// A clock that only the test sets. The music threads' sleeps leave it alone (they yield for a
// moment of real time) and are counted per thread, so the test can wait until every thread has
// gone round its loop since the clock last changed.
class HeldClock final : public os::IClock {
public:
  uint32_t NowMs() override { return now_.load(); }
  void SleepMs(uint32_t) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++sleeps_[std::this_thread::get_id()];
    }
    changed_.notify_all();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  void Set(uint32_t ms) { now_ = ms; }
  // Waits until at least `threads` threads sleep and each has slept twice more since the call:
  // a whole pass of each loop has run at the time now set. False after a long real-time limit.
  bool WaitForPasses(size_t threads) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto mark = sleeps_;
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] {
      if (sleeps_.size() < threads) return false;
      for (const auto& [id, n] : sleeps_) {
        const auto before = mark.find(id);
        if (n < (before != mark.end() ? before->second : 0) + 2) return false;
      }
      return true;
    });
  }

private:
  std::atomic<uint32_t> now_{1000};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::thread::id, int> sleeps_;
};

// Fades on the music's own clock: the test sets the time, waits for the playlist and stream
// threads to pass, and mixes a moment of sound itself to hear the volume at that time.
class StreamFadeTest : public ::testing::Test {
protected:
  void SetUp() override {
    Vantor::SetDirectSoundMixer(mixer_);
    os::SetClock(&clock_);
    ASSERT_TRUE(WriteOggTone(dir_.File("long.ogg"), 1, kRate, kRate * 7 / 10, 441.0, 0.5));
  }
  void TearDown() override {
    player_.reset();  // its threads still sleep on the clock
    os::SetClock(nullptr);
    Vantor::SetDirectSoundMixer(nullptr);
  }
  // The peak of the next 20 ms of sound at time `ms` after the clock's start.
  int PeakAt(uint32_t ms) {
    clock_.Set(1000 + ms);
    // Two rounds: the playlist thread hands requests on to the track, whose thread acts on them.
    for (int round = 0; round < 2; ++round)
      if (!clock_.WaitForPasses(2)) ADD_FAILURE() << "the music threads did not pass at " << ms << " ms";
    std::vector<int16_t> chunk(2 * kWindow);
    mixer_->Mix(chunk.data(), chunk.size());
    return Peak(chunk, 0, chunk.size());
  }

  TempDir dir_;
  std::shared_ptr<audio::Mixer> mixer_ = audio::Mixer::Create({kRate, 1});
  HeldClock clock_;
  std::unique_ptr<CStreamSoundPlayer> player_ = std::make_unique<CStreamSoundPlayer>();
};

// A fade moves the volume in hundredths of a decibel in a straight line over its time: a peak
// of full * 10^(volume / 2000).
TEST_F(StreamFadeTest, FadesMoveTheVolumeInAStraightLineOverTheirTime) {
  const double full = 0.5 * 32767;
  auto near = [full](int peak, double volume) {
    const double want = volume <= -10000 ? 0.0 : full * std::pow(10.0, volume / 2000.0);
    return std::abs(peak - want) <= want * 0.1 + 2;
  };
  player_->AddFile(dir_.File("long.ogg"));
  player_->Play(CStreamSoundPlayer::kModeLoopFirst);
  player_->Fade(1, 1.0);  // in, over one second from the time the track takes it (0 ms)
  const std::pair<uint32_t, double> in[] = {{0, -10000}, {500, -5000}, {800, -2000}, {1000, 0}, {1400, 0}};
  for (const auto& [ms, volume] : in) {
    const int peak = PeakAt(ms);
    EXPECT_TRUE(near(peak, volume)) << "fade in at " << ms << " ms: peak " << peak << ", volume " << volume;
  }
  player_->Fade(2, 2.0);  // out, over two seconds from 1400 ms
  const std::pair<uint32_t, double> out[] = {{1400, 0}, {2400, -5000}, {3000, -8000}, {3400, -10000}, {4000, -10000}};
  for (const auto& [ms, volume] : out) {
    const int peak = PeakAt(ms);
    EXPECT_TRUE(near(peak, volume)) << "fade out at " << ms << " ms: peak " << peak << ", volume " << volume;
  }
}

TEST_F(StreamMusicTest, DeletingThePlayerWhileItPlaysEndsItsThreadsPromptly) {
  auto player = std::make_unique<Vantor::CStreamSoundPlayer>();
  player->AddFile(dir_.File("long.ogg"));
  const size_t start = pump_.Frames();
  player->Play(Vantor::CStreamSoundPlayer::kModeLoopFirst);
  pump_.WaitForSound(1.0, start);
  ASSERT_FALSE(LoudSegments(pump_.Samples(), start).empty());

  const auto before = Clock::now();
  player.reset();
  const double seconds = std::chrono::duration<double>(Clock::now() - before).count();
  EXPECT_LT(seconds, 1.0) << "a pass of each thread is 20 ms";

  const size_t after = pump_.Frames();
  pump_.WaitForSound(0.5, after);
  EXPECT_TRUE(LoudSegments(pump_.Samples(), after).empty()) << "the track's buffer is gone";
}

TEST_F(StreamMusicTest, StreamOfAMissingFileFinishesAsSoonAsItPlays) {
  CStreamSound stream(dir_.File("missing.ogg"));
  EXPECT_FALSE(stream.IsFinished());
  stream.Play(false);
  EXPECT_TRUE(stream.IsFinished());
  stream.Fade(2, 1.0);
  stream.Stop();
}

TEST_F(StreamMusicTest, StreamOfAFormatTheDeviceRefusesFinishesAsSoonAsItPlays) {
  ASSERT_TRUE(WriteOggTone(dir_.File("three.ogg"), 3, kRate, 2000, 441.0, 0.5));
  Vantor::COggFile probe;
  ASSERT_EQ(probe.Open(dir_.File("three.ogg")), 0);
  ASSERT_EQ(probe.GetFormat()->channels, 3);
  CStreamSound stream(dir_.File("three.ogg"));
  stream.Play(false);
  EXPECT_TRUE(stream.IsFinished());
}

TEST_F(StreamMusicTest, WithoutADeviceAStreamPlaysNothingAndNeverFinishes) {
  Vantor::SetDirectSoundMixer(nullptr);
  CStreamSound stream(Track(0));
  stream.Play(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_FALSE(stream.IsFinished());
}

TEST_F(StreamMusicTest, StreamPlayedOnceReportsFinishedAfterItsData) {
  CStreamSound stream(Track(1));
  const size_t start = pump_.Frames();
  stream.Play(false);
  pump_.WaitForSound(1.5, start);
  EXPECT_FALSE(stream.IsFinished()) << "the buffer's second half still counts as playing";
  pump_.WaitForSound(1.5);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!stream.IsFinished() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(stream.IsFinished());
  EXPECT_EQ(LoudSegments(pump_.Samples(), start).size(), 1u);
}

}  // namespace
