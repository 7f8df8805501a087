#include "platform/os/IniFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/os/AtomicFile.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberText.h"
#include "platform/os/ReadFile.h"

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

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A value that reading would change (blanks at its ends, or one pair of matching quotes around
// it) is written inside quotes, which the reader takes off again.
std::string StoredValue(std::string_view value) {
  const bool blankEnd = !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                                           value.back() == '\t');
  const bool quoted =
      value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
  if (blankEnd || quoted) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// The file as its lines, each kept exactly as it stands (without its line end). A line is a
// section header ("[name]", optionally followed by a comment), a key ("key=value", the key not
// empty), or other text: blank lines, comments and malformed lines, which the reader ignores and
// the writer keeps where they are. Lines end at '\n'; a '\r' before it makes the line end "\r\n",
// which is written back as it was; any other '\r' and every other byte (NUL included) is part of
// the line's text. New lines end as the file's first line does. A byte-order mark at the start of
// the file is kept and written back, and is no part of the first line.
struct IniFile::Impl {
  enum class Kind { Other, Section, Key };
  struct Line {
    std::string text;
    Kind kind = Kind::Other;
    std::string name;       // the section's or the key's name, trimmed
    size_t valueStart = 0;  // keys: where the value starts in text (after '=')
    bool crlf = false;      // the line ends in "\r\n"
  };
  std::vector<Line> lines;
  bool byteOrderMark = false;
  std::string failedPath;  // the path whose load failed (never overwritten)

  void Reset() {
    lines.clear();
    byteOrderMark = false;
    failedPath.clear();
  }

  static Line Classify(std::string text) {
    Line line;
    line.text = std::move(text);
    const std::string_view t = Trim(line.text);
    if (t.empty() || t.front() == ';' || t.front() == '#') return line;
    if (t.front() == '[') {
      const size_t close = t.find(']');
      if (close == std::string_view::npos) return line;  // no closing bracket: not a header
      const std::string_view rest = Trim(t.substr(close + 1));
      if (!rest.empty() && rest.front() != ';' && rest.front() != '#') return line;
      line.kind = Kind::Section;
      line.name = std::string(Trim(t.substr(1, close - 1)));
      return line;
    }
    const size_t eq = line.text.find('=');
    if (eq == std::string::npos) return line;
    const std::string_view key = Trim(std::string_view(line.text).substr(0, eq));
    if (key.empty()) return line;
    line.kind = Kind::Key;
    line.name = std::string(key);
    line.valueStart = eq + 1;
    return line;
  }

  void Parse(std::string_view text) {
    Reset();
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      byteOrderMark = true;
      text.remove_prefix(kByteOrderMark.size());
    }
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      const size_t next = end == std::string_view::npos ? text.size() : end + 1;
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      const bool crlf = end < text.size() && !line.empty() && line.back() == '\r';
      if (crlf) line.remove_suffix(1);
      lines.push_back(Classify(std::string(line)));
      lines.back().crlf = crlf;
      pos = next;
    }
  }

  // The first key line of that name in a section of that name; -1 when there is none.
  long FindKey(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      if (l.kind == Kind::Section) inSection = SameName(l.name, section);
      if (l.kind == Kind::Key && inSection && SameName(l.name, key)) return static_cast<long>(i);
    }
    return -1;
  }

  Line NewLine(std::string text) const {
    Line line = Classify(std::move(text));
    line.crlf = !lines.empty() && lines.front().crlf;
    return line;
  }

  void SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const long at = FindKey(section, key);
    if (at >= 0) {
      Line& l = lines[static_cast<size_t>(at)];
      l.text = l.text.substr(0, l.valueStart) + StoredValue(value);
      return;
    }
    const std::string text = std::string(key) + "=" + StoredValue(value);
    // After the last key of the first section of that name, or right after its header.
    long insertAfter = -1;
    bool inFirst = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      if (l.kind == Kind::Section) {
        if (inFirst) break;
        if (SameName(l.name, section)) {
          inFirst = true;
          insertAfter = static_cast<long>(i);
        }
      } else if (l.kind == Kind::Key && inFirst) {
        insertAfter = static_cast<long>(i);
      }
    }
    if (insertAfter >= 0) {
      lines.insert(lines.begin() + insertAfter + 1, NewLine(text));
      return;
    }
    if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back(NewLine(""));
    lines.push_back(NewLine("[" + std::string(section) + "]"));
    lines.push_back(NewLine(text));
  }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IniFile::LoadResult IniFile::Load(const std::string& path) {
  impl_->Reset();
  std::string text;
  const ReadFileResult read = ReadFile(path, text);
  if (read == ReadFileResult::CannotOpen && (errno == ENOENT || errno == ENOTDIR)) return LoadResult::Missing;
  if (read != ReadFileResult::Ok) {
    impl_->failedPath = path;
    return LoadResult::Failed;
  }
  impl_->Parse(text);
  return LoadResult::Loaded;
}

void IniFile::LoadText(std::string_view text) { impl_->Parse(text); }

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const long at = impl_->FindKey(section, key);
  if (at < 0) return std::nullopt;
  const Impl::Line& l = impl_->lines[static_cast<size_t>(at)];
  return std::string(Unquote(std::string_view(l.text).substr(l.valueStart)));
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
  const std::string_view trimmedKey = Trim(key);
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
      trimmedKey.empty() || trimmedKey.front() == '[' || trimmedKey.front() == ';' || trimmedKey.front() == '#') {
    DebugOutputF("failed:IniFile::Set([%.*s] %.*s): the name or value cannot be stored\n",
                 static_cast<int>(section.size()), section.data(), static_cast<int>(key.size()), key.data());
    return false;
  }
  impl_->SetValue(section, key, value);
  return true;
}

std::string IniFile::Text() const {
  std::string out;
  if (impl_->byteOrderMark) out += kByteOrderMark;
  for (const Impl::Line& l : impl_->lines) {
    out += l.text;
    out += l.crlf ? "\r\n" : "\n";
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
