#pragma once
// The names by which scene scripts reach the environment record and the current scene's input
// switches (GetEnvParameterInt / Float / String and their setters). One table for every scene
// library. Names are compared byte by byte, case-sensitively, and each belongs to one kind: a
// name asked of another kind's function is unknown there.
//
// Three names are switches of the current scene, not fields of the record: the table lookup
// reports them as such and the scene side reads or writes them itself.
#include <string>
#include <string_view>

#include "framework/base/CGameContext.h"

enum class EnvKind { Int, Float, String };

enum class EnvSceneSwitch {
  None,               // a field of CGameContext
  EnableGameInput,    // the game scene's game-input switch
  EnableSystemInput,  // the game scene's system-input switch
  EnableInput,        // the title's and the menu's input switch
};

struct EnvParameter {
  const char* name;
  EnvKind kind;
  EnvSceneSwitch sceneSwitch;
  // Exactly one accessor is set for a field; none for a scene switch.
  int CGameContext::*intField;
  bool CGameContext::*boolField;  // an Int parameter kept as a flag
  float CGameContext::*floatField;
  std::string CGameContext::*stringField;
};

// The entry of that name and kind; null when the name is unknown for that kind.
const EnvParameter* FindEnvParameter(std::string_view name, EnvKind kind);

// A flag as scripts see it: 0 or 1.
inline int EnvBool(int value) { return value != 0 ? 1 : 0; }

// Field access through an entry of the matching kind that is not a scene switch. Flags read as 0
// or 1 and store whether the value is non-zero; the float is stored in single precision.
int ReadEnvInt(const EnvParameter& p, const CGameContext& ctx);
void WriteEnvInt(const EnvParameter& p, CGameContext& ctx, int value);
double ReadEnvFloat(const EnvParameter& p, const CGameContext& ctx);
void WriteEnvFloat(const EnvParameter& p, CGameContext& ctx, double value);
std::string ReadEnvString(const EnvParameter& p, const CGameContext& ctx);
void WriteEnvString(const EnvParameter& p, CGameContext& ctx, std::string_view value);

// What a by-name access did.
enum class EnvResult {
  Unknown,      // no parameter of that name and kind: nothing read or written
  Done,         // the record's field was read or written
  SceneSwitch,  // the name is a switch of the current scene (see *sceneSwitch): the caller acts
};

// By-name access to the record in one call. For a scene switch nothing is touched and the
// switch is reported through sceneSwitch (when given); the setters normalise nothing for it.
EnvResult GetEnvInt(const CGameContext& ctx, std::string_view name, int& value,
                    EnvSceneSwitch* sceneSwitch = nullptr);
EnvResult SetEnvInt(CGameContext& ctx, std::string_view name, int value, EnvSceneSwitch* sceneSwitch = nullptr);
EnvResult GetEnvFloat(const CGameContext& ctx, std::string_view name, double& value);
EnvResult SetEnvFloat(CGameContext& ctx, std::string_view name, double value);
EnvResult GetEnvString(const CGameContext& ctx, std::string_view name, std::string& value);
EnvResult SetEnvString(CGameContext& ctx, std::string_view name, std::string_view value);
