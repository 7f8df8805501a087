#pragma once
// The board-game scene (scene 3). It owns the rules and, for each colour the computer plays or
// gives hints for, a thinker. Every tick it decides whose turn it is, starts and polls the
// computer's searches, picks the human's sphere under the cursor, applies the move to the rules
// and to the animated board, hands the turn on through agents (CGame_Agents.h), counts the
// records at the end and serves the result bars and the demonstration. Every frame it draws the
// cloud background, the board and its passes, and the computer's evaluation of the legal moves
// beside the board for a colour in hint mode.
//
// Its resources, objects, effects and drawing passes are the game picture's (GameResources.h,
// GameObjects.h, GameEffects.h, GamePasses.h); this class holds the game's flow.
#include <memory>
#include <vector>

#include "engine/math/Vec3d.h"
#include "framework/scene/IScene.h"
#include "rules/CGame_Types.h"

class CCloudScene;
class CMeshFont;
class CCursorDestPoints;
class CGame_AIThinker;
class CGame_Bar;
class CGame_Board;
class CGame_PlayerInfo;
class CGame_PlayerInfo_Plate;
class CGame_Rules;
class CGame_ScriptExecuter;
namespace Vantor {
class CImage;
}

// How a colour is played: 0 by a person, 1 by the computer, 2 by a person with hints.
enum CGame_AIMode { kAIMode_Human = 0, kAIMode_Computer = 1, kAIMode_Hints = 2 };

class CScene_Game : public IScene {
public:
  static constexpr int kSceneId = 3;

  CScene_Game();
  ~CScene_Game() override;

  void OnInit(const CUpdateContext* ctx) override;
  void OnUpdate(const CUpdateContext* ctx) override;
  void OnRender(const CDrawContext* ctx) override;
  void OnEnd(const CUpdateContext* ctx) override;
  const char* GetName() override { return "Scene Game"; }
  int GetID() override { return kSceneId; }

  // The two input switches: the turn logic runs only while game input is on; the bars and the
  // demonstration's end push only while system input is on.
  bool IsGameInputEnabled() const { return enableGameInput_; }
  void EnableGameInput(bool on) { enableGameInput_ = on; }
  bool IsSystemInputEnabled() const { return enableSystemInput_; }
  void EnableSystemInput(bool on) { enableSystemInput_ = on; }
  bool IsGameOver() const { return gameOver_ != 0; }

  // Every cell of the board view takes the rules' chip of its cell.
  static void SyncBoardView(const CGame_Rules& rules, CGame_Board& board);
  static void UpdateChipCounts(const CGame_Rules& rules, CGame_PlayerInfo* red, CGame_PlayerInfo* yellow);
  // The hint overlay of one colour, beside the board: each legal move's value, the best ones
  // highlighted. Drawn only in hint mode while the colour's search is on.
  static void DrawComEvaluation(Vantor::CImage* image, CGame_Chip colour, CGame_AIThinker* thinker, int aiMode,
                                bool thinking);

  // For tests: what the scene holds.
  CGame_Rules* GetRules() { return rules_.get(); }
  CGame_Board* GetBoard() { return board_; }
  CGame_AIThinker* GetThinker(CGame_Chip colour) { return colour == kChipRed ? redThinker_.get() : yellowThinker_.get(); }
  bool IsThinking(CGame_Chip colour) const { return colour == kChipRed ? redThinking_ : yellowThinking_; }
  CTaskManager* GetTasks() { return GetTaskManager(); }

private:
  struct ColourRecord {
    std::unique_ptr<CGame_AIThinker>* thinker;
    bool* thinking;
    const std::string* script;
    int mode;
  };

  CUpdateContext LocalContext(const CUpdateContext* ctx);
  ColourRecord SelectColour(CGame_Chip chip, const CUpdateContext& ctx);
  bool PushedThisTick(const CUpdateContext& ctx) const;
  void StartGame(CUpdateContext& ctx);
  bool ChooseMove(const CUpdateContext& ctx, Vantor::CImage* backBuffer, CGame_Pos& move);
  void PlayMove(const CUpdateContext& ctx, const CGame_Pos& move);
  void CountRecords(const CUpdateContext& ctx, CGame_Chip winner);
  void ServeBars(CUpdateContext& ctx, Vantor::CImage* backBuffer);
  std::vector<CGame_Pos> LegalMoves() const;

  Vantor::Vec3d eye_{0, 0, -40};
  Vantor::Vec3d lookAt_{0, 0, 0};
  Vantor::Vec3d up_{0, 1, 0};
  bool firstTick_ = true;
  bool enableGameInput_ = false;
  bool enableSystemInput_ = false;
  std::unique_ptr<CCloudScene> cloudScene_;
  std::unique_ptr<CMeshFont> meshFont_;
  std::unique_ptr<CGame_ScriptExecuter> scriptExecuter_;
  std::unique_ptr<CCursorDestPoints> cursorDestPoints_;
  CGame_Bar* quitBar_ = nullptr;                  // tasks of the scene's list
  CGame_PlayerInfo* redPanel_ = nullptr;
  CGame_PlayerInfo* yellowPanel_ = nullptr;
  CGame_PlayerInfo_Plate* redPlate_ = nullptr;
  CGame_PlayerInfo_Plate* yellowPlate_ = nullptr;
  std::unique_ptr<CGame_AIThinker> redThinker_;
  std::unique_ptr<CGame_AIThinker> yellowThinker_;
  bool redThinking_ = false;
  bool yellowThinking_ = false;
  CGame_Board* board_ = nullptr;  // a task of the scene's list
  int gameOver_ = 0;
  std::unique_ptr<CGame_Rules> rules_;
  int waitCount_ = 0;  // ticks before the computer's first poll, shared by both colours
};

class CSceneFactory_Game : public ISceneFactory {
public:
  IScene* Create() override { return new CScene_Game(); }
  int GetID() override { return CScene_Game::kSceneId; }
};
