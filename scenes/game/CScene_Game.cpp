/*
 * Runs one board game of placing and flipping chips, from set-up to the result, for people,
 * computer players or a person with hints. rules_ holds the true position; board_ and the panels
 * are a view that catches up through timed agents. An update runs the tasks, then asks ChooseMove
 * for a move, lets PlayMove apply it to the rules and queue the agents, and last serves the bars.
 * The agents close and reopen game input, which keeps turns apart. Computer searches belong to one
 * thinker per colour and span many ticks. OnInit must come before the first update, since its
 * objects are used there unchecked.
 */
#include "scenes/game/CScene_Game.h"

#include <cstdio>

#include "ai/CGame_AIThinker.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/input/CInputDevice.h"
#include "engine/task/CTaskManager.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CGameContext.h"
#include "framework/base/Log.h"
#include "framework/input/CCursorDestPoints.h"
#include "framework/input/CMyGameInput.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Math.h"
#include "rules/CGame_Rules.h"
#include "scenes/game/CGame_Agents.h"
#include "framework/clouds/CCloudScene.h"
#include "scenes/game/GameEffects.h"
#include "scenes/game/GameObjects.h"
#include "scenes/game/GamePasses.h"
#include "scenes/game/GameResources.h"
#include "scenes/game/CGame_ScriptExecuter.h"
#include "scenes/game/bar/CGame_Bar.h"
#include "scenes/game/board/CGame_Board.h"
#include "scenes/game/board/CGame_SphereController.h"
#include "scenes/game/panel/CGame_PlayerInfo.h"

namespace {

constexpr const char* kFirstScript = "scripts\\game\\s_first.lua";
constexpr const char* kDemoInitScript = "scripts\\game\\s_demo_init.lua";
constexpr const char* kDemoEndScript = "scripts\\game\\s_demo_end.lua";
constexpr const char* kDestPosNormalScript = "scripts\\game\\s_init_destpos_normal.lua";

// The view's state of a rules chip: red 1, yellow 2, empty 0.
int ViewState(CGame_Chip chip) {
  // The rules number red 2 and yellow 1, the reverse of the view, so a chip value cannot be passed
  // through as it is.
  if (chip == kChipRed) return 1;
  if (chip == kChipYellow) return 2;
  return 0;
}

}  // namespace

CScene_Game::CScene_Game() = default;

CScene_Game::~CScene_Game() {
  // A scene deleted without End still stops both searches before waiting for either.
  if (redThinker_) redThinker_->RequestStop();
  if (yellowThinker_) yellowThinker_->RequestStop();
}

// Copies the caller's context and swaps in this scene's own task manager and cursor points. The
// copy takes whatever cursorDestPoints_ holds at that moment, so it is made anew for each use and
// not kept. ctx must not be null.
CUpdateContext CScene_Game::LocalContext(const CUpdateContext* ctx) {
  CUpdateContext local = *ctx;
  local.taskManager = GetTaskManager();
  local.cursorDestPoints = cursorDestPoints_.get();
  return local;
}

// ---- the board view and the panels ---------------------------------------------------------

void CScene_Game::SyncBoardView(const CGame_Rules& rules, CGame_Board& board) {
  // Copies the whole position in one go, rules cell (1,1) to view cell (0,0). PlayMove does not
  // use it, because its agent turns the chips ring by ring.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) board.SetCellState(x, y, ViewState(rules.GetChip(x + 1, y + 1)));
}

// Counts come from the rules, not the view, so after a move the panels show the new totals while
// chips are still turning.
void CScene_Game::UpdateChipCounts(const CGame_Rules& rules, CGame_PlayerInfo* red, CGame_PlayerInfo* yellow) {
  if (red != nullptr) red->SetCount(rules.CountChips(kChipRed));
  if (yellow != nullptr) yellow->SetCount(rules.CountChips(kChipYellow));
}

// Returns a copy of the rules' list for the colour to move. The copy stays usable after the rules
// go on to another position.
std::vector<CGame_Pos> CScene_Game::LegalMoves() const {
  std::vector<CGame_Pos> moves;
  for (int i = 0; i < rules_->GetPutablesCount(); ++i) moves.push_back(rules_->GetPutable(i));
  return moves;
}

// ---- set-up -------------------------------------------------------------------------------

