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

#include "ai/CGame_AIThinker.h"
#include "engine/app/CAppMain.h"
#include "engine/sound/CSoundClip.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/SoundDevice.h"
#include "framework/base/CGameContext.h"
#include "engine/input/CInputDevice.h"
#include "platform/os/Window.h"
#include "framework/input/CMyGameInput.h"
#include "framework/scene/CSceneManager.h"
#include "rules/CGame_Rules.h"
#include "scenes/game/CGame_Agents.h"
#include "scenes/game/CScene_Game.h"
#include "support/AppHarness.h"
#include "support/ProgramSceneTest.h"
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

// Short games, red first, without passes unless said. Red wipes yellow out with its ninth move,
// (4, 6); its seventh, (7, 4), turns four chips in a row.
inline const std::vector<CGame_Pos> kRedWins = {{3, 4}, {3, 3}, {3, 2}, {2, 4}, {1, 5}, {6, 4}, {7, 4}, {3, 5}, {4, 6}};
// Yellow wipes red out with its fifth move, (4, 7).
inline const std::vector<CGame_Pos> kYellowWins = {{3, 4}, {3, 3}, {3, 2}, {3, 5}, {5, 6},
                                                   {3, 1}, {4, 3}, {6, 5}, {4, 6}, {4, 7}};
// After yellow's (1, 3) red has no move: yellow moves again, at (3, 5) or (6, 6).
inline const std::vector<CGame_Pos> kRedPasses = {{3, 4}, {3, 3}, {3, 2}, {2, 2}, {5, 6}, {3, 1}, {1, 1}, {1, 3}};

class GameSceneTest : public ProgramSceneTest {
protected:

