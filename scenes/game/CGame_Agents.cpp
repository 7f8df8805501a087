/*
 * Plays out a change of turn, a move or a result over the ticks that follow it, while the rules
 * already stand at the new position. The three tasks share no fields; they meet through the board
 * view, the player plates and the game scene's input switch. Their Update methods compare a frame
 * counter with fixed numbers, act on the matching ticks and call Kill after the last step. Cells
 * arrive in 1..8 and become the board's 0..7 in SendAction or at the SetCellState call. The
 * next-turn task closes game input on its first tick and reopens it when done, which holds back
 * the next move.
 */
#include "scenes/game/CGame_Agents.h"

#include <cstdlib>

#include "engine/sound/CSoundClip.h"
#include "engine/sound/CSoundManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CGameContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/scene/CSceneManager.h"
#include "framework/script/ISceneScriptExecuter.h"
#include "scenes/game/CScene_Game.h"
#include "scenes/game/GameEffects.h"
#include "scenes/game/GameObjects.h"
#include "scenes/game/board/CGame_Board.h"
#include "scenes/game/board/CGame_SphereController.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"

namespace {

// ITask hands the context over as void*, so the caller must pass exactly a CUpdateContext pointer;
// the cast checks nothing.
CUpdateContext* AsContext(void* ctx) { return static_cast<CUpdateContext*>(ctx); }

// Gives null without a context or manager, and also when another kind of scene is current;
// SetGameInput then does nothing.
CScene_Game* CurrentGame(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->sceneManager == nullptr) return nullptr;
  return dynamic_cast<CScene_Game*>(ctx->sceneManager->GetCurrentScene());
}

void SetGameInput(const CUpdateContext* ctx, bool on) {
  if (CScene_Game* game = CurrentGame(ctx)) game->EnableGameInput(on);
}

// Takes a rules cell and looks up the 0-based controller: cell (3,4) is controller (2,3). A
// missing board or controller drops the action.
void SendAction(CGame_Board* board, const CGame_Pos& cell, int action) {
  if (board == nullptr) return;
  if (CGame_SphereController* c = board->GetController(cell.x - 1, cell.y - 1)) c->SetAction(action);
}

void SetPlate(CGame_PlayerInfo_Plate* plate, int mode) {
  if (plate != nullptr) plate->SetMode(mode);
}

// Board cells, rows outer, columns inner.
template <class F>
void ForEachCell(CGame_Board* board, F f) {
  // f gets x and y in 0..7, so callers add 1 before passing a cell on to SendAction.
  if (board == nullptr) return;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) f(x, y, board->GetCellState(x, y));
}

}  // namespace

void PlayGameSound(const CUpdateContext* ctx, const char* name) {
  if (ctx == nullptr || ctx->soundManager == nullptr) return;
  if (Vantor::CSoundClip* clip = ctx->soundManager->GetSound(name)) {
    clip->Stop();
    clip->Play(false);
  }
}

// ---- next turn ----------------------------------------------------------------------------

CGame_Agent_NextTurn::CGame_Agent_NextTurn(const CGame_Agent_NextTurnCreateInfo& info)
    : ITask(info),
      mode_(info.mode),
      turnChip_(info.turnChip),
      redPlate_(info.redPlate),
      yellowPlate_(info.yellowPlate),
      board_(info.board),
      cells_(info.cells) {}

// A chip that is neither red nor yellow leaves both plates as they are.
void CGame_Agent_NextTurn::TurnPlates(int turnChip, CGame_PlayerInfo_Plate* redPlate,
                                      CGame_PlayerInfo_Plate* yellowPlate) {
  if (turnChip == kChipRed) {
    SetPlate(redPlate, 0);
    SetPlate(yellowPlate, 1);
  } else if (turnChip == kChipYellow) {
    SetPlate(redPlate, 1);
    SetPlate(yellowPlate, 0);
  }
}

void CGame_Agent_NextTurn::MarkCells() {
  for (const CGame_Pos& c : cells_) SendAction(board_, c, 10);
}

