#pragma once
// Paths: the program writes them with backslashes ("models\sphere.x", ".\others\title_3.dat"),
// relative to the working directory, in UTF-8. They become POSIX paths in one place, at the
// point where a file is opened.
#include <cstdio>
#include <string>
#include <string_view>

namespace os {

// "a\b\c.x" -> "a/b/c.x"; a leading ".\" stays "./". Forward slashes pass unchanged.
std::string ToNativePath(std::string_view path);

// fopen of a program path (converted with ToNativePath).
std::FILE* OpenPath(std::string_view path, const char* mode);

// True when a regular file exists at the program path.
bool FileExists(std::string_view path);

// The current working directory (UTF-8), without a trailing slash.
std::string CurrentDirectory();

// A relative path that stays inside the working directory: not empty, not absolute, and no
// component "..". Used where a path comes from a script or a file.
bool IsSafeRelativePath(std::string_view path);

}  // namespace os
