#pragma once
// The background-music playlist: file names and a play mode, driven by a thread of its own
// that plays one CStreamSound at a time.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/StreamRequests.h"

namespace Vantor {

class CStreamSound;

class CStreamSoundPlayer {
public:
  // Play modes.
  enum : int { kModeOnce = 0, kModeLoopFirst = 1, kModeCycle = 2, kModeRandom = 3 };

  // An empty playlist, stopped; starts the playlist thread.
  CStreamSoundPlayer();
  // Quits and waits for the playlist thread, which first deletes its track.
  ~CStreamSoundPlayer();
  CStreamSoundPlayer(const CStreamSoundPlayer&) = delete;
  CStreamSoundPlayer& operator=(const CStreamSoundPlayer&) = delete;

  // Every request only sets fields and returns; the playlist thread acts on its next pass
  // (every 20 ms). The latest request of a kind wins.
  int AddFile(std::string name);  // returns 0
  void ClearFiles();
  // Starts the playlist afresh in a mode: 0 once in order, 1 loop the first file, 2 cycle,
  // 3 random. Drops a fade request not yet taken. Tracks that cannot be played are passed
  // over; when a whole pass through the list finds none that plays, the player waits for the
  // next play request instead of opening them again.
  void Play(int mode);
  void Stop();
  // mode 1 fades the current track in, 2 fades it out, over `seconds`.
  void Fade(int mode, double seconds);
  void Quit();

private:
  void ThreadMain();
  // The file to play next under the play mode: the first of a new start, or the one after the
  // finished track. False at the end of the list (or an empty list).
  bool PickTrack(int playMode, bool first, size_t* index, std::string* name);
  size_t FileCount();

  // Guarded by mutex_.
  std::vector<std::string> files_;
  int playMode_ = 0;
  StreamRequests requests_;  // the command is 0 stop, 1 play
  std::thread thread_;
  std::mutex mutex_;
  std::atomic<bool> quit_{false};
};

}  // namespace Vantor
