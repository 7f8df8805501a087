#pragma once
// Every Lua state of the program is made here, as a sandbox:
// - no native code: package.loadlib and the C searchers of require are gone, and require finds
//   only Lua files under the working directory's "scripts" folder;
// - text chunks only: precompiled chunks are refused wherever a chunk is loaded;
// - no file outside the working directory (the data folder) is read, and none is written;
// - an instruction-count hook ends a run that exceeds its budget or whose stop flag was set;
// - an allocator that refuses to grow the state beyond its memory limit (a Lua memory error).
// The computer players get the standard libraries less what acts outside the game (os.exit,
// os.execute, os.remove, os.rename, os.setlocale, os.tmpname, io.popen, io.tmpfile, the debug
// functions that change the running program); io.open opens files read-only.
#include <lua.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lua {

enum class LibrarySet {
  MathAndPackage,  // scene and effect scripts
  Standard,        // computer-player scripts
};

inline constexpr std::size_t kDefaultMemoryLimit = std::size_t{256} << 20;
// A scene or effect script that runs longer than this in one run is ended.
inline constexpr std::uint64_t kSceneInstructionBudget = 100'000'000;
// The budget the scene and effect runners give their runs: kSceneInstructionBudget, unless a tool
// (the fuzz targets) lowers it so that an endless loop costs it little.
std::uint64_t SceneInstructionBudget();
void SetSceneInstructionBudget(std::uint64_t budget);
// Instructions a script may still run after its stop flag is seen, so that a script that polls
// the flag returns its own answer; then the run is ended.
inline constexpr std::uint64_t kStopGraceInstructions = 20'000;

struct SandboxCreateInfo {
  LibrarySet libraries = LibrarySet::MathAndPackage;
  std::size_t memoryLimit = kDefaultMemoryLimit;
  std::uint64_t instructionBudget = 0;          // 0: no budget
  const std::atomic<bool>* stopFlag = nullptr;  // set by any thread: the run is ended soon after
  std::uint64_t stopGrace = kStopGraceInstructions;
};

class Sandbox {
public:
  // Null when the state cannot be made (no memory).
  static std::unique_ptr<Sandbox> Create(const SandboxCreateInfo& info);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  lua_State* State() const { return state_; }
  std::size_t MemoryInUse() const;
  // True once the allocator refused a request (the script got a memory error).
  bool MemoryRefused() const;
  // True once the hook ended the run (budget spent or stop requested).
  bool Ended() const;

  struct Control;

private:
  Sandbox() = default;
  std::unique_ptr<Control> control_;
  lua_State* state_ = nullptr;
};

// Loads a Lua text file at a program path ("scripts\a.lua" or "scripts/a.lua") that stays inside
// the working directory; the chunk is named after the path as given. Results as luaL_loadfile:
// 0, or an error code with the message on the stack ("cannot open <path>" when the file is
// missing or outside the working directory; precompiled chunks are refused). A first line
// starting with '#' is skipped, as luaL_loadfile does.
int LoadScriptFile(lua_State* L, std::string_view path);
// The same for text in memory.
int LoadScriptBuffer(lua_State* L, std::string_view text, const char* chunkName);

// The value at index as error text, without asking Lua for memory (so it is safe outside a
// protected call, also when the state is at its memory limit): a string as it is, a number
// printed, anything else a placeholder naming its type.
std::string ErrorText(lua_State* L, int index);

}  // namespace lua
