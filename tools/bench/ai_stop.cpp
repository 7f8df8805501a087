// How long a computer player's search takes to end after Cancel, when its script never polls
// AI.IsBroken: from Cancel until the worker has stored its move (the thinker joined). The goal is
// well under 50 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ai/CGame_AIThinker.h"
#include "rules/CGame_Rules.h"

namespace {

void BM_CancelANeverPollingSearch(benchmark::State& state, const char* body) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pellory-bench-ai-stop";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::ofstream("loop.lua") << "function move() " << body << " end";
  CGame_Rules rules;
  rules.Reset(kChipRed);
  for (auto _ : state) {
    CGame_AIThinker thinker;
    thinker.Start("loop.lua", rules.GetTurnChip(), rules.GetTurnCount(), rules.GetBoard(), rules.GetHistory());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the script is running
    const auto start = std::chrono::steady_clock::now();
    thinker.Cancel();
    thinker.Join();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(BM_CancelANeverPollingSearch, lua_loop, "local n = 0 while true do n = n + 1 end")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CancelANeverPollingSearch, library_calls,
                  "while true do local x, y = AI.GetPutable(0) AI.PutAndFlip(x, y) AI.Undo() end")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CancelANeverPollingSearch, pcall_loop,
                  "while true do pcall(function() while true do end end) end")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
