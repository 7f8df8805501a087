#pragma once
// The game object: the board, the legal moves of the side to move, the record of the turns,
// passes and the end of the game. Used by one thread; copies cross to worker threads.
#include <cstdint>
#include <memory>
#include <vector>

#include "rules/CGame_ChipBoard.h"
#include "rules/CGame_History.h"
#include "rules/CGame_Putables.h"
#include "rules/CGame_Types.h"

class CGame_Rules {
public:
  CGame_Rules();
  ~CGame_Rules();
  // Deep copies (the search tools and tests explore positions on copies).
  CGame_Rules(const CGame_Rules& other);
  CGame_Rules& operator=(const CGame_Rules& other);

  // The start position with first chip to move.
  void Reset(CGame_Chip firstChip);
  // Plays the turn chip at (x, y) when legal; returns the opponent chips turned (0: not legal,
  // nothing changed). The turn stays with the mover until NextTurn.
  int PutAndFlip(int x, int y);
  // Hands the turn on, passing when the other side cannot move; false once the game has ended.
  bool NextTurn();

  CGame_Chip GetTurnChip() const { return turnChip_; }
  int GetTurnCount() const { return turnCount_; }
  CGame_Chip GetWinner() const { return winner_; }
  bool IsGameOver() const { return gameOver_ != 0; }
  // 0 when x or y, taken as unsigned, is greater than 9.
  CGame_Chip GetChip(int x, int y) const;
  int GetPutablesCount() const { return putables_->GetCount(); }
  CGame_Pos GetPutable(int i) const { return putables_->Get(i); }
  int CountChips(CGame_Chip chip) const { return board_->CountChips(chip); }
  int GetFlippedCount() const { return static_cast<int>(lastChanged_.size()); }
  CGame_Pos GetFlipped(int i) const { return lastChanged_[i]; }

  const CGame_ChipBoard& GetBoard() const { return *board_; }
  const CGame_History& GetHistory() const { return *history_; }
  const CGame_Putables& GetPutables() const { return *putables_; }

private:
  std::unique_ptr<CGame_ChipBoard> board_;
  std::unique_ptr<CGame_Putables> putables_;
  std::unique_ptr<CGame_History> history_;
  std::vector<CGame_Pos> lastChanged_;
  CGame_Chip turnChip_ = 0;
  int turnCount_ = 0;
  uint8_t gameOver_ = 0;
  CGame_Chip winner_ = 0;
};