// The counter rises before the tests, so the first call sees frame 1; the other two tasks test
// first and start at 0.
void CGame_Agent_NextTurn::Update(void* p) {
  CUpdateContext* ctx = AsContext(p);
  ++frame_;
  if (frame_ == 1) SetGameInput(ctx, false);
  switch (mode_) {
    case kNextTurn_Turn:
      if (frame_ == 30) {
        TurnPlates(turnChip_, redPlate_, yellowPlate_);
        SetGameInput(ctx, true);
        MarkCells();
        Kill();
      }
      break;
    case kNextTurn_Pass: {
      // turnChip_ is the colour that moves again, so the passer is its opposite. If red moves
      // again, yellow's plate comes forward at 30, yellow's pass shows at 49, and red's plate
      // returns at 50 with the marks for red's moves.
      const int passer = CGame_OppositeChip(turnChip_);
      if (frame_ == 30) TurnPlates(passer, redPlate_, yellowPlate_);
      if (frame_ == 49) {
        GameScene::PlayPassEffect(ctx, passer);
        PlayGameSound(ctx, "cursor8");
      }
      if (frame_ == 50) {
        TurnPlates(turnChip_, redPlate_, yellowPlate_);
        MarkCells();
        SetGameInput(ctx, true);
        Kill();
      }
      break;
    }
    case kNextTurn_Start:
      if (frame_ == 80) {
        ForEachCell(board_, [&](int x, int y, int state) {
          // States are the view's: 0 empty, 1 red, 2 yellow. Any other state maps to 0 and is
          // skipped.
          const int action = state == 0 ? 4 : state == 1 ? 5 : state == 2 ? 6 : 0;
          if (action != 0) SendAction(board_, CGame_Pos{x + 1, y + 1}, action);
        });
      }
      if (frame_ == 110) {
        // At the start the plate that is not to move gets mode 3, where TurnPlates would give it
        // 1.
        SetPlate(redPlate_, turnChip_ == kChipRed ? 0 : 3);
        SetPlate(yellowPlate_, turnChip_ == kChipRed ? 3 : 0);
        MarkCells();
        SetGameInput(ctx, true);
        Kill();
      }
      break;
    case kNextTurn_End:
      // Frame 1 is also the last one here, so this undoes the switch-off made above in the same
      // call. Moves stay blocked by the scene's gameOver_.
      SetGameInput(ctx, true);
      Kill();
      break;
    default:
      Kill();
      break;
  }
}

// ---- put and flip -------------------------------------------------------------------------

CGame_Agent_PutAndFlip::CGame_Agent_PutAndFlip(const CGame_Agent_PutAndFlipCreateInfo& info)
    : ITask(info), colour_(info.colour), put_(info.put), changed_(info.changed), unmark_(info.unmark) {}

// Ring d turns at frame d + 10. No ring on an 8x8 board lies farther out than 7, so the chips are
// done by frame 17, before the next-turn task marks new moves at 30.
void CGame_Agent_PutAndFlip::Update(void* p) {
  CUpdateContext* ctx = AsContext(p);
  CGame_Board* board = nullptr;
  // The board is looked up on each update, not stored. Without one the list still empties and the
  // task still ends.
  if (ctx != nullptr && ctx->taskManager != nullptr)
    board = dynamic_cast<CGame_Board*>(ctx->taskManager->FindTask(CGame_Board::kTypeId));
  if (frame_ == 0) {
    PlayGameSound(ctx, "decide15");
    for (const CGame_Pos& c : unmark_) SendAction(board, c, 7);
  }
  if (frame_ >= 10) {
    // A cell's ring is its distance from the put cell along its line: columns apart, or rows
    // apart on the put cell's own column.
    for (auto it = changed_.begin(); it != changed_.end();) {
      // With the put cell at (3,4), a chip at (5,6) gives 2 and turns at frame 12; one at (3,7)
      // shares the column, so its rows give 3 and it turns at 13.
      const int d = put_.x != it->x ? std::abs(put_.x - it->x) : std::abs(put_.y - it->y);
      if (d != frame_ - 10) {
        ++it;
        continue;
      }
      // One sound serves the whole move, played with the first ring that turns.
      if (soundPending_) {
        PlayGameSound(ctx, "decide2");
        soundPending_ = false;
      }
      if (board != nullptr) board->SetCellState(it->x - 1, it->y - 1, colour_);
      it = changed_.erase(it);
    }
  }
  ++frame_;
  // An empty list ends the task on its first update, after the sound and the unmarking.
  if (changed_.empty()) Kill();
}

