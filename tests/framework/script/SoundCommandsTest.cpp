/*
 * Exercises the script commands ControlSound and ControlStreamSound from Lua text down to mixed
 * samples. Run executes a script that only queues commands on the task manager; nothing is heard
 * until tasks.Update reaches a command's time. Each Update moves one step on, so the first
 * argument of a command decides which call runs it. No audio device pulls the sound: the tests
 * call Mix themselves and look at the samples, the buffer state, the log or the debug output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/CSoundManager.h"
#include "engine/sound/CStreamSoundPlayer.h"
#include "engine/sound/SoundDevice.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/Log.h"
#include "framework/script/CSceneScriptCommand_Sound.h"
#include "framework/script/CSceneScriptRunner.h"
#include "platform/os/DebugOutput.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

constexpr int kRate = 22050;

class SoundCommandsTest : public ::testing::Test {
protected:
  // The mixer has to be set before a test creates its sounds. The working directory is already the
  // temporary one here, because the members are built before SetUp runs, so relative names in
  // scripts resolve inside it.
  void SetUp() override {
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    Vantor::SetDirectSoundMixer(mixer);
    std::filesystem::create_directory(dir.Path() / "sounds");
    // Samples rise from 10 to 4000, which is 400 frames or about 18 ms at 22050 Hz. That is longer
    // than the 100 frames one test mixes, so the play position cannot have wrapped to 0 by then.
    std::vector<int16_t> ramp(400);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(10 * (i + 1));
    ASSERT_TRUE(testsupport::WriteBytes(dir.File("sounds/ramp.wav"), testsupport::Pcm16Wave(1, kRate, ramp)));
    ctx.taskManager = &tasks;
  }
  // Mixer and log state are global, so they are cleared here to keep one test from leaking into
  // the next.
  void TearDown() override {
    Vantor::SetDirectSoundMixer(nullptr);
    ResetLogState();
  }
  // The script file is overwritten on each call. Script errors do not come back to the caller;
  // they end up in the log, which LogText reads.
  void Run(const std::string& text) {
    testsupport::WriteFile(dir.Path() / "s.lua", text);
    runner.ExecScript("s.lua", &ctx);
  }
  std::string LogText() { return testsupport::ReadFile(dir.Path() / "log.txt"); }
  // Mixes until a sample louder than the threshold comes out (true) or the time runs out.
  bool HearsSound(double seconds) {
    // 22050 / 100 gives 220 samples, about 10 ms of sound.
    std::vector<int16_t> chunk(kRate / 100);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      mixer->Mix(chunk.data(), chunk.size());
      for (int16_t s : chunk) {
        if (s > 1000 || s < -1000) return true;
      }
      // The stream is fed by another thread, so the loop gives it time between chunks instead of
      // spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Mixes until a 10 ms stretch comes out silent (true) or a generous limit has passed.
  bool WaitForSilence() {
    std::vector<int16_t> chunk(kRate / 100);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      mixer->Mix(chunk.data(), chunk.size());
      bool silent = true;
      // The whole chunk has to stay within 100 of zero; a single quiet sample may just be a wave
      // crossing zero.
      for (int16_t s : chunk) silent = silent && s > -100 && s < 100;
      if (silent) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  testsupport::TempDir dir;
  // Declared after dir because it needs its path, and therefore destroyed before it.
  testsupport::ScopedChdir chdir{dir.Path()};
  std::shared_ptr<audio::Mixer> mixer = audio::Mixer::Create({kRate, 1});
  CTaskManager tasks;
  CUpdateContext ctx;
  CSceneScriptRunner runner{{
      {"ControlSound", &QueueCommand<&CreateSceneScriptCommand_ControllSound>},
      {"ControlStreamSound", &QueueCommand<&CreateSceneScriptCommand_ControlStreamSound>},
  }};
};

TEST_F(SoundCommandsTest, ControlSoundPlaysLoopingStopsAndRewinds) {
  Vantor::CSoundManager sounds;
  sounds.CreateSound("sounds\\ramp.wav", "ramp");
  ctx.soundManager = &sounds;
  audio::Buffer* buffer = sounds.GetSound("ramp")->GetBuffer();
  ASSERT_NE(buffer, nullptr);

  // Arguments are time, operation, name and loop flag. Times 0 to 3 spread the commands over four
  // updates: play looping, an unknown operation, stop with rewind, play once.
  Run("Scene.ControlSound(0, 1, 'ramp', 1)\n"
      "Scene.ControlSound(1, 7, 'ramp', 0)\n"
      "Scene.ControlSound(2, 0, 'ramp', 0)\n"
      "Scene.ControlSound(3, 1, 'ramp', 0)\n");
  tasks.Update(&ctx);
  EXPECT_TRUE(buffer->IsPlaying());
  EXPECT_TRUE(buffer->IsLooping());
  std::vector<int16_t> out(100);
  mixer->Mix(out.data(), out.size());
  EXPECT_GT(buffer->PlayPosition(), 0u);
  tasks.Update(&ctx);  // operation 7: nothing
  EXPECT_TRUE(buffer->IsPlaying());
  tasks.Update(&ctx);
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->PlayPosition(), 0u);
  tasks.Update(&ctx);
  EXPECT_TRUE(buffer->IsPlaying());
  EXPECT_FALSE(buffer->IsLooping());
}

TEST_F(SoundCommandsTest, UnknownSoundOnlyGetsTheManagersLine) {
  Vantor::CSoundManager sounds;
  ctx.soundManager = &sounds;
  Run("Scene.ControlSound(0, 1, 'nope', 0)\n");
  // Capturing starts after the script has run, so the text holds just what executing the command
  // prints.
  os::DebugCapture capture;
  tasks.Update(&ctx);
  EXPECT_EQ(capture.Text(), "Failed:GetSound(nope)\n");
}

TEST_F(SoundCommandsTest, ControlStreamSoundTakesTheParameterBeforeTheName) {
  Run("Scene.ControlStreamSound(0, 2, 'x.ogg', 1)\n");
  EXPECT_EQ(LogText(),
            "failed:ExecScript(s.lua)\r\ns.lua:1: bad argument #3 to 'ControlStreamSound' (number expected, got string)");
}

TEST_F(SoundCommandsTest, ControlStreamSoundBuildsThePlaylistAndPlaysAndStops) {
  ASSERT_TRUE(testsupport::WriteOggTone(dir.File("a.ogg"), 1, kRate, kRate, 441.0, 0.5));
  Vantor::CStreamSoundPlayer player;
  ctx.streamSoundPlayer = &player;
  // The first three commands share time 0, so one Update runs them in script order; the stop waits
  // for the second Update.
  Run("Scene.ControlStreamSound(0, 3, 0, '')\n"
      "Scene.ControlStreamSound(0, 2, 0, 'a.ogg')\n"
      "Scene.ControlStreamSound(0, 1, 1, '')\n"
      "Scene.ControlStreamSound(1, 0, 0, '')\n");
  tasks.Update(&ctx);
  EXPECT_TRUE(HearsSound(10.0));
  tasks.Update(&ctx);  // stop: the looping tone ends once the playlist thread has taken it
  EXPECT_TRUE(WaitForSilence());
  // Listens again for a while, since a playlist that restarted the tone would pass the silence
  // check alone.
  EXPECT_FALSE(HearsSound(0.3));
}

}  // namespace