void CScene_Game::OnInit(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  GameScene::LoadResources(&local);
  meshFont_ = std::make_unique<CMeshFont>(local.modelManager);
  // CreateObjects reports its objects through this struct. The scene keeps plain pointers to them;
  // the board and panels are tested for null before use.
  GameScene::GameObjects objects;
  GameScene::CreateObjects(&local, &cloudScene_, &objects);
  quitBar_ = objects.quitBar;
  redPanel_ = objects.redPanel;
  yellowPanel_ = objects.yellowPanel;
  redPlate_ = objects.redPlate;
  yellowPlate_ = objects.yellowPlate;
  board_ = objects.board;

  scriptExecuter_ = std::make_unique<CGame_ScriptExecuter>();
  scriptExecuter_->ExecScript(kFirstScript, &local);
  // The demo script runs after the first script, so it can change what that one set up.
  if (local.gameContext != nullptr && local.gameContext->isDemoMode)
    scriptExecuter_->ExecScript(kDemoInitScript, &local);

  cursorDestPoints_ = std::make_unique<CCursorDestPoints>();

  rules_ = std::make_unique<CGame_Rules>();
  rules_->Reset(kChipRed);
  if (board_ != nullptr) SyncBoardView(*rules_, *board_);
  // Matches the opening position of two chips a side; StartGame counts again from the rules.
  if (redPanel_ != nullptr) redPanel_->SetCount(2);
  if (yellowPanel_ != nullptr) yellowPanel_->SetCount(2);

  redThinking_ = yellowThinking_ = false;
  // Hints mode needs a search too, so a thinker is made for any mode but human. Without a game
  // context both colours are played by hand.
  if (local.gameContext != nullptr) {
    if (local.gameContext->aiModeRed != kAIMode_Human) redThinker_ = std::make_unique<CGame_AIThinker>();
    if (local.gameContext->aiModeYellow != kAIMode_Human) yellowThinker_ = std::make_unique<CGame_AIThinker>();
  }

  enableGameInput_ = true;
  enableSystemInput_ = true;
  gameOver_ = 0;
}

// ---- one tick -----------------------------------------------------------------------------

bool CScene_Game::PushedThisTick(const CUpdateContext& ctx) const {
  // One push can serve twice in a tick: ChooseMove tests it against the cells, then ServeBars
  // against the bars.
  if (ctx.inputDevice != nullptr && ctx.inputDevice->IsMouseButtonTriggered(0)) return true;
  if (ctx.gameInput != nullptr &&
      (ctx.gameInput->IsButtonTriggered(0, 0) || ctx.gameInput->IsButtonTriggered(1, 0)))
    return true;
  return false;
}

// Bundles one colour's state so that ChooseMove needs no branch per colour. The pointers lead to
// the scene's own members, so writing through them changes the thinker and its flag for good.
// Without a game context the colour counts as human and has no script.
CScene_Game::ColourRecord CScene_Game::SelectColour(CGame_Chip chip, const CUpdateContext& ctx) {
  const CGameContext* env = ctx.gameContext;
  if (chip == kChipRed)
    return {&redThinker_, &redThinking_, env != nullptr ? &env->aiScriptRed : nullptr,
            env != nullptr ? env->aiModeRed : kAIMode_Human};
  return {&yellowThinker_, &yellowThinking_, env != nullptr ? &env->aiScriptYellow : nullptr,
          env != nullptr ? env->aiModeYellow : kAIMode_Human};
}

// Called from the first update, not from OnInit. The agent queued here closes game input, shows
// the opening chips and opens input with the first legal moves marked.
void CScene_Game::StartGame(CUpdateContext& ctx) {
  scriptExecuter_->ExecScript(kDestPosNormalScript, &ctx);
  GameScene::PlayStartEffect(&ctx);
  UpdateChipCounts(*rules_, redPanel_, yellowPanel_);
  CGame_Agent_NextTurnCreateInfo info;
  info.mode = kNextTurn_Start;
  info.turnChip = rules_->GetTurnChip();
  info.redPlate = redPlate_;
  info.yellowPlate = yellowPlate_;
  info.board = board_;
  info.cells = LegalMoves();
  GetTaskManager()->AddTask(new CGame_Agent_NextTurn(info));
  firstTick_ = false;
}

