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
  requests_.commandPending = true;  // stopped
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
  requests_.Command(1);
  playMode_ = mode;
  requests_.DropFade();
}

void CStreamSoundPlayer::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.Command(0);
}

void CStreamSoundPlayer::Fade(int mode, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.Fade(mode, seconds);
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
    StreamRequests taken;
    int playMode;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) break;
      taken = requests_;
      playMode = playMode_;
    }
    const int command = taken.command;
    auto clearCommand = [&] {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.CommandTaken(taken);
    };

    if (command == 0 && taken.commandPending) {
      clearCommand();
      if (track) {
        track->Stop();
        track.reset();
      }
    }

    if (command == 1 && taken.commandPending) {
      clearCommand();
      unplayable.clear();
      std::string name;
      const bool atEnd = !PickTrack(playMode, true, &index, &name);
      changeTrack(atEnd, name, playMode == kModeLoopFirst);
    }

    if (track && command == 1) {
      if (taken.fadePending) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          requests_.FadeTaken(taken);
        }
        track->Fade(taken.fadeMode, taken.fadeSeconds);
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