  // The game at a small size and the lightest background preset, so that long games stay quick;
  // the pictures of the game are taken at their own sizes.
  void StartGame(const GamePlayers& players, int width = 160, int height = 120, const std::string& extra = "",
                 const char* background = ".\\others\\game_0.dat") {
    h.WriteFile("Pellory.ini", "[Setting]\nResolutionWidth=" + std::to_string(width) + "\nResolutionHeight=" +
                                   std::to_string(height) +
                                   "\nOutputLog=1\nLogLevelMin=1\n" + extra + "[Advanced]\nAD_CloudScene_StartSkipFrame_Game=0\nAD_CloudScene_SceneFile_Game=" + background + "\n");
    h.Start([this, players](CSceneManager& manager) {
      manager.AddSceneFactory(new JournalSceneFactory(0, &journal, [this, players](JournalScene* scene) {
        scene->onInit = [this, players](JournalScene*, const CUpdateContext* ctx) {
          // Before the game loads its sounds.
          if (holdSounds) Vantor::SetDirectSoundMixer(audio::Mixer::Create({22050, 2}));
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

  // The window pixel of a point of the plane z = 0 at the game's aspect ratio: the back buffer's
  // pixel, scaled to the window's client area (which a small display may make narrower).
  void PlanePixel(double wx, double wy, int* px, int* py) const {
    const double H = 8.86778673550381;
    const double aspect = h.Game()->aspectRatio;
    int cw = h.Game()->resolutionWidth, ch = h.Game()->resolutionHeight;
    if (h.Window() != nullptr) h.Window()->GetClientSize(cw, ch);
    *px = static_cast<int>(cw * 0.5 * (1 + wx / (H * aspect)));
    *py = static_cast<int>(ch * 0.5 * (1 - wy / H));
  }
  // The window pixel of a board cell (rules coordinates 1..8).
  void CellPixel(int x, int y, int* px, int* py) const {
    const double H = 8.86778673550381;
    PlanePixel((x - 1 - 3.5) * 0.15996 * H, -0.033333335 * H + (3.5 - (y - 1)) * 0.16 * H, px, py);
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

  // With holdSounds set before StartGame, the game's sounds are made on a mixer that no device
  // drives: a sound once played stays playing (nothing moves its cursor), so a test sees which
  // sounds were played without racing their length. Silence stops one again.
  bool holdSounds = false;
  Vantor::CSoundClip* Sound(const char* name) const {
    Vantor::CSoundManager* sounds = h.App().GetSoundManager();
    return sounds != nullptr ? sounds->GetSound(name) : nullptr;
  }
  bool Played(const char* name) const {
    Vantor::CSoundClip* clip = Sound(name);
    return clip != nullptr && clip->GetBuffer() != nullptr && clip->GetBuffer()->IsPlaying();
  }
  void Silence(std::initializer_list<const char*> names) const {
    for (const char* name : names)
      if (Vantor::CSoundClip* clip = Sound(name)) clip->Stop();
  }

  // Ticks, and after each waits for a computer's search that runs to end, so that its answer is
  // ready at its first poll and a game against the computer takes the same ticks on every run.
  void TickSettled(int n = 1) {
    for (int i = 0; i < n; ++i) {
      h.Tick(1);
      if (CScene_Game* game = Game())
        for (CGame_Chip colour : {kChipRed, kChipYellow})
          if (CGame_AIThinker* thinker = game->GetThinker(colour)) thinker->Join();
    }
  }
  // A computer player that plays a fixed line (a game without passes), written over a level's
  // script (e.g. "scripts/ai/level1.lua"): line[i] is the move when 4 + i chips are on the board.
  void WriteLineScript(const std::string& path, const std::vector<CGame_Pos>& line) {
    std::string text = "local line = {\n";
    for (size_t i = 0; i < line.size(); ++i)
      text += "  [" + std::to_string(4 + i) + "] = {" + std::to_string(line[i].x) + ", " + std::to_string(line[i].y) +
              "},\n";
    text +=
        "}\n"
        "function move(board, count, putables)\n"
        "  local chips = 0\n"
        "  for x = 1, 8 do for y = 1, 8 do\n"
        "    local v = board[10 * x + y + 1]\n"
        "    if v == 1 or v == 2 then chips = chips + 1 end\n"
        "  end end\n"
        "  local m = line[chips]\n"
        "  if m then return m[1], m[2] end\n"
        "  return 0, 0\n"
        "end\n";
    h.WriteFile(path, text);
  }
  // Settled ticks until the scene takes a pick of that colour: the turn agents are done and game
  // input is on (it stays on after the computer's move until the next-turn agent first runs).
  bool WaitForPick(CGame_Chip colour) {
    for (int t = 0; t < 400 && !TasksOf<CGame_Agent_NextTurn>().empty(); ++t) TickSettled();
    for (int t = 0; t < 400; ++t) {
      if (Game()->IsGameInputEnabled() && Game()->GetRules()->GetTurnChip() == colour) return true;
      TickSettled();
    }
    return false;
  }
  // Plays a line from the side to move on: a person's move by a click on its cell once the scene
  // takes it, the computer's by waiting for it (ticks settled). The moves of the line must be
  // the ones the computer plays. False (with a failure) when a move was not made in time.
  bool PlayLine(const std::vector<CGame_Pos>& line) {
    for (const CGame_Pos& move : line) {
      const CGame_Chip colour = Game()->GetRules()->GetTurnChip();
      const int before = Game()->GetRules()->GetTurnCount();
      const int mode = colour == kChipRed ? h.Game()->aiModeRed : h.Game()->aiModeYellow;
      if (mode == 0) {
        WaitForPick(colour);
        int x, y;
        CellPixel(move.x, move.y, &x, &y);
        h.MouseMove(x, y);
        h.MouseButton(0, true);
        TickSettled();
        h.MouseButton(0, false);
        TickSettled();
      } else {
        for (int t = 0; t < 400 && Game()->GetRules()->GetTurnCount() == before; ++t) TickSettled();
      }
      const std::string put = std::to_string(move.x) + "," + std::to_string(move.y);
      if (Game()->GetRules()->GetTurnCount() == before || Count(Log(), "):" + put + "\r\n") != 1) {
        ADD_FAILURE() << "the move " << put << " was not made\n" << Log();
        return false;
      }
    }
    return true;
  }
  // The tasks of the scene's list of one class, in list order.
  template <class T>
  std::vector<T*> TasksOf() const {
    std::vector<T*> out;
    CTaskManager* tasks = Game()->GetTasks();
    for (int i = 0; i < tasks->GetTaskCount(); ++i)
      if (auto* t = dynamic_cast<T*>(tasks->GetTask(i)); t != nullptr && !t->IsKilled()) out.push_back(t);
    return out;
  }

  // The first legal move of the side to move.
  CGame_Pos FirstLegal() const { return Game()->GetRules()->GetPutable(0); }
};

}  // namespace testsupport
