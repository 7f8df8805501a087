#pragma once
// The requests a streaming thread takes at its next pass: a command (0 stops; what the others
// mean is the owner's) and a fade. The owner guards them with its own mutex. Its thread works
// on a copy; when it marks a request of the copy taken, the serial tells whether a newer one of
// that kind came in meanwhile, which then stays pending.
#include <cstdint>

namespace Vantor {

struct StreamRequests {
  int command = 0;
  bool commandPending = false;
  std::uint32_t commandSerial = 0;
  int fadeMode = 0;  // 0 none, 1 in, 2 out
  bool fadePending = false;
  double fadeSeconds = 0.0;
  std::uint32_t fadeSerial = 0;

  void Command(int c) {
    command = c;
    commandPending = true;
    ++commandSerial;
  }
  void Fade(int mode, double seconds) {
    fadeMode = mode;
    fadeSeconds = seconds;
    fadePending = true;
    ++fadeSerial;
  }
  // No fade any more, and none pending.
  void DropFade() {
    fadeMode = 0;
    fadePending = false;
    ++fadeSerial;
  }
  void CommandTaken(const StreamRequests& copy) {
    if (commandSerial == copy.commandSerial) commandPending = false;
  }
  void FadeTaken(const StreamRequests& copy) {
    if (fadeSerial == copy.fadeSerial) fadePending = false;
  }
};

}  // namespace Vantor
