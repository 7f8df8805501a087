/*
 * Moves the settings between the record and its ini file by walking one table, kKeys, whose rows
 * tie a section and a key name to a member and its default. The default constructor, Load and Save
 * loop over the same rows, so a new setting needs a member, a row and a new row count. Load
 * assigns every member that has a row, while Save reads the existing file first and sets its keys
 * over it. Both get their path from SettingFilePath, and an empty path means that no file is
 * touched.
 */
#include "framework/base/CSetting.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "platform/os/DebugOutput.h"
#include "platform/os/IniFile.h"
#include "platform/os/NumberText.h"
#include "platform/os/Path.h"
#include "platform/os/TextUnits.h"

namespace {

constexpr size_t kPathUnits = 260;     // including the terminator
constexpr size_t kStringUnits = 1024;  // including the terminator

enum class Kind { Int, Float, String };

// One row of the table. The kind tells which of the three member pointers and which default is in
// use; the other pointers are null, so code must switch on the kind before it follows one.
struct Key {
  const char* section;
  const char* name;
  Kind kind;
  int CSetting::*intField;
  float CSetting::*floatField;
  std::string CSetting::*stringField;
  int intDefault;
  float floatDefault;
  const char* stringDefault;
};

constexpr Key IntKey(const char* section, const char* name, int CSetting::*field, int def) {
  return {section, name, Kind::Int, field, nullptr, nullptr, def, 0.0f, nullptr};
}
constexpr Key StringKey(const char* name, std::string CSetting::*field, const char* def) {
  return {"Advanced", name, Kind::String, nullptr, nullptr, field, 0, 0.0f, def};
}

// Uses one word as both the key's name and the member's name, so the two cannot drift apart:
// SETTING_INT(Fps, 30) becomes IntKey("Setting", "Fps", &CSetting::Fps, 30).
#define SETTING_INT(name, def) IntKey("Setting", #name, &CSetting::name, def)

// Every key of the file with its default, in the order of the file.
const Key kKeys[] = {
    SETTING_INT(IsFullscreenMode, 0),
    SETTING_INT(ResolutionWidth, 1024),
    SETTING_INT(ResolutionHeight, 768),
    SETTING_INT(IsResolutionAspectRatio, 1),
    {"Setting", "AspectRatio", Kind::Float, nullptr, &CSetting::AspectRatio, nullptr, 0, 1.3333f, nullptr},
    SETTING_INT(Vsync, 1),
    SETTING_INT(MultiSample, 1),
    SETTING_INT(Fps, 30),
    SETTING_INT(OutputLog, 0),
    SETTING_INT(LogLevelMin, 0),
    SETTING_INT(ShowInfo, 0),
    SETTING_INT(Input_1_Up, 200),
    SETTING_INT(Input_1_Down, 208),
    SETTING_INT(Input_1_Left, 203),
    SETTING_INT(Input_1_Right, 205),
    SETTING_INT(Input_1_Button01, 44),
    SETTING_INT(Input_1_Button02, 45),
    SETTING_INT(Input_2_Up, 264),
    SETTING_INT(Input_2_Down, 258),
    SETTING_INT(Input_2_Left, 260),
    SETTING_INT(Input_2_Right, 262),
    SETTING_INT(Input_2_Button01, 384),
    SETTING_INT(Input_2_Button02, 385),
    SETTING_INT(Input_SwitchShowInfo, 57),
    IntKey("Record", "NormalGame_PlayCount", &CSetting::NormalGame_PlayCount, 0),
    IntKey("Record", "NormalGame_WinCount", &CSetting::NormalGame_WinCount, 0),
    IntKey("Advanced", "AD_CloudScene_TextureWidth", &CSetting::AD_CloudScene_TextureWidth, 256),
    IntKey("Advanced", "AD_CloudScene_TextureHeight", &CSetting::AD_CloudScene_TextureHeight, 256),
    StringKey("AD_CloudScene_SceneFile_Title", &CSetting::AD_CloudScene_SceneFile_Title, ".\\others\\title_3.dat"),
    StringKey("AD_CloudScene_SceneFile_Menu", &CSetting::AD_CloudScene_SceneFile_Menu, ".\\others\\menu_3.dat"),
    StringKey("AD_CloudScene_SceneFile_Game", &CSetting::AD_CloudScene_SceneFile_Game, ".\\others\\game_3.dat"),
    IntKey("Advanced", "AD_CloudScene_StartSkipFrame_Title", &CSetting::AD_CloudScene_StartSkipFrame_Title, 300),
    IntKey("Advanced", "AD_CloudScene_StartSkipFrame_Menu", &CSetting::AD_CloudScene_StartSkipFrame_Menu, 100),
    IntKey("Advanced", "AD_CloudScene_StartSkipFrame_Game", &CSetting::AD_CloudScene_StartSkipFrame_Game, 700),
};

#undef SETTING_INT

// Stops the build when a row is added or lost without this count being changed. It does not notice
// a member without a row, which would stay at its zero and be neither loaded nor saved.
static_assert(std::size(kKeys) == 34);

// A settings string cut to what its 1024-unit buffer holds, with a debugger line when cut.
std::string Limited(const Key& key, const std::string& value) {
  // Lengths are counted in UTF-16 units, not bytes. A value of 1023 units passes whole, and one of
  // 1024 is cut to 1023, because the terminator needs the last place.
  if (os::Utf16Length(value) < kStringUnits) return value;
  os::DebugOutputF("failed:CSetting %s is longer than %zu characters and was cut\n", key.name, kStringUnits - 1);
  return os::TruncateToUtf16Units(value, kStringUnits - 1);
}

}  // namespace

