#pragma once
// Settings files in the classic "[section]" / "key=value" form.
//
// Sections and keys are matched without regard to case. A value is read trimmed of surrounding
// blanks, with one pair of matching surrounding quotes (" or ') removed. Writing a value keeps
// every other key, comment and the order of the file, and creates the file, section and key when
// they are missing; the file is replaced atomically (see AtomicFile.h). A failed write is
// reported on the debug output, never silently dropped. Paths here are native paths.
//
// Every line the reader does not understand (a section line without its closing bracket, a line
// without '=', stray bytes) is kept as it stands, where it stands, and ignored; so a load and a
// save never lose a value or turn a comment or a damaged line into a live key.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace os {

class IniFile {
public:
  enum class LoadResult { Loaded, Missing, Failed };

  IniFile();
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // Replaces the content with the file's. Missing: the file does not exist (the content is
  // empty). Failed: it exists but cannot be read (the content is empty, and Save refuses to
  // overwrite it).
  LoadResult Load(const std::string& path);
  // Replaces the content with text in ini form (tests, in-memory use).
  void LoadText(std::string_view text);

  // The value of the key, trimmed and unquoted; nullopt when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // The value, or the default when the section or key is missing.
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // The leading integer of the value (ParseLeadingInt), or the default when it is missing.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

  // Sets a value, creating the section and key at the end when they are missing. Refuses (with a
  // debug line, returning false) names and values that would break the file's line structure.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // The file's text as it would be written.
  std::string Text() const;
  // Writes the content to path atomically. False (with one debug line) when it failed or when
  // the last Load of this path reported Failed.
  bool Save(const std::string& path) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One-call helpers: each reads (and for a write, rewrites) the whole file.
int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key, int defaultValue);
std::string ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                              std::string_view defaultValue);
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace os
