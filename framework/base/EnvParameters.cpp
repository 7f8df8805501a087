/*
 * Maps the parameter names that scripts use to members of the game context through one constant
 * table of member pointers. The by-name functions at the end all go through Field, which looks up
 * the name and kind and settles the result; only for a real field do they go on to the ReadEnv or
 * WriteEnv function of that kind. Scene switches have table entries but no member, so they are
 * reported to the caller and not touched here. The code keeps no state of its own: values live in
 * the CGameContext passed in.
 */
#include "framework/base/EnvParameters.h"

namespace {

using C = CGameContext;

constexpr EnvParameter Int(const char* name, int C::*field) {
  return {name, EnvKind::Int, EnvSceneSwitch::None, field, nullptr, nullptr, nullptr};
}
// Registered as kind Int, since scripts have no separate flag kind; the bool accessor is what
// tells ReadEnvInt and WriteEnvInt to convert.
constexpr EnvParameter Flag(const char* name, bool C::*field) {
  return {name, EnvKind::Int, EnvSceneSwitch::None, nullptr, field, nullptr, nullptr};
}
constexpr EnvParameter Str(const char* name, std::string C::*field) {
  return {name, EnvKind::String, EnvSceneSwitch::None, nullptr, nullptr, nullptr, field};
}
constexpr EnvParameter Switch(const char* name, EnvSceneSwitch sw) {
  return {name, EnvKind::Int, sw, nullptr, nullptr, nullptr, nullptr};
}

// The trailing initialisers follow the struct's order: int, bool, float, string. An entry's
// accessor must suit its kind, because the read functions yield 0 or an empty string, and the
// write functions do nothing, when their accessor is null.
const EnvParameter kParameters[] = {
    {"AspectRatio", EnvKind::Float, EnvSceneSwitch::None, nullptr, nullptr, &C::aspectRatio, nullptr},
    Int("ResolutionWidth", &C::resolutionWidth),
    Int("ResolutionHeight", &C::resolutionHeight),
    Int("NormalGame_PlayCount", &C::playCount),
    Int("NormalGame_WinCount", &C::winCount),
    Flag("IsDemoMode", &C::isDemoMode),
    Int("TempPlayCount", &C::tempPlayCount),
    Int("PlayerCodeRed", &C::playerCodeRed),
    Int("PlayerCodeYellow", &C::playerCodeYellow),
    Flag("UseAIRed", &C::useAIRed),
    Flag("UseAIYellow", &C::useAIYellow),
    Int("AIModeRed", &C::aiModeRed),
    Int("AIModeYellow", &C::aiModeYellow),
    Int("AILevelRed", &C::aiLevelRed),
    Int("AILevelYellow", &C::aiLevelYellow),
    Str("PlayerNameRed", &C::playerNameRed),
    Str("PlayerNameYellow", &C::playerNameYellow),
    Str("AIScriptRed", &C::aiScriptRed),
    Str("AIScriptYellow", &C::aiScriptYellow),
    Switch("EnableGameInput", EnvSceneSwitch::EnableGameInput),
    Switch("EnableSystemInput", EnvSceneSwitch::EnableSystemInput),
    Switch("EnableInput", EnvSceneSwitch::EnableInput),
};

}  // namespace

const EnvParameter* FindEnvParameter(std::string_view name, EnvKind kind) {
  for (const EnvParameter& p : kParameters) {
    // Both name and kind must match: "AspectRatio" asked as Int finds nothing. The returned
    // pointer refers to the static table, so it stays valid and must not be freed.
    if (p.kind == kind && name == p.name) return &p;
  }
  return nullptr;
}

int ReadEnvInt(const EnvParameter& p, const CGameContext& ctx) {
  if (p.boolField != nullptr) return (ctx.*p.boolField) ? 1 : 0;
  return p.intField != nullptr ? ctx.*p.intField : 0;
}

void WriteEnvInt(const EnvParameter& p, CGameContext& ctx, int value) {
  // A flag written as 5 is stored as true and reads back as 1.
  if (p.boolField != nullptr) ctx.*p.boolField = value != 0;
  else if (p.intField != nullptr) ctx.*p.intField = value;
}

double ReadEnvFloat(const EnvParameter& p, const CGameContext& ctx) {
  return p.floatField != nullptr ? static_cast<double>(ctx.*p.floatField) : 0.0;
}

void WriteEnvFloat(const EnvParameter& p, CGameContext& ctx, double value) {
  // Narrowing loses digits: 0.1 written here reads back as about 0.1000000015.
  if (p.floatField != nullptr) ctx.*p.floatField = static_cast<float>(value);
}

std::string ReadEnvString(const EnvParameter& p, const CGameContext& ctx) {
  return p.stringField != nullptr ? ctx.*p.stringField : std::string();
}

void WriteEnvString(const EnvParameter& p, CGameContext& ctx, std::string_view value) {
  if (p.stringField != nullptr) (ctx.*p.stringField).assign(value);
}

namespace {

// The entry of a field (not a scene switch), reporting the other two outcomes.
const EnvParameter* Field(std::string_view name, EnvKind kind, EnvResult& result, EnvSceneSwitch* sw) {
  const EnvParameter* p = FindEnvParameter(name, kind);
  if (p == nullptr) {
    result = EnvResult::Unknown;
    return nullptr;
  }
  if (p->sceneSwitch != EnvSceneSwitch::None) {
    // Written only for a scene switch; on the other two outcomes the caller's variable keeps its
    // old value, so the result must be checked first.
    if (sw != nullptr) *sw = p->sceneSwitch;
    result = EnvResult::SceneSwitch;
    return nullptr;
  }
  result = EnvResult::Done;
  return p;
}

}  // namespace

EnvResult GetEnvInt(const CGameContext& ctx, std::string_view name, int& value, EnvSceneSwitch* sw) {
  EnvResult r;
  // Field sets r on every path. The caller's value changes only on Done, so a default placed there
  // beforehand survives an unknown name.
  if (const EnvParameter* p = Field(name, EnvKind::Int, r, sw)) value = ReadEnvInt(*p, ctx);
  return r;
}

EnvResult SetEnvInt(CGameContext& ctx, std::string_view name, int value, EnvSceneSwitch* sw) {
  EnvResult r;
  if (const EnvParameter* p = Field(name, EnvKind::Int, r, sw)) WriteEnvInt(*p, ctx, value);
  return r;
}

EnvResult GetEnvFloat(const CGameContext& ctx, std::string_view name, double& value) {
  EnvResult r;
  // No switch pointer is passed because the table has switches of kind Int only.
  if (const EnvParameter* p = Field(name, EnvKind::Float, r, nullptr)) value = ReadEnvFloat(*p, ctx);
  return r;
}

EnvResult SetEnvFloat(CGameContext& ctx, std::string_view name, double value) {
  EnvResult r;
  if (const EnvParameter* p = Field(name, EnvKind::Float, r, nullptr)) WriteEnvFloat(*p, ctx, value);
  return r;
}

EnvResult GetEnvString(const CGameContext& ctx, std::string_view name, std::string& value) {
  EnvResult r;
  if (const EnvParameter* p = Field(name, EnvKind::String, r, nullptr)) value = ReadEnvString(*p, ctx);
  return r;
}

EnvResult SetEnvString(CGameContext& ctx, std::string_view name, std::string_view value) {
  EnvResult r;
  if (const EnvParameter* p = Field(name, EnvKind::String, r, nullptr)) WriteEnvString(*p, ctx, value);
  return r;
}
