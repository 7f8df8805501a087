#include "platform/os/IniFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/AtomicFile.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberText.h"

// The text is UTF-8 throughout; SimpleIni needs no conversion layer for it.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace os {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    s = s.substr(1, s.size() - 2);
  }
  return s;
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos || s.find('\0') != std::string_view::npos;
}

bool IsCommentOrBlank(std::string_view line) {
  line = Trim(line);
  return line.empty() || line.front() == ';' || line.front() == '#';
}

// The comment lines after the last section or key of the text: SimpleIni keeps the comments that
// precede an entry but drops these, so they are carried separately.
std::string TrailingComments(std::string_view text) {
  size_t end = text.size();
  size_t cut = text.size();
  while (end > 0) {
    size_t start = text.rfind('\n', end - 1);
    start = (start == std::string_view::npos) ? 0 : start + 1;
    if (!IsCommentOrBlank(text.substr(start, end - start))) break;
    cut = start;
    if (start == 0) {
      cut = 0;
      break;
    }
    end = start - 1;
  }
  std::string tail(text.substr(cut));
  // Only worth keeping when it holds a comment.
  bool any = false;
  size_t pos = 0;
  while (pos < tail.size()) {
    size_t nl = tail.find('\n', pos);
    if (nl == std::string::npos) nl = tail.size();
    std::string_view line = Trim(std::string_view(tail).substr(pos, nl - pos));
    if (!line.empty()) any = true;
    pos = nl + 1;
  }
  return any ? tail : std::string();
}

}  // namespace

struct IniFile::Impl {
  CSimpleIniA ini{/*utf8*/ true, /*multiKey*/ false, /*multiLine*/ false};
  std::string leading;     // a file of comments only
  std::string trailing;    // comments after the last entry
  std::string failedPath;  // the path whose load failed (never overwritten)

  Impl() { Configure(); }
  void Configure() {
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
    ini.SetQuotes(false);
  }
  void Reset() {
    ini.Reset();
    Configure();
    leading.clear();
    trailing.clear();
    failedPath.clear();
  }
  void Parse(std::string_view text) {
    Reset();
    if (text.empty()) return;
    ini.LoadData(text.data(), text.size());
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    if (sections.empty()) {
      // Comments only: keep the text as it is, ahead of anything written later.
      ini.Reset();
      Configure();
      leading = TrailingComments(text);
    } else {
      trailing = TrailingComments(text);
    }
  }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile::LoadResult IniFile::Load(const std::string& path) {
  impl_->Reset();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    if (errno == ENOENT || errno == ENOTDIR) return LoadResult::Missing;
    impl_->failedPath = path;
    return LoadResult::Failed;
  }
  std::string text;
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) {
    impl_->failedPath = path;
    return LoadResult::Failed;
  }
  impl_->Parse(text);
  return LoadResult::Loaded;
}

void IniFile::LoadText(std::string_view text) { impl_->Parse(text); }

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const std::string s(section), k(key);
  const char* value = impl_->ini.GetValue(s.c_str(), k.c_str(), nullptr);
  if (value == nullptr) return std::nullopt;
  return std::string(Unquote(value));
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  std::optional<std::string> v = Get(section, key);
  return v ? *v : std::string(defaultValue);
}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  std::optional<std::string> v = Get(section, key);
  return v ? ParseLeadingInt(*v) : defaultValue;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
      Trim(key).empty()) {
    DebugOutputF("failed:IniFile::Set([%.*s] %.*s): the name or value cannot be stored\n",
                 static_cast<int>(section.size()), section.data(), static_cast<int>(key.size()), key.data());
    return false;
  }
  const std::string s(section), k(key), v(value);
  return impl_->ini.SetValue(s.c_str(), k.c_str(), v.c_str()) >= 0;
}

std::string IniFile::Text() const {
  std::string out = impl_->leading;
  if (!out.empty() && out.back() != '\n') out += '\n';
  impl_->ini.Save(out, false);
  if (!impl_->trailing.empty()) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += impl_->trailing;
  }
  return out;
}

bool IniFile::Save(const std::string& path) const {
  if (!impl_->failedPath.empty() && impl_->failedPath == path) {
    DebugOutputF("failed:WriteIniFile(%s): the file could not be read, so it is not replaced\n", path.c_str());
    return false;
  }
  std::string error;
  if (!WriteFileAtomically(path, Text(), &error)) {
    DebugOutputF("failed:WriteIniFile(%s): %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key, int defaultValue) {
  IniFile ini;
  ini.Load(path);
  return ini.GetInt(section, key, defaultValue);
}

std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
  IniFile ini;
  ini.Load(path);
  return ini.GetString(section, key, defaultValue);
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  IniFile ini;
  if (ini.Load(path) == IniFile::LoadResult::Failed) {
    DebugOutputF("failed:WriteIniFile(%s): the file could not be read, so it is not replaced\n", path.c_str());
    return false;
  }
  if (!ini.Set(section, key, value)) return false;
  return ini.Save(path);
}

}  // namespace os
