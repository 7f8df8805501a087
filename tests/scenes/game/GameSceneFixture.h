#pragma once
// The game scene in the real program, headless. StartGame puts a stand-in at scene 0 that sets
// the players (as the menu's scripts do) and asks for the game at once; the game's own scripts,
// resources, objects and passes are the program's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/CGameContext.h"
#include "engine/input/CInputDevice.h"
#include "framework/input/CMyGameInput.h"
#include "framework/scene/CSceneManager.h"
#include "rules/CGame_Rules.h"
#include "scenes/game/CScene_Game.h"
#include "support/AppHarness.h"
#include "support/SceneFixtures.h"

namespace testsupport {

// Who plays: player codes (0 you, 1 computer, 2 player 1, 3 player 2), AI modes (0 human,
// 1 computer, 2 hints) and levels of both colours.
struct GamePlayers {
  int codeRed = 0, codeYellow = 1;
  int modeRed = 0, modeYellow = 1;
  int levelRed = 1, levelYellow = 1;
  bool demo = false;
};

class GameSceneTest : public ::testing::Test {
protected:
  static constexpr int kButton01Key = 44;  // player 1's Button01: Z

  // The game at a small size and the lightest background preset, so that long games stay quick;
  // the pictures of the game are taken at their own sizes.
  void StartGame(const GamePlayers& players, int width = 160, int height = 120, const std::string& extra = "",
                 const char* background = ".\\others\\game_0.dat") {
    h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=" + std::to_string(width) + "\nResolutionHeight=" +
                                   std::to_string(height) +
                                   "\nOutputLog=1\nLogLevelMin=1\n" + extra + "[Advanced]\nAD_CloudScene_StartSkipFrame_Game=0\nAD_CloudScene_SceneFile_Game=" + background + "\n");
    h.Start([this, players](CSceneManager& manager) {
      manager.AddSceneFactory(new JournalSceneFactory(0, &journal, [players](JournalScene* scene) {
        scene->onInit = [players](JournalScene*, const CUpdateContext* ctx) {
          CGameContext& env = *ctx->gameContext;
          env.playerCodeRed = players.codeRed;
          env.playerCodeYellow = players.codeYellow;
          env.aiModeRed = players.modeRed;
          env.aiModeYellow = players.modeYellow;
          env.aiLevelRed = players.levelRed;
          env.aiLevelYellow = players.levelYellow;
          env.aiScriptRed = "scripts\\ai\\level" + std::to_string(players.levelRed) + ".lua";
          env.aiScriptYellow = "scripts\\ai\\level" + std::to_string(players.levelYellow) + ".lua";
          env.playerNameRed = "RED";
          env.playerNameYellow = "YELLOW";
          env.isDemoMode = players.demo;
          ctx->sceneManager->RequestChange(3, 0, 1, 1, 1);
        };
      }));
      manager.AddSceneFactory(new JournalSceneFactory(1, &journal, nullptr));
      manager.AddSceneFactory(new JournalSceneFactory(2, &journal, nullptr));
      manager.AddSceneFactory(new CSceneFactory_Game);
    });
    // The stand-in's tick, the change, and the game's set-up.
    for (int t = 0; t < 10 && Game() == nullptr; ++t) h.Tick(1);
  }

  // Long games run their logic without drawing: a device that reports itself lost draws nothing
  // while the loop's updates go on. Drawing comes back, after one device reset, with Resume.
  void PauseDrawing() { h.Device()->SimulateLoss(1 << 30); }
  void ResumeDrawing() { h.Device()->SimulateLoss(0); }

  CScene_Game* Game() const { return dynamic_cast<CScene_Game*>(h.CurrentScene()); }
  std::string CurrentSceneName() const {
    IScene* scene = h.CurrentScene();
    return scene != nullptr ? scene->GetName() : "";
  }
  std::string Log() const { return h.ReadFile("log.txt"); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // The client pixel of a board cell (rules coordinates 1..8) at the game's aspect ratio.
  void CellPixel(int x, int y, int* px, int* py) const {
    const double H = 8.86778673550381;
    const double aspect = h.Game()->aspectRatio;
    const double wx = (x - 1 - 3.5) * 0.15996 * H;
    const double wy = -0.033333335 * H + (3.5 - (y - 1)) * 0.16 * H;
    *px = static_cast<int>(h.Game()->resolutionWidth * 0.5 * (1 + wx / (H * aspect)));
    *py = static_cast<int>(h.Game()->resolutionHeight * 0.5 * (1 - wy / H));
  }
  // Ticks until the scene takes a move of that colour (game input on, that colour to move);
  // false when the game ended or `limit` ticks passed.
  bool WaitForTurn(CGame_Chip colour, int limit = 400) {
    for (int t = 0; t < limit; t += SearchTick() ? 0 : 1) {
      CScene_Game* game = Game();
      if (game == nullptr || game->IsGameOver()) return false;
      if (game->IsGameInputEnabled() && game->GetRules()->GetTurnChip() == colour) return true;
      h.Tick(1);
    }
    return false;
  }
  // Ticks until the game is over; false after `limit` ticks.
  bool WaitForEnd(int limit) {
    for (int t = 0; t < limit; t += SearchTick() ? 0 : 1) {
      if (Game() != nullptr && Game()->IsGameOver()) return true;
      h.Tick(1);
    }
    return false;
  }
  // True while a computer colour's search runs on its thread, after a short wait for it. The
  // waits above do not count such ticks against their limits: a search takes the machine's
  // time, not the scene's ticks, and a loaded machine must not make a game look stuck. A search
  // that never ends is caught by the test's own timeout.
  bool SearchTick() {
    CScene_Game* game = Game();
    if (game == nullptr || !(game->IsThinking(kChipRed) || game->IsThinking(kChipYellow))) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  // Where the program's cursor is now, in back-buffer pixels (as the scene reads it).
  void CursorPixel(int* x, int* y) const {
    auto* input = dynamic_cast<CMyGameInput*>(h.App().GetInput());
    const CMouseState& mouse = input->GetInputDevice()->GetMouseState();
    *x = mouse.x;
    *y = mouse.y;
  }
  // The board cell (1..8) the cursor stands on; false when it stands on none.
  bool CursorCell(CGame_Pos* cell) const {
    int cx, cy;
    CursorPixel(&cx, &cy);
    for (int y = 1; y <= 8; ++y)
      for (int x = 1; x <= 8; ++x) {
        int px, py;
        CellPixel(x, y, &px, &py);
        if (std::abs(px - cx) <= 1 && std::abs(py - cy) <= 1) {
          *cell = CGame_Pos{x, y};
          return true;
        }
      }
    return false;
  }
  // Moves the cursor onto a cell by direction presses only (0 up, 1 down, 2 left, 3 right),
  // as a player without a mouse does; false when it did not get there in `limit` presses.
  bool SteerTo(const CGame_Pos& target, const std::function<void(int)>& press, int limit = 40) {
    for (int n = 0; n < limit; ++n) {
      CGame_Pos at{0, 0};
      if (CursorCell(&at) && at.x == target.x && at.y == target.y) return true;
      int direction = 3;  // off the board: any direction lands on a cell
      if (at.x != 0) direction = at.x < target.x ? 3 : at.x > target.x ? 2 : at.y < target.y ? 1 : 0;
      press(direction);
      h.Tick(1);  // the warp's motion reaches the input device
    }
    return false;
  }

  // The first legal move of the side to move.
  CGame_Pos FirstLegal() const { return Game()->GetRules()->GetPutable(0); }

  SceneJournal journal;
  AppHarness h;
};

}  // namespace testsupport
