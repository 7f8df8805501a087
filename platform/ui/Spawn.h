#pragma once
// Starting another program directly, never through a shell: an argument vector, a working
// directory, and only a regular executable file.
#include <string>
#include <sys/types.h>
#include <vector>

namespace ui {

struct SpawnResult {
  bool ok = false;
  pid_t pid = -1;
  std::string error;  // why it failed, for the user
};

// Starts program (an absolute path, or one relative to the current directory) with the
// arguments (argument 0 is the program's path) in workingDirectory, without waiting for it.
SpawnResult Spawn(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory);

}  // namespace ui
