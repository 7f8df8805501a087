#pragma once
// Helpers of the computer-player tests: a working folder with scripts written by the test, and
// positions set up through the rules model.
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "ai/CGame_AIContext.h"
#include "rules/CGame_Rules.h"
#include "support/TempDir.h"

namespace aitest {

// A temporary working directory for scripts the test writes (paths relative to it).
class ScriptFolder {
public:
  ScriptFolder() : chdir_(dir_.Path()) {}
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir_.Path() / name).parent_path());
    std::ofstream(dir_.Path() / name) << text;
  }

private:
  testsupport::TempDir dir_;
  testsupport::ScopedChdir chdir_;
};

// A context set up on the rules model's position.
inline void SetupFrom(CGame_AIContext& c, const CGame_Rules& r) {
  c.Setup(r.GetTurnChip(), r.GetTurnCount(), r.GetBoard(), r.GetHistory());
}

// Plays the moves (legal ones) on r, handing the turn on after each.
inline void Play(CGame_Rules& r, std::initializer_list<CGame_Pos> moves) {
  for (const CGame_Pos& m : moves) {
    if (r.PutAndFlip(m.x, m.y) == 0) throw std::runtime_error("illegal move in test line");
    r.NextTurn();
  }
}

}  // namespace aitest
