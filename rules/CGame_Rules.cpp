/*
 * Plays a game by keeping the board, the legal moves computed from it and the record of accepted
 * moves in step. Reset must come before the first move, because a new object has no legal moves.
 * After that PutAndFlip and NextTurn alternate: the first changes the board by the stored
 * direction masks, the second recomputes those masks for the side that moves next.
 */
#include "rules/CGame_Rules.h"

CGame_Rules::CGame_Rules()
    : board_(std::make_unique<CGame_ChipBoard>()),
      putables_(std::make_unique<CGame_Putables>()),
      history_(std::make_unique<CGame_History>()) {
  board_->Init();
}

CGame_Rules::~CGame_Rules() = default;

CGame_Rules::CGame_Rules(const CGame_Rules& other)
    : board_(std::make_unique<CGame_ChipBoard>(*other.board_)),
      putables_(std::make_unique<CGame_Putables>(*other.putables_)),
      history_(std::make_unique<CGame_History>(*other.history_)),
      lastChanged_(other.lastChanged_),
      turnChip_(other.turnChip_),
      turnCount_(other.turnCount_),
      gameOver_(other.gameOver_),
      winner_(other.winner_) {}

CGame_Rules& CGame_Rules::operator=(const CGame_Rules& other) {
  // The helpers are assigned in place, so references already taken from this object's GetBoard,
  // GetHistory and GetPutables stay valid.
  if (this != &other) {
    *board_ = *other.board_;
    *putables_ = *other.putables_;
    *history_ = *other.history_;
    lastChanged_ = other.lastChanged_;
    turnChip_ = other.turnChip_;
    turnCount_ = other.turnCount_;
    gameOver_ = other.gameOver_;
    winner_ = other.winner_;
  }
  return *this;
}

void CGame_Rules::Reset(CGame_Chip firstChip) {
  gameOver_ = 0;
  winner_ = 0;
  turnCount_ = 0;
  turnChip_ = firstChip;
  board_->Init();
  history_->Clear();
  lastChanged_.clear();
  board_->Set(4, 4, kChipYellow);
  board_->Set(5, 5, kChipYellow);
  board_->Set(4, 5, kChipRed);
  board_->Set(5, 4, kChipRed);
  putables_->Build(*board_, turnChip_);
}

CGame_Chip CGame_Rules::GetChip(int x, int y) const {
  if (static_cast<unsigned>(x) > 9 || static_cast<unsigned>(y) > 9) return 0;
  return board_->Get(x, y);
}

int CGame_Rules::PutAndFlip(int x, int y) {
  if (static_cast<unsigned>(x) > 9 || static_cast<unsigned>(y) > 9) return 0;
  const uint16_t mask = putables_->GetFlags(x, y);
  if (mask == 0) return 0;
  const CGame_Chip other = CGame_OppositeChip(turnChip_);
  board_->Set(x, y, turnChip_);
  lastChanged_.assign(1, CGame_Pos{x, y});
  int turned = 0;
  for (int d = 0; d < 8; ++d) {
    if ((mask & (1u << d)) == 0) continue;
    int cx = x + CGame_Directions[d].dx;
    int cy = y + CGame_Directions[d].dy;
    // The mask bit means a chip of the mover ends the run, so the walk needs no bounds check. From
    // the start position, red at (4, 3) has mask 16: (4, 4) turns, (4, 5) stops the walk and 1 is
    // returned.
    while (board_->Get(cx, cy) == other) {
      board_->Set(cx, cy, turnChip_);
      lastChanged_.push_back({cx, cy});
      ++turned;
      cx += CGame_Directions[d].dx;
      cy += CGame_Directions[d].dy;
    }
  }
  history_->BeginTurn(turnChip_);
  for (const CGame_Pos& p : lastChanged_) history_->AddPos(p);
  return turned;
}

bool CGame_Rules::NextTurn() {
  if (turnCount_ < 64) {
    ++turnCount_;
    turnChip_ = CGame_OppositeChip(turnChip_);
    if (putables_->Build(*board_, turnChip_) > 0) return true;
    // A pass gives the turn back to the mover without a second step of turnCount_.
    turnChip_ = CGame_OppositeChip(turnChip_);
    if (putables_->Build(*board_, turnChip_) > 0) return true;
  }
  gameOver_ = 1;
  const int red = board_->CountChips(kChipRed);
  const int yellow = board_->CountChips(kChipYellow);
  // Equal counts leave 0, a draw.
  winner_ = red > yellow ? kChipRed : (yellow > red ? kChipYellow : 0);
  return false;
}