// ---- game end -----------------------------------------------------------------------------

CGame_Agent_GameEnd::CGame_Agent_GameEnd(const CGame_Agent_GameEndCreateInfo& info)
    : ITask(info),
      winnerCode_(info.winnerCode),
      loserCode_(info.loserCode),
      winner_(info.winner),
      board_(info.board),
      scriptExecuter_(info.scriptExecuter) {}

// winner_ uses the rules' chip numbers (2 red, 1 yellow) but cell states use the view's (1 red, 2
// yellow), so the two must not be compared directly.
void CGame_Agent_GameEnd::ShowResult(CUpdateContext* ctx) {
  if (winnerCode_ != kPlayer_Computer) {
    ForEachCell(board_, [&](int x, int y, int state) {
      if (state == 1 && winner_ == kChipRed) SendAction(board_, CGame_Pos{x + 1, y + 1}, 17);
      if (state == 2 && winner_ == kChipYellow) SendAction(board_, CGame_Pos{x + 1, y + 1}, 18);
    });
  }
  // The draw is tested before the codes because the scene passes code 0 for it, which equals
  // kPlayer_You and would show as a win.
  if (winner_ == 0) {
    PlayGameSound(ctx, "decide4");
    GameScene::PlayDrawEffect(ctx);
  } else if (winnerCode_ == kPlayer_Computer) {
    PlayGameSound(ctx, "decide6");
    // A computer that beat a person says "you lose"; a computer that beat another computer
    // shows its own win.
    if (loserCode_ == kPlayer_Computer)
      GameScene::PlayWinEffect(ctx, winnerCode_, winner_);
    else
      GameScene::PlayLoseEffect(ctx);
  } else {
    PlayGameSound(ctx, "decide4");
    PlayGameSound(ctx, "others_09_hakushu");
    GameScene::PlayWinEffect(ctx, winnerCode_, winner_);
  }
}

void CGame_Agent_GameEnd::PutUpBars(CUpdateContext* ctx) {
  GameScene::CreateOneMoreBar(ctx);
  const CGameContext* env = ctx != nullptr ? ctx->gameContext : nullptr;
  bool levelBar = false;
  if (env != nullptr && winnerCode_ == kPlayer_You) {
    // The beaten colour's level counts: a win as yellow over red at level 4 brings the next-level
    // bar, at level 5 it does not. A draw arrives with kPlayer_You as winner code but matches
    // neither colour.
    if ((winner_ == kChipRed && env->aiLevelYellow < 5) || (winner_ == kChipYellow && env->aiLevelRed < 5)) {
      GameScene::CreateNextLevelBar(ctx);
      levelBar = true;
    }
  } else if (env != nullptr && loserCode_ == kPlayer_You) {
    // After a loss the winner's level counts; at level 1 there is no lower one to offer.
    if ((winner_ == kChipRed && env->aiLevelRed > 1) || (winner_ == kChipYellow && env->aiLevelYellow > 1)) {
      GameScene::CreatePrevLevelBar(ctx);
      levelBar = true;
    }
  }
  if (scriptExecuter_ != nullptr) {
    scriptExecuter_->ExecScript(levelBar ? "scripts\\game\\s_init_destpos_game_end_2.lua"
                                         : "scripts\\game\\s_init_destpos_game_end_1.lua",
                                ctx);
  }
}

// Counting from 0 puts the result on the 41st update and the bars on the 86th, so the borrowed
// board and script executer must live at least that long.
void CGame_Agent_GameEnd::Update(void* p) {
  CUpdateContext* ctx = AsContext(p);
  if (frame_ == 40) ShowResult(ctx);
  if (frame_ == 85) PutUpBars(ctx);
  if (frame_ >= 95) Kill();
  ++frame_;
}
