/*
 * Runs one search at a time on a worker thread and lets other threads poll, cancel and read it
 * meanwhile. Start stores copies of the position and launches Work, which searches without the
 * lock and then stores the move and clears busy_. mutex_ guards the fields; joinMutex_ is taken
 * before it wherever both are needed.
 */
#include "ai/CGame_AIThinker.h"

#include <system_error>

#include "framework/base/Log.h"

CGame_AIThinker::CGame_AIThinker()
    : launcher_([](std::function<void()> body) { return std::thread(std::move(body)); }) {}

CGame_AIThinker::~CGame_AIThinker() {
  // Asking first keeps the join from waiting for a full search.
  RequestStop();
  Join();
}

void CGame_AIThinker::SetThreadLauncher(ThreadLauncher launcher) {
  std::lock_guard<std::mutex> lock(mutex_);
  launcher_ = std::move(launcher);
}

void CGame_AIThinker::Join() {
  std::lock_guard<std::mutex> joinLock(joinMutex_);
  std::thread t;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Moving the thread out leaves nothing for a second caller, who waits on joinMutex_ and then
    // returns.
    t = std::move(thread_);
  }
  if (t.joinable()) t.join();
}

bool CGame_AIThinker::Start(const std::string& scriptName, CGame_Chip turnChip, int turnCount,
                            const CGame_ChipBoard& board, const CGame_History& history) {
  std::lock_guard<std::mutex> joinLock(joinMutex_);
  std::unique_lock<std::mutex> lock(mutex_);
  if (busy_) return false;
  // The previous worker has stored its move and only leaves; wait for it outside the lock.
  if (thread_.joinable()) {
    std::thread old = std::move(thread_);
    // joinMutex_ stays held, so no other Start or Join gets in while the fields are unlocked.
    lock.unlock();
    old.join();
    lock.lock();
  }
  context_.reset();
  board_ = std::make_unique<CGame_ChipBoard>(board);
  history_ = std::make_unique<CGame_History>(history);
  context_ = std::make_unique<CGame_AIContext>();
  scriptName_ = scriptName;
  turnChip_ = turnChip;
  turnCount_ = turnCount;
  busy_ = true;
  try {
    // The launcher must not run the body on this thread: Work takes mutex_, which is held here.
    thread_ = launcher_([this] { Work(); });
  } catch (const std::system_error& e) {
    busy_ = false;
    LogF(1, "failed:StartThinker(%s)\n", e.what());
    return false;
  }
  return true;
}

void CGame_AIThinker::Work() {
  std::string scriptName;
  CGame_ChipBoard board;
  CGame_History history;
  CGame_Chip turnChip = 0;
  int turnCount = 0;
  CGame_AIContext* context = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    scriptName = scriptName_;
    board = *board_;
    history = *history_;
    turnChip = turnChip_;
    turnCount = turnCount_;
    context = context_.get();
  }
  // The context lives until the next Start, which cannot happen while busy.
  CGame_Pos move{0, 0};
  try {
    context->Setup(turnChip, turnCount, board, history);
    move = context->Run(scriptName);
  } catch (const std::exception& e) {
    // Out of memory or the like: the search ends without a move rather than ending the program.
    LogF(1, "failed:AISearch(%s)\n", e.what());
  }
  // Move and flag change under one lock, so a poll that sees the thinker idle gets this move.
  std::lock_guard<std::mutex> lock(mutex_);
  result_ = move;
  busy_ = false;
}

bool CGame_AIThinker::TryGetResult(CGame_Pos& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (busy_) return false;
  out = result_;
  return true;
}

// Returns at once; the thinker stays busy until Run ends, and a move is still stored.
void CGame_AIThinker::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (busy_ && context_) context_->SetBroken();
}

void CGame_AIThinker::RequestStop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (context_) context_->SetBroken();
}

void CGame_AIThinker::GetEvaluates(std::vector<CGame_Evaluate>& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (context_) {
    context_->GetEvaluates(out);
  } else {
    out.clear();
  }
}

bool CGame_AIThinker::IsBusy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_;
}
