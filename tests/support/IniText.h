#pragma once
// Reading an ini file's text in tests: its entries in file order, or its values by key.
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct IniEntry {
  std::string section, key, value;
};

inline std::vector<IniEntry> ParseIni(const std::string& text) {
  std::vector<IniEntry> out;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    out.push_back({section, line.substr(0, eq), line.substr(eq + 1)});
  }
  return out;
}

// Values by key (the keys of the settings file are unique across its sections).
inline std::map<std::string, std::string> IniValues(const std::string& text) {
  std::map<std::string, std::string> values;
  for (const IniEntry& e : ParseIni(text)) values[e.key] = e.value;
  return values;
}

}  // namespace testsupport
