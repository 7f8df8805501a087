#pragma once
// The settings record of the game's ini file ("Pellory.ini" in the current directory). Every key
// has a default, so a missing file or key is never an error; the game loads it once at start and
// saves the whole record at exit. The launcher edits the same file through this record.
#include <string>

// The thirteen input codes' defaults, in field order: player 1 on the keyboard (arrows, Z, X),
// player 2 on the first game controller (up, down, left, right, buttons 0 and 1), the space bar.
extern const int DefaultInputCodes[13];

class CSetting {
public:
  // Loads the file at once (all three strings start empty).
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

  // The thirteen input codes back to DefaultInputCodes.
  void ResetInputToDefault();

  // [Setting]
  int IsFullscreenMode = 0;
  int ResolutionWidth = 1024;
  int ResolutionHeight = 768;
  int IsResolutionAspectRatio = 1;
  float AspectRatio = 1.3333f;
  int Vsync = 1;
  int MultiSample = 1;
  int Fps = 30;
  int OutputLog = 0;
  int LogLevelMin = 0;
  int ShowInfo = 0;
  int Input_1_Up = 200;
  int Input_1_Down = 208;
  int Input_1_Left = 203;
  int Input_1_Right = 205;
  int Input_1_Button01 = 44;
  int Input_1_Button02 = 45;
  int Input_2_Up = 264;
  int Input_2_Down = 258;
  int Input_2_Left = 260;
  int Input_2_Right = 262;
  int Input_2_Button01 = 384;
  int Input_2_Button02 = 385;
  int Input_SwitchShowInfo = 57;
  // [Record]
  int NormalGame_PlayCount = 0;
  int NormalGame_WinCount = 0;
  // [Advanced]
  int AD_CloudScene_TextureWidth = 256;
  int AD_CloudScene_TextureHeight = 256;
  std::string AD_CloudScene_SceneFile_Title;
  std::string AD_CloudScene_SceneFile_Menu;
  std::string AD_CloudScene_SceneFile_Game;
  int AD_CloudScene_StartSkipFrame_Title = 300;
  int AD_CloudScene_StartSkipFrame_Menu = 100;
  int AD_CloudScene_StartSkipFrame_Game = 700;
};

// The path that Load and Save use: the current directory, a separator and the file name. Empty
// (with a debugger line) when it would not fit the 260-unit path limit.
std::string SettingFilePath(const std::string& fileName);
