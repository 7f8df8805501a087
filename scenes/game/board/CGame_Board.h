#pragma once
// The board view (task type 115): the view state of every cell (0 empty, 1 red, 2 yellow) and,
// from its first update on, one sphere controller per cell. It knows nothing of the rules:
// the game scene converts the rules' cells and chips to its cells and states.
#include <vector>

#include "engine/task/ITask.h"

class CGame_SphereController;

// A cell's view state: 0 empty, 1 red, 2 yellow; other values are kept and count as neither.
using CGame_ViewState = int;

class CGame_BoardCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  int width = 8;
  int height = 8;
};

class CGame_Board : public Vantor::Task::ITask {
public:
  static constexpr int kTypeId = 115;

  explicit CGame_Board(const CGame_BoardCreateInfo& info);
  void Finalize(void*) override {}
  // The first call builds the controllers into the context's task list, row by row; later
  // calls do nothing.
  void Update(void* ctx) override;
  void Draw(void*) override {}
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // Stores the state; once the controllers exist, a change sends the matching action (put,
  // flip or empty). A cell outside the board is ignored with a log line.
  void SetCellState(int x, int y, CGame_ViewState state);
  // 0 for a cell outside the board (with a log line).
  CGame_ViewState GetCellState(int x, int y) const;
  // Null before the first update and for a cell outside the board (with a log line).
  CGame_SphereController* GetController(int x, int y) const;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool IsBuildPending() const { return buildPending_; }

private:
  bool Inside(int x, int y, const char* operation) const;
  int Index(int x, int y) const { return y * width_ + x; }

  int width_;
  int height_;
  bool buildPending_ = true;
  std::vector<CGame_ViewState> states_;               // [y][x]
  std::vector<CGame_SphereController*> controllers_;  // [y][x], borrowed from the task list
};