// Returns true when a move is ready in move. One call may start a search, then take a person's
// push, then collect a computer's answer; hints mode uses the first two, so its search result is
// shown but not played.
bool CScene_Game::ChooseMove(const CUpdateContext& ctx, Vantor::CImage* backBuffer, CGame_Pos& move) {
  const CGame_Chip chip = rules_->GetTurnChip();
  ColourRecord colour = SelectColour(chip, ctx);
  const bool computer = colour.mode == kAIMode_Computer || colour.mode == kAIMode_Hints;

  // The flag allows one search per turn. If Start refuses, the flag stays false and the next tick
  // tries again.
  if (computer && !*colour.thinking) {
    // A set-up script may switch a colour to the computer after the thinkers were made.
    if (!*colour.thinker) *colour.thinker = std::make_unique<CGame_AIThinker>();
    if ((*colour.thinker)->Start(colour.script != nullptr ? *colour.script : std::string(), chip,
                                 rules_->GetTurnCount(), rules_->GetBoard(), rules_->GetHistory())) {
      *colour.thinking = true;
      // Sets a minimum delay before a computer's answer is read. The count already drops from 10
      // to 9 in this same call, so the result is first asked for on the eleventh tick, however
      // quick the search was.
      waitCount_ = 10;
    }
  }

  if ((colour.mode == kAIMode_Human || colour.mode == kAIMode_Hints) && PushedThisTick(ctx) && board_ != nullptr &&
      ctx.inputDevice != nullptr) {
    const CMouseState& mouse = ctx.inputDevice->GetMouseState();
    Vantor::Vec2d cursor(mouse.x, mouse.y);
    // Only legal cells are tested, so a push anywhere else does nothing and a person cannot enter
    // an illegal move.
    for (const CGame_Pos& p : LegalMoves()) {
      CGame_SphereController* controller = board_->GetController(p.x - 1, p.y - 1);
      if (controller == nullptr || !controller->HitTest(backBuffer, &cursor, &ctx)) continue;
      move = p;
      // A running hint search is for the position that this move ends. Clearing the flag lets the
      // next turn start a new one.
      if (*colour.thinking) {
        *colour.thinking = false;
        if (*colour.thinker) (*colour.thinker)->Cancel();
      }
      return true;
    }
  }

  if (colour.mode == kAIMode_Computer && *colour.thinking) {
    if (waitCount_ > 0) {
      --waitCount_;
    } else if (*colour.thinker && (*colour.thinker)->TryGetResult(move)) {
      *colour.thinking = false;
      return true;
    }
  }
  return false;
}

// A loss or a draw against the computer adds a play but no win. For example, with you as red and
// yellow winning, playCount rises by 1 and winCount stays. A game of player 1 as red against
// player 2 as yellow counts nothing, and neither does the demo.
void CScene_Game::CountRecords(const CUpdateContext& ctx, CGame_Chip winner) {
  CGameContext* env = ctx.gameContext;
  if (env == nullptr || env->isDemoMode) return;
  const bool youWon = (winner == kChipRed && env->playerCodeRed == kPlayer_You) ||
                      (winner == kChipYellow && env->playerCodeYellow == kPlayer_You);
  if (youWon) {
    ++env->playCount;
    ++env->winCount;
  } else if (!(env->playerCodeRed == kPlayer_One && env->playerCodeYellow == kPlayer_Two)) {
    ++env->playCount;
  }
}

