/*
 * Keeps two parallel vectors with one entry per turn; BeginTurn, PopTurn and Clear change both, so
 * their sizes stay equal.
 */
#include "rules/CGame_History.h"

void CGame_History::BeginTurn(CGame_Chip chip) {
  chips_.push_back(chip);
  cells_.emplace_back();
}

void CGame_History::AddPos(CGame_Pos pos) {
  if (cells_.empty()) return;
  cells_.back().push_back(pos);
}

void CGame_History::PopTurn() {
  if (chips_.empty()) return;
  chips_.pop_back();
  cells_.pop_back();
}

void CGame_History::Clear() {
  chips_.clear();
  cells_.clear();
}
