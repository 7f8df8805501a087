/*
 * Checks the program and the working directory before starting a child, so common failures come
 * back as a text for the user; the first check that fails ends the call.
 */
#include "platform/ui/Spawn.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace ui {

SpawnResult Spawn(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory) {
  SpawnResult result;
  struct stat st {};
  if (program.empty() || ::stat(program.c_str(), &st) != 0) {
    result.error = program.empty() ? "no program given" : std::strerror(errno);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = "not a regular file";
    return result;
  }
  if (::access(program.c_str(), X_OK) != 0) {
    result.error = "not executable";
    return result;
  }
  struct stat dir {};
  if (::stat(workingDirectory.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) {
    result.error = "the working directory " + workingDirectory + " does not exist";
    return result;
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  // Starts at 1 because the program's path takes the place of argument 0: {"x", "-v"} becomes
  // {program, "-v", null}.
  for (size_t i = 1; i < arguments.size(); ++i) argv.push_back(const_cast<char*>(arguments[i].c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Applied in the child, so this process keeps its own directory.
  posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  pid_t pid = -1;
  // posix_spawn returns the error number instead of setting errno.
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    result.error = std::strerror(rc);
    return result;
  }
  // The child is not waited for here; the caller gets its pid.
  result.ok = true;
  result.pid = pid;
  return result;
}

}  // namespace ui
