/*
 * Turns script requests into sound actions that wait in a queue. The Create functions read the Lua
 * arguments while the script runs. The commands touch the sound objects later, in Execute, when a
 * CScriptAgent finds them due. Each command carries an operation number, and an unknown number or
 * an absent sound object makes it do nothing.
 */
#include "framework/script/CSceneScriptCommand_Sound.h"

#include "engine/sound/CSoundManager.h"
#include "engine/sound/CStreamSoundPlayer.h"
#include "framework/script/LuaCheck.h"

CSceneScriptCommand_ControllSound::CSceneScriptCommand_ControllSound(int frame, int operation, std::string name,
                                                                     int parameter)
    : ISceneScriptCommand(frame), operation_(operation), name_(std::move(name)), parameter_(parameter) {}

ISceneScriptCommand* CSceneScriptCommand_ControllSound::Clone() const {
  // The copy constructor duplicates the frame along with the fields. The runner and the agent each
  // clone and delete their own copies, so a clone must share nothing that one of them would free.
  return new CSceneScriptCommand_ControllSound(*this);
}

void CSceneScriptCommand_ControllSound::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->soundManager == nullptr) return;
  // The clip is looked up when the command is due, not when the script ran, so a name without a
  // clip raises no script error.
  Vantor::CSoundClip* clip = ctx->soundManager->GetSound(name_);
  if (clip == nullptr) return;
  switch (operation_) {
    case 0:
      clip->Stop();
      break;
    case 1:
      clip->Play(parameter_ != 0);
      break;
    default:
      break;
  }
}

CSceneScriptCommand_ControlStreamSound::CSceneScriptCommand_ControlStreamSound(int frame, int operation,
                                                                               std::string name, int parameter)
    : ISceneScriptCommand(frame), operation_(operation), name_(std::move(name)), parameter_(parameter) {}

ISceneScriptCommand* CSceneScriptCommand_ControlStreamSound::Clone() const {
  return new CSceneScriptCommand_ControlStreamSound(*this);
}

void CSceneScriptCommand_ControlStreamSound::Execute(const CUpdateContext* ctx) {
  if (ctx == nullptr || ctx->streamSoundPlayer == nullptr) return;
  Vantor::CStreamSoundPlayer* player = ctx->streamSoundPlayer;
  switch (operation_) {
    case 0:
      player->Stop();
      break;
    case 1:
      player->Play(parameter_);
      break;
    case 2:
      // This is the one operation that uses the name.
      player->AddFile(name_);
      break;
    case 3:
      player->ClearFiles();
      break;
    case 4:
      player->Fade(1, parameter_);
      break;
    case 5:
      player->Fade(2, parameter_);
      break;
    default:
      break;
  }
}

ISceneScriptCommand* CreateSceneScriptCommand_ControllSound(lua_State* L) {
  const int frame = CheckInt(L, 1);
  const int operation = CheckInt(L, 2);
  std::string name = CheckString(L, 3);
  const int parameter = CheckInt(L, 4);
  return new CSceneScriptCommand_ControllSound(frame, operation, std::move(name), parameter);
}

ISceneScriptCommand* CreateSceneScriptCommand_ControlStreamSound(lua_State* L) {
  const int frame = CheckInt(L, 1);
  const int operation = CheckInt(L, 2);
  const int parameter = CheckInt(L, 3);
  // The name comes last here but third for sound clips. It is checked for every operation, so a
  // script must pass one even to stop the music.
  std::string name = CheckString(L, 4);
  return new CSceneScriptCommand_ControlStreamSound(frame, operation, std::move(name), parameter);
}
