#pragma once
// The three short-lived tasks that carry the game's turn sequence across ticks. Each counts its
// own updates and kills itself when its schedule is done; none draws anything.
//   CGame_Agent_NextTurn:   turns the player plates, marks the legal moves, gives input back.
//   CGame_Agent_PutAndFlip: sounds the move and turns the enclosed chips ring by ring.
//   CGame_Agent_GameEnd:    shows the result and puts up the result bars.
// Cells are in the rules' coordinates (1..8); chips are the rules' (2 red, 1 yellow).
#include <vector>

#include "engine/task/ITask.h"
#include "rules/CGame_Types.h"

class CGame_Board;
class CGame_PlayerInfo_Plate;
class ISceneScriptExecuter;
class CUpdateContext;

enum CGame_NextTurnMode { kNextTurn_Turn = 0, kNextTurn_Pass = 1, kNextTurn_Start = 2, kNextTurn_End = 3 };

// Who plays a colour: 0 you, 1 the computer, 2 player 1, 3 player 2.
enum CGame_PlayerCode { kPlayer_You = 0, kPlayer_Computer = 1, kPlayer_One = 2, kPlayer_Two = 3 };

constexpr int kTypeId_Agent_PutAndFlip = 119;
constexpr int kTypeId_Agent_NextTurn = 120;
constexpr int kTypeId_Agent_GameEnd = 121;

class CGame_Agent_NextTurnCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  int mode = kNextTurn_Turn;
  int turnChip = 0;
  CGame_PlayerInfo_Plate* redPlate = nullptr;     // borrowed
  CGame_PlayerInfo_Plate* yellowPlate = nullptr;  // borrowed
  CGame_Board* board = nullptr;                   // borrowed
  std::vector<CGame_Pos> cells;                   // the legal moves to mark
};

class CGame_Agent_NextTurn : public Vantor::Task::ITask {
public:
  explicit CGame_Agent_NextTurn(const CGame_Agent_NextTurnCreateInfo& info);
  void Update(void* ctx) override;
  void Draw(void*) override {}
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId_Agent_NextTurn; }

  // Chip 2: the red plate faces front and the yellow one turns away; chip 1 the other way round.
  static void TurnPlates(int turnChip, CGame_PlayerInfo_Plate* redPlate, CGame_PlayerInfo_Plate* yellowPlate);

private:
  void MarkCells();

  int mode_;
  int turnChip_;
  CGame_PlayerInfo_Plate* redPlate_;
  CGame_PlayerInfo_Plate* yellowPlate_;
  CGame_Board* board_;
  std::vector<CGame_Pos> cells_;
  int frame_ = 0;
};

class CGame_Agent_PutAndFlipCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  int colour = 0;                      // view state of the mover: 1 red, 2 yellow
  CGame_Pos put{0, 0};
  std::vector<CGame_Pos> changed;      // the put cell first, then the turned chips
  std::vector<CGame_Pos> unmark;       // the mover's other legal moves
};

class CGame_Agent_PutAndFlip : public Vantor::Task::ITask {
public:
  explicit CGame_Agent_PutAndFlip(const CGame_Agent_PutAndFlipCreateInfo& info);
  void Update(void* ctx) override;
  void Draw(void*) override {}
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId_Agent_PutAndFlip; }

private:
  int colour_;
  CGame_Pos put_;
  std::vector<CGame_Pos> changed_;
  std::vector<CGame_Pos> unmark_;
  int frame_ = 0;
  bool soundPending_ = true;
};

class CGame_Agent_GameEndCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  int winnerCode = 0;
  int loserCode = 0;
  int winner = 0;                                  // 0 draw, 1 yellow, 2 red
  CGame_Board* board = nullptr;                    // borrowed
  ISceneScriptExecuter* scriptExecuter = nullptr;  // borrowed: the game scene's
};

class CGame_Agent_GameEnd : public Vantor::Task::ITask {
public:
  explicit CGame_Agent_GameEnd(const CGame_Agent_GameEndCreateInfo& info);
  void Update(void* ctx) override;
  void Draw(void*) override {}
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId_Agent_GameEnd; }

private:
  void ShowResult(CUpdateContext* ctx);
  void PutUpBars(CUpdateContext* ctx);

  int winnerCode_;
  int loserCode_;
  int winner_;
  CGame_Board* board_;
  ISceneScriptExecuter* scriptExecuter_;
  int frame_ = 0;
};

// Plays a sound of the context's sound manager from its start (stopped first).
void PlayGameSound(const CUpdateContext* ctx, const char* name);
