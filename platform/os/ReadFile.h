#pragma once
// Reading a whole file into memory, with the same checks wherever the program does it: the file
// must open, every byte must read (a folder in place of the file is a read error), and it must
// not be larger than the caller's limit, which is checked before the text is allocated.
#include <cstddef>
#include <string>
#include <string_view>

namespace os {

enum class ReadFileResult { Ok, CannotOpen, CannotRead, TooLarge };

// Text files of the program (scripts, effects, settings) are far below this.
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{64} << 20;

// Reads the file at a program path (converted with ToNativePath) into out, which is cleared
// first and left empty on failure.
ReadFileResult ReadFile(std::string_view path, std::string& out, std::size_t maxBytes = kMaxReadFileBytes);

// "cannot open the file", "cannot read the file", "the file is too large".
const char* ReadFileErrorText(ReadFileResult result);

}  // namespace os
