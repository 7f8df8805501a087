#pragma once
// Replacing a file so that a crash or a full disk never leaves half of it: the new content goes
// to a temporary file in the same folder, is flushed to the disk, and is renamed over the old
// file in one step.
#include <string>
#include <string_view>

namespace os {

// Writes data to the native path atomically. On failure the old file (if any) is unchanged, the
// temporary file is removed, false is returned and *error (when given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

}  // namespace os
