#include "engine/sound/CStreamSoundPlayer.h"

#include <set>

#include "engine/sound/CStreamSound.h"
#include "platform/os/Clock.h"
#include "platform/os/Random.h"

namespace Vantor {
namespace {
constexpr uint32_t kPassMs = 20;
}  // namespace

CStreamSoundPlayer::CStreamSoundPlayer() {
  command_ = 0;
  commandPending_ = true;
  thread_ = std::thread(&CStreamSoundPlayer::ThreadMain, this);
}

CStreamSoundPlayer::~CStreamSoundPlayer() {
  Quit();
  if (thread_.joinable()) thread_.join();
}

int CStreamSoundPlayer::AddFile(std::string name) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_.push_back(std::move(name));
  return 0;
}

void CStreamSoundPlayer::ClearFiles() {
  std::lock_guard<std::mutex> lock(mutex_);
  files_.clear();
}

void CStreamSoundPlayer::Play(int mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  command_ = 1;
  commandPending_ = true;
  playMode_ = mode;
  ++commandSerial_;
  fadeMode_ = 0;
  fadePending_ = false;
  ++fadeSerial_;
}

void CStreamSoundPlayer::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  command_ = 0;
  commandPending_ = true;
  ++commandSerial_;
}

void CStreamSoundPlayer::Fade(int mode, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  fadeMode_ = mode;
  fadeSeconds_ = seconds;
  fadePending_ = true;
  ++fadeSerial_;
}

void CStreamSoundPlayer::Quit() {
  std::lock_guard<std::mutex> lock(mutex_);
  quit_ = true;
}

bool CStreamSoundPlayer::PickTrack(int playMode, bool first, size_t* index, std::string* name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t count = files_.size();
  if (count == 0) return false;
  if (playMode == kModeRandom) {
    *index = static_cast<size_t>(os::Rand()) % count;
  } else if (first) {
    if (playMode == kModeOnce || playMode == kModeLoopFirst || playMode == kModeCycle) *index = 0;
  } else if (playMode == kModeOnce) {
    ++*index;
  } else if (playMode == kModeCycle) {
    *index = (*index + 1) % count;
  }
  if (*index >= count) return false;
  *name = files_[*index];
  return true;
}

size_t CStreamSoundPlayer::FileCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_.size();
}

void CStreamSoundPlayer::ThreadMain() {
  std::unique_ptr<CStreamSound> track;
  size_t index = 0;
  // The list entries found unplayable since a track last played (since the play request).
  std::set<size_t> unplayable;

  // No track any more: the list holds nothing that plays, and the player waits for the next
  // play request.
  auto giveUp = [&] {
    track.reset();
    unplayable.clear();
  };
  // Replaces the track by a new one on `name` (none at the end of the list, which stops the
  // player). Called without the lock held.
  auto changeTrack = [&](bool atEnd, const std::string& name, bool loop) {
    track.reset();
    if (atEnd) {
      Stop();
      return;
    }
    if (unplayable.count(index) != 0) {
      giveUp();  // back at an entry that did not play: a whole pass without music
      return;
    }
    track = std::make_unique<CStreamSound>(name);
    if (track->IsPlayable()) {
      unplayable.clear();
    } else {
      unplayable.insert(index);
      if (unplayable.size() >= FileCount()) {
        giveUp();
        return;
      }
    }
    track->Play(loop);
  };

  while (!quit_) {
    int command, playMode, fadeMode;
    bool commandPending, fadePending;
    double fadeSeconds;
    uint32_t commandSerial, fadeSerial;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) break;
      command = command_;
      commandPending = commandPending_;
      playMode = playMode_;
      fadeMode = fadeMode_;
      fadeSeconds = fadeSeconds_;
      fadePending = fadePending_;
      commandSerial = commandSerial_;
      fadeSerial = fadeSerial_;
    }
    auto clearCommand = [&] {
      std::lock_guard<std::mutex> lock(mutex_);
      if (commandSerial_ == commandSerial) commandPending_ = false;
    };

    if (command == 0 && commandPending) {
      clearCommand();
      if (track) {
        track->Stop();
        track.reset();
      }
    }

    if (command == 1 && commandPending) {
      clearCommand();
      unplayable.clear();
      std::string name;
      const bool atEnd = !PickTrack(playMode, true, &index, &name);
      changeTrack(atEnd, name, playMode == kModeLoopFirst);
    }

    if (track && command == 1) {
      if (fadePending) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          if (fadeSerial_ == fadeSerial) fadePending_ = false;
        }
        track->Fade(fadeMode, fadeSeconds);
      }
      if (track->IsFinished()) {
        std::string name;
        bool atEnd = !PickTrack(playMode, false, &index, &name);
        // In random order an entry known not to play is drawn again (another stays untried).
        while (!atEnd && playMode == kModeRandom && unplayable.count(index) != 0 &&
               unplayable.size() < FileCount()) {
          atEnd = !PickTrack(playMode, false, &index, &name);
        }
        changeTrack(atEnd, name, false);
      }
    }
    os::SleepMs(kPassMs);
  }
  track.reset();
}

}  // namespace Vantor