// Carries the rules through the whole turn at once and leaves the agents to show it later. The
// order matters: the mover and its legal moves are read first, because PutAndFlip and NextTurn
// change what the rules report.
void CScene_Game::PlayMove(const CUpdateContext& ctx, const CGame_Pos& move) {
  const CGame_Chip mover = rules_->GetTurnChip();
  LogF(1, "PutChip%02d(%02d):%d,%d\n", rules_->GetTurnCount(), mover, move.x, move.y);
  const std::vector<CGame_Pos> legal = LegalMoves();
  if (rules_->PutAndFlip(move.x, move.y) == 0) {
    // Only a computer's answer can be illegal; the same colour is asked again.
    LogF(1, "failed:PutChip(%d,%d)\n", move.x, move.y);
    // ChooseMove has already cleared the thinking flag, so the next tick starts a new search for
    // this colour.
    return;
  }
  const int colour = ViewState(mover);
  // Shows the placed chip at once; the agent does not begin turning chips until its frame 10.
  if (board_ != nullptr) board_->SetCellState(move.x - 1, move.y - 1, colour);

  CGame_Agent_PutAndFlipCreateInfo flip;
  flip.colour = colour;
  flip.put = move;
  for (int i = 0; i < rules_->GetFlippedCount(); ++i) flip.changed.push_back(rules_->GetFlipped(i));
  // The put cell is left out, since it now holds a chip and not a mark.
  for (const CGame_Pos& p : legal)
    if (!(p == move)) flip.unmark.push_back(p);
  GetTaskManager()->AddTask(new CGame_Agent_PutAndFlip(flip));

  int mode = kNextTurn_Turn;
  if (!rules_->NextTurn()) {
    // This flag, not the input switch, ends the play: the end-mode agent turns game input back on.
    gameOver_ = 1;
    const CGame_Chip winner = rules_->GetWinner();
    CountRecords(ctx, winner);
    CGame_Agent_GameEndCreateInfo end;
    const CGameContext* env = ctx.gameContext;
    const int red = env != nullptr ? env->playerCodeRed : 0;
    const int yellow = env != nullptr ? env->playerCodeYellow : 0;
    end.winner = winner;
    // A draw gives code 0 for both sides, the same value as kPlayer_You, so the agent has to look
    // at end.winner as well.
    end.winnerCode = winner == kChipRed ? red : winner == kChipYellow ? yellow : 0;
    end.loserCode = winner == kChipRed ? yellow : winner == kChipYellow ? red : 0;
    end.board = board_;
    end.scriptExecuter = scriptExecuter_.get();
    GetTaskManager()->AddTask(new CGame_Agent_GameEnd(end));
    mode = kNextTurn_End;
  } else if (rules_->GetTurnChip() == mover) {
    mode = kNextTurn_Pass;
  }
  // After the first move of a game the mover's panel goes from 2 to 4 and the other from 2 to 1.
  UpdateChipCounts(*rules_, redPanel_, yellowPanel_);

  CGame_Agent_NextTurnCreateInfo next;
  next.mode = mode;
  next.turnChip = rules_->GetTurnChip();
  next.redPlate = redPlate_;
  next.yellowPlate = yellowPlate_;
  next.board = board_;
  // In pass mode these are the moves of the colour that goes again, as turnChip is read after
  // NextTurn.
  if (mode != kNextTurn_End) next.cells = LegalMoves();
  GetTaskManager()->AddTask(new CGame_Agent_NextTurn(next));
}

void CScene_Game::ServeBars(CUpdateContext& ctx, Vantor::CImage* backBuffer) {
  const bool demo = ctx.gameContext != nullptr && ctx.gameContext->isDemoMode;
  // In the demo a push anywhere runs the end script, and the bars neither hover nor react.
  if (demo) {
    if (PushedThisTick(ctx)) scriptExecuter_->ExecScript(kDemoEndScript, &ctx);
    return;
  }
  // Hover follows the cursor on each tick, so it comes before the test for a push.
  GameScene::UpdateBarHover(&ctx);
  if (!PushedThisTick(ctx) || ctx.inputDevice == nullptr) return;
  const CMouseState& mouse = ctx.inputDevice->GetMouseState();
  Vantor::Vec2d cursor(mouse.x, mouse.y);
  // Every bar under the cursor runs its script, in list order. A script adds no task to this
  // list at once (its commands go to a new agent), but the count is read again each step.
  CTaskManager* tasks = GetTaskManager();
  for (int i = 0; i < tasks->GetTaskCount(); ++i) {
    Vantor::Task::ITask* task = tasks->GetTask(i);
    // The type id proves the task is a bar, which the unchecked cast below relies on.
    if (task->GetTypeId() != CGame_Bar::kTypeId) continue;
    CGame_Bar* bar = static_cast<CGame_Bar*>(task);
    if (bar->HitTest(backBuffer, &cursor, &ctx)) bar->RunPushScript(scriptExecuter_.get(), &ctx);
  }
}

// Tasks run before input is read. After a move, the new agent therefore closes game input on the
// next tick before ChooseMove could be asked again.
void CScene_Game::OnUpdate(const CUpdateContext* ctx) {
  Vantor::CImage* backBuffer =
      ctx->imageManager != nullptr && ctx->imageManager->GetImageCount() > 0 ? ctx->imageManager->GetImageByIndex(0)
                                                                             : nullptr;
  if (firstTick_) {
    CUpdateContext start = LocalContext(ctx);
    StartGame(start);
  }

  CUpdateContext local = LocalContext(ctx);
  GetTaskManager()->Update(&local);

  const float aspect = local.gameContext != nullptr ? local.gameContext->aspectRatio : 4.0f / 3.0f;
  auto vec3 = [](const Vantor::Vec3d& v) {
    return gfx::Vec3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
  };
  // Both matrices live on this call's stack and the context points to them, so nothing may keep
  // local after OnUpdate returns. They are set for the hit tests below, after the tasks have been
  // updated.
  const gfx::Matrix view = gfx::LookAtLH(vec3(eye_), vec3(lookAt_), vec3(up_));
  const gfx::Matrix projection = gfx::PerspectiveFovLH(kViewFovY, aspect, kViewNearZ, kViewFarZ);
  local.view = &view;
  local.projection = &projection;

  if (local.gameInput != nullptr) MoveCursor(*cursorDestPoints_, *local.gameInput, local.hWnd);

  if (gameOver_ == 0 && enableGameInput_) {
    CGame_Pos move;
    if (ChooseMove(local, backBuffer, move)) PlayMove(local, move);
  }

  // Has its own switch and ignores gameOver_, so the bars put up after the result can be pushed.
  if (enableSystemInput_) ServeBars(local, backBuffer);
}

