#pragma once
// The computer player of one colour as the game scene sees it: starts a search on a worker
// thread of its own over copies of the position, lets the scene poll for the move without
// blocking, cancel the search and read the evaluations recorded so far.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ai/CGame_AIContext.h"
#include "rules/CGame_ChipBoard.h"
#include "rules/CGame_History.h"

class CGame_AIThinker {
public:
  // Starts a thread running body; may throw std::system_error like std::thread does.
  using ThreadLauncher = std::function<std::thread(std::function<void()> body)>;

  CGame_AIThinker();
  // Cancels a running search and waits for its thread.
  ~CGame_AIThinker();
  CGame_AIThinker(const CGame_AIThinker&) = delete;
  CGame_AIThinker& operator=(const CGame_AIThinker&) = delete;

  // False while busy or when the worker thread cannot be started (the thinker then stays idle);
  // otherwise starts a search and returns true.
  bool Start(const std::string& scriptName, CGame_Chip turnChip, int turnCount, const CGame_ChipBoard& board,
             const CGame_History& history);
  // False while busy; else the move of the last search (0, 0 before any).
  bool TryGetResult(CGame_Pos& out);
  // While busy, asks the running script to stop (it sees it through AI.IsBroken).
  void Cancel();
  // Asks the last search to stop without waiting for it, busy or not. A game with two thinkers
  // calls this on both before destroying either, so that both searches wind down at once.
  void RequestStop();
  // A copy of the evaluations of the last search (empty without one).
  void GetEvaluates(std::vector<CGame_Evaluate>& out);
  // Waits for the worker thread of the last search, if any.
  void Join();

  bool IsBusy();

  // Replaces how worker threads are started (tests).
  void SetThreadLauncher(ThreadLauncher launcher);

private:
  void Work();

  bool busy_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::string scriptName_;
  CGame_Chip turnChip_ = 0;
  int turnCount_ = 0;
  std::unique_ptr<CGame_ChipBoard> board_;
  std::unique_ptr<CGame_History> history_;
  std::unique_ptr<CGame_AIContext> context_;
  CGame_Pos result_;
  ThreadLauncher launcher_;
  // Joins are serialised apart from the field lock, so the worker can still take that lock.
  std::mutex joinMutex_;
};
