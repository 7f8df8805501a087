#pragma once
// The settings record of the game's ini file ("Pellory.ini" in the current directory). Every key
// has a default, so a missing file or key is never an error; the game loads it once at start and
// saves the whole record at exit. The launcher edits the same file through this record.
#include <string>

class CSetting {
public:
  // Every key at its default. The defaults stand in one table (CSetting.cpp): the input codes put
  // player 1 on the keyboard (arrows, Z, X), player 2 on the first game controller (up, down,
  // left, right, buttons 0 and 1) and the show-info switch on the space bar.
  CSetting();
  // Loads the file at once.
  explicit CSetting(const std::string& fileName);
  CSetting(const CSetting&) = default;
  CSetting& operator=(const CSetting&) = default;
  ~CSetting() = default;

  // Reads every key in table order; a missing file, section or key gives the key's default.
  void Load(const std::string& fileName);
  // What a save does with the section Record: the game writes its counts; the launcher keeps
  // whatever the file holds, so that the game's counts are never overwritten.
  enum class RecordKeys { Write, Keep };
  // Writes every key in table order (with Keep, every key but those of Record), keeping what
  // else the file holds. False (with a debugger line) when the file could not be written.
  bool Save(const std::string& fileName, RecordKeys record = RecordKeys::Write) const;

  // The thirteen input codes back to their defaults.
  void ResetInputToDefault();
  // A record with every key at its default.
  static const CSetting& Defaults();

  // The keys, in the order of the file; their defaults stand in the table, not here.
  // [Setting]
  int IsFullscreenMode = 0;
  int ResolutionWidth = 0;
  int ResolutionHeight = 0;
  int IsResolutionAspectRatio = 0;
  float AspectRatio = 0.0f;
  int Vsync = 0;
  int MultiSample = 0;
  int Fps = 0;
  int OutputLog = 0;
  int LogLevelMin = 0;
  int ShowInfo = 0;
  int Input_1_Up = 0;
  int Input_1_Down = 0;
  int Input_1_Left = 0;
  int Input_1_Right = 0;
  int Input_1_Button01 = 0;
  int Input_1_Button02 = 0;
  int Input_2_Up = 0;
  int Input_2_Down = 0;
  int Input_2_Left = 0;
  int Input_2_Right = 0;
  int Input_2_Button01 = 0;
  int Input_2_Button02 = 0;
  int Input_SwitchShowInfo = 0;
  // [Record]
  int NormalGame_PlayCount = 0;
  int NormalGame_WinCount = 0;
  // [Advanced]
  int AD_CloudScene_TextureWidth = 0;
  int AD_CloudScene_TextureHeight = 0;
  std::string AD_CloudScene_SceneFile_Title;
  std::string AD_CloudScene_SceneFile_Menu;
  std::string AD_CloudScene_SceneFile_Game;
  int AD_CloudScene_StartSkipFrame_Title = 0;
  int AD_CloudScene_StartSkipFrame_Menu = 0;
  int AD_CloudScene_StartSkipFrame_Game = 0;
};

// The path that Load and Save use: the current directory, a separator and the file name. Empty
// (with a debugger line) when it would not fit the 260-unit path limit.
std::string SettingFilePath(const std::string& fileName);