std::string SettingFilePath(const std::string& fileName) {
  const std::string dir = os::CurrentDirectory();
  const std::string name = os::ToNativePath(fileName);
  const std::string path = dir + "/" + name;
  // At most 259 units pass, since the limit includes the terminator. A directory of 250 units and
  // a name of 11 give 250 + 1 + 11 = 262, which is refused although each part alone would fit.
  if (os::Utf16Length(name) >= kPathUnits || os::Utf16Length(dir) >= kPathUnits ||
      os::Utf16Length(path) >= kPathUnits) {
    os::DebugOutputF("failed:CSetting path is longer than %zu characters: %s\n", kPathUnits - 1, path.c_str());
    return std::string();
  }
  return path;
}

CSetting::CSetting() {
  for (const Key& key : kKeys) {
    switch (key.kind) {
      case Kind::Int: this->*key.intField = key.intDefault; break;
      case Kind::Float: this->*key.floatField = key.floatDefault; break;
      case Kind::String: this->*key.stringField = key.stringDefault; break;
    }
  }
}

// The default constructor is not run here and need not be: Load gives each key's member a value,
// from the file or from the table.
CSetting::CSetting(const std::string& fileName) { Load(fileName); }

const CSetting& CSetting::Defaults() {
  // Built on the first call and shared by all later ones, so the returned reference stays good
  // while the program runs.
  static const CSetting defaults;
  return defaults;
}

void CSetting::Load(const std::string& fileName) {
  os::IniFile ini;
  const std::string path = SettingFilePath(fileName);
  if (!path.empty()) ini.Load(path);  // a missing or unreadable file leaves every default
  for (const Key& key : kKeys) {
    switch (key.kind) {
      case Kind::Int:
        this->*key.intField = ini.GetInt(key.section, key.name, key.intDefault);
        break;
      case Kind::Float: {
        // The default is turned into text and parsed back, so a missing key takes the same path as
        // one that was written to the file.
        const std::string text = ini.GetString(key.section, key.name, os::FormatFixed(key.floatDefault));
        this->*key.floatField = static_cast<float>(os::ParseDouble(Limited(key, text)));
        break;
      }
      case Kind::String:
        this->*key.stringField = Limited(key, ini.GetString(key.section, key.name, key.stringDefault));
        break;
    }
  }
}

bool CSetting::Save(const std::string& fileName, RecordKeys record) const {
  const std::string path = SettingFilePath(fileName);
  if (path.empty()) return false;
  os::IniFile ini;
  // Reading first keeps the entries that the table does not know. A failed read ends the save,
  // because writing from an empty record would lose whatever the file holds.
  if (ini.Load(path) == os::IniFile::LoadResult::Failed) {
    os::DebugOutputF("failed:CSetting::Save(%s): the file cannot be read\n", path.c_str());
    return false;
  }
  for (const Key& key : kKeys) {
    // The string_view makes this a comparison of characters; two plain char pointers would be
    // compared by address.
    if (record == RecordKeys::Keep && std::string_view(key.section) == "Record") continue;
    switch (key.kind) {
      case Kind::Int:
        ini.Set(key.section, key.name, os::FormatInt(this->*key.intField));
        break;
      case Kind::Float:
        ini.Set(key.section, key.name, os::FormatFixed(static_cast<double>(this->*key.floatField)));
        break;
      case Kind::String:
        // The limit is applied again here because the members are public and may have been given a
        // longer string since the load.
        ini.Set(key.section, key.name, Limited(key, this->*key.stringField));
        break;
    }
  }
  return ini.Save(path);
}

void CSetting::ResetInputToDefault() {
  const CSetting& d = Defaults();
  // The codes are listed by hand, as the table does not mark which rows are input codes; a new one
  // must be added here as well as in the table.
  for (int CSetting::*code : {&CSetting::Input_1_Up, &CSetting::Input_1_Down, &CSetting::Input_1_Left,
                              &CSetting::Input_1_Right, &CSetting::Input_1_Button01, &CSetting::Input_1_Button02,
                              &CSetting::Input_2_Up, &CSetting::Input_2_Down, &CSetting::Input_2_Left,
                              &CSetting::Input_2_Right, &CSetting::Input_2_Button01, &CSetting::Input_2_Button02,
                              &CSetting::Input_SwitchShowInfo})
    this->*code = d.*code;
}