// ---- drawing ------------------------------------------------------------------------------

void CScene_Game::DrawComEvaluation(Vantor::CImage* image, CGame_Chip colour, CGame_AIThinker* thinker, int aiMode,
                                    bool thinking) {
  // Draws the hint table, a small 8x8 grid of the values found so far, while a hint search is
  // running.
  if (image == nullptr || aiMode != kAIMode_Hints || thinker == nullptr || !thinking) return;
  // 160 is eight cells of 20. On a 640x480 image red's table starts at x 10, yellow's at 640 - 10
  // - 160 = 470, and both at y 240 - 80 = 160.
  const double left = colour == kChipRed ? 10.0 : image->GetWidth() - 10.0 - 160.0;
  const double top = image->GetHeight() * 0.5 - 80.0;
  std::vector<CGame_Evaluate> values;
  thinker->GetEvaluates(values);
  int best = 0;
  // The first value replaces the starting 0, so a list of losses works too: -8 and -3 give -3.
  for (size_t i = 0; i < values.size(); ++i)
    if (i == 0 || values[i].value > best) best = values[i].value;

  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 8; ++i) {
      const float x = static_cast<float>(left + 20 * i);
      const float y = static_cast<float>(top + 20 * j);
      const CGame_Evaluate* found = nullptr;
      for (const CGame_Evaluate& e : values) {
        // Values carry cells in 1..8 while the loops run from 0. A cell without a value gets a
        // fainter square and no number.
        if (e.pos.x == i + 1 && e.pos.y == j + 1) {
          found = &e;
          break;
        }
      }
      if (found == nullptr) {
        // Squares are 19 wide on a step of 20, which leaves a thin line between neighbours.
        image->FillRect(x, x + 19, y, y + 19, gfx::Colour{0x40FFFFFF}, 0);
        continue;
      }
      // Cells that tie for the best value are all highlighted.
      image->FillRect(x, x + 19, y, y + 19, gfx::Colour{found->value == best ? 0xA0FFC8C8u : 0xA0FFFFFFu}, 0);
      char text[16];
      std::snprintf(text, sizeof text, "%d", found->value);
      image->DrawTextDefault(x + 9.5f, y + 9.5f, text, gfx::Colour{0xFF000000}, 18);
    }
  }
}

void CScene_Game::OnRender(const CDrawContext* ctx) {
  CDrawContext local = *ctx;
  local.taskManager = GetTaskManager();
  local.meshFont = meshFont_.get();
  GameScene::DrawGamePicture(&local, cloudScene_.get());

  Vantor::CImage* backBuffer =
      ctx->imageManager != nullptr && ctx->imageManager->GetImageCount() > 0 ? ctx->imageManager->GetImageByIndex(0)
                                                                             : nullptr;
  const CGameContext* env = ctx->gameContext;
  // The tables come after the game picture so that they lie over it.
  DrawComEvaluation(backBuffer, kChipRed, redThinker_.get(), env != nullptr ? env->aiModeRed : 0, redThinking_);
  DrawComEvaluation(backBuffer, kChipYellow, yellowThinker_.get(), env != nullptr ? env->aiModeYellow : 0,
                    yellowThinking_);
}

// ---- end ----------------------------------------------------------------------------------

void CScene_Game::OnEnd(const CUpdateContext* ctx) {
  CUpdateContext local = LocalContext(ctx);
  GameScene::ReleaseResources(&local);
  // The cloud scene gives back its resources through the context first, and is deleted after that.
  if (cloudScene_) {
    cloudScene_->ReleaseResources(&local);
    cloudScene_.reset();
  }
  meshFont_.reset();
  cursorDestPoints_.reset();
  scriptExecuter_.reset();
  // Both searches are asked to stop before either is waited for.
  if (redThinker_) redThinker_->RequestStop();
  if (yellowThinker_) yellowThinker_->RequestStop();
  // Leaves both pointers null, so the destructor finds nothing more to stop.
  redThinker_.reset();
  yellowThinker_.reset();
  // The rules go after the thinkers, whose searches were started from their board and history.
  rules_.reset();
}
