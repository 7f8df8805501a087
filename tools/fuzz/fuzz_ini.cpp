// The ini layer and the settings record: a load, a save and a load keep every value and the
// text; the settings record reads any file and writes back what it read.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/base/CSetting.h"
#include "platform/os/IniFile.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterPrivateFolder();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  os::IniFile first;
  first.LoadText(text);
  const std::string before = first.Get("Setting", "Fps").value_or("(none)");
  first.Set("Setting", "ShowInfo", "1");
  const std::string saved = first.Text();
  os::IniFile second;
  second.LoadText(saved);
  if (second.Text() != saved) __builtin_trap();
  if (second.Get("Setting", "ShowInfo") != "1") __builtin_trap();
  if (second.Get("Setting", "Fps").value_or("(none)") != before) __builtin_trap();

  fuzz::WriteInput("Pellory.ini", data, size);
  CSetting setting("Pellory.ini");
  setting.Save("Pellory.ini");
  CSetting again("Pellory.ini");
  if (again.ResolutionWidth != setting.ResolutionWidth || again.Fps != setting.Fps ||
      again.NormalGame_PlayCount != setting.NormalGame_PlayCount ||
      again.AD_CloudScene_SceneFile_Title != setting.AD_CloudScene_SceneFile_Title) {
    __builtin_trap();
  }
  return 0;
}
