/*
 * Keeps a grid of cell states and turns changes to it into action numbers for the sphere
 * controller of each cell. States set before the first Update are only stored, and the build then
 * gives each controller a starting action from them. After that SetCellState picks the action from
 * the old and new state. Both grids are flat vectors sharing one row-by-row index.
 */
#include "scenes/game/board/CGame_Board.h"

#include <algorithm>

#include "engine/task/CTaskManager.h"
#include "framework/base/CUpdateContext.h"
#include "framework/base/Log.h"
#include "scenes/game/board/BoardLayout.h"
#include "scenes/game/board/CGame_SphereController.h"

// A negative size counts as 0, which gives empty grids instead of a huge allocation. controllers_
// takes its size from states_, so states_ must stay declared first.
CGame_Board::CGame_Board(const CGame_BoardCreateInfo& info)
    : ITask(info),
      width_(info.width),
      height_(info.height),
      states_(static_cast<size_t>(std::max(0, info.width)) * static_cast<size_t>(std::max(0, info.height)), 0),
      controllers_(states_.size(), nullptr) {}

void CGame_Board::Update(void* ctxPtr) {
  if (!buildPending_) return;
  auto* ctx = static_cast<CUpdateContext*>(ctxPtr);
  // An unusable size or context ends the build for good; the controllers then stay null, which
  // SetCellState tolerates.
  if (height_ < 1 || width_ < 1 || ctx == nullptr || ctx->taskManager == nullptr) {
    buildPending_ = false;
    return;
  }
  const float scale = static_cast<float>(kSphereSize / 2);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      CGame_SphereControllerCreateInfo info;
      // Cell centres lie symmetrically about the board centre: with width 8, column 0 is 3.5
      // pitches to the left and column 7 is 3.5 to the right. Row 0 is the top one, since y is
      // subtracted.
      info.position = {
          static_cast<float>(kBoardCenterX - width_ * kBoardPitchX / 2 + kBoardPitchX / 2 + x * kBoardPitchX),
          static_cast<float>(kBoardCenterY + height_ * kBoardPitchY / 2 - kBoardPitchY / 2 - y * kBoardPitchY),
          0.0f};
      info.scale = {scale, scale, scale};
      auto* controller = new CGame_SphereController(info);
      ctx->taskManager->AddTask(controller);
      controllers_[Index(x, y)] = controller;
      const CGame_ViewState state = states_[Index(x, y)];
      controller->SetAction(state == 1 ? 2 : state == 2 ? 3 : 1);
    }
  }
  buildPending_ = false;
}

bool CGame_Board::Inside(int x, int y, const char* operation) const {
  if (x >= 0 && x < width_ && y >= 0 && y < height_) return true;
  LogF(1, "failed:%s(%d,%d): outside the %dx%d board\n", operation, x, y, width_, height_);
  return false;
}

void CGame_Board::SetCellState(int x, int y, CGame_ViewState state) {
  if (!Inside(x, y, "SetCellState")) return;
  const CGame_ViewState old = states_[Index(x, y)];
  states_[Index(x, y)] = state;
  if (buildPending_ || state == old) return;
  CGame_SphereController* controller = controllers_[Index(x, y)];
  if (controller == nullptr) return;
  // Any new state other than 1 or 2 sends 7. Otherwise the old state decides between put and flip:
  // 0 to 2 sends 12, 1 to 2 sends 14.
  int action = 7;
  if (state == 1) action = old == 0 ? 11 : 13;
  else if (state == 2) action = old == 0 ? 12 : 14;
  controller->SetAction(action);
}

CGame_ViewState CGame_Board::GetCellState(int x, int y) const {
  if (!Inside(x, y, "GetCellState")) return 0;
  return states_[Index(x, y)];
}

CGame_SphereController* CGame_Board::GetController(int x, int y) const {
  if (!Inside(x, y, "GetController")) return nullptr;
  return controllers_[Index(x, y)];
}
