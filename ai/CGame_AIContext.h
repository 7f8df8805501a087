#pragma once
// The state of one computer-player search: its own copy of the position, evaluation tables and
// opening book, a cancel flag, and the evaluations the running script has recorded (the game's
// hint overlay reads them). One context serves one search, on the thinker's worker thread; the
// main thread only sets the cancel flag and reads the evaluations.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ai/CGame_Evaluation.h"
#include "ai/CGame_TheoryTree.h"
#include "rules/CGame_ChipBoard.h"
#include "rules/CGame_History.h"
#include "rules/CGame_Putables.h"

struct CGame_Evaluate {
  CGame_Pos pos;
  int value = 0;

  friend bool operator==(const CGame_Evaluate& a, const CGame_Evaluate& b) {
    return a.pos == b.pos && a.value == b.value;
  }
};

class CGame_AIContext {
public:
  CGame_AIContext();
  ~CGame_AIContext();
  CGame_AIContext(const CGame_AIContext&) = delete;
  CGame_AIContext& operator=(const CGame_AIContext&) = delete;

  // Stores chip and count, copies board and history, builds the putables and the open-level table.
  void Setup(CGame_Chip turnChip, int turnCount, const CGame_ChipBoard& board, const CGame_History& history);
  // Runs the script's `move` on this position and returns its choice. A script that cannot be
  // run or answers a cell that is not a legal move is logged, and the first legal move is
  // answered instead ((0, 0) only when there is no legal move). The script runs in a sandbox
  // (platform/lua/LuaSandbox.h): once SetBroken is called, a script that has not returned within
  // a short grace is ended, whether it polls IsBroken or not.
  CGame_Pos Run(const std::string& scriptName);

  // The seed of the search's own math.random (drawn from the system when not set).
  void SetRandomSeed(uint64_t seed) { randomSeed_ = seed; }

  void SetBroken();
  bool IsBroken() const { return broken_.load(std::memory_order_acquire); }
  void GetEvaluates(std::vector<CGame_Evaluate>& out) const;
  void ClearEvaluates();
  void MarkEvaluate(const CGame_Evaluate& e);

  void SetScoreTable(const std::array<int, 100>& values);
  const CGame_ScoreTable* GetScoreTable() const { return scoreTable_.get(); }
  void ClearPath() { paths_.clear(); }
  // Appends the put cells of the last n turns (all when n is 0 or beyond the turn count, none
  // when n is negative).
  void MarkPath(long long n);
  const std::vector<std::vector<CGame_Pos>>& GetPaths() const { return paths_; }
  int GetTheoryCandidates(std::vector<CGame_Pos>& out) const;
  void AddTheory(const std::vector<CGame_Pos>& line) { theory_.Add(line); }

  // Plays the turn chip on the context's board and hands the turn on; returns the changed cells
  // (put cell included), 0 when (x, y) is not a legal move.
  int PutAndFlip(int x, int y);
  // The turn goes to the other chip without a move (not recorded).
  void Pass();
  // Takes back the last turn; the history must hold one.
  void Undo();

  CGame_Chip GetTurnChip() const { return turnChip_; }
  int GetTurnCount() const { return turnCount_; }
  const CGame_ChipBoard& GetBoard() const { return board_; }
  const CGame_Putables& GetPutables() const { return putables_; }
  const CGame_History& GetHistory() const { return history_; }
  const CGame_OpenLevelTable& GetOpenLevelTable() const { return openLevel_; }

private:
  // The first legal move of the position (0, 0 without one).
  CGame_Pos FirstLegalMove() const;

  mutable std::mutex mutex_;
  std::atomic<bool> broken_{false};
  CGame_Chip turnChip_ = 0;
  int turnCount_ = 0;
  CGame_ChipBoard board_;
  CGame_Putables putables_;
  CGame_History history_;
  std::unique_ptr<CGame_ScoreTable> scoreTable_;
  CGame_OpenLevelTable openLevel_;
  CGame_TheoryTree theory_;
  std::vector<std::vector<CGame_Pos>> paths_;
  std::vector<CGame_Evaluate> evaluates_;
  uint64_t randomSeed_ = 0;
};
