// Headless matches between two computer-player levels (a developer tool): each opening is played
// twice with the colours swapped, the searches run through the thinkers as in the game, several
// games at once. Prints wins, losses and draws of the first level and the time per move.
//
//   pellory_match --a 5 --b 4 [--openings 50] [--plies 4] [--jobs 8] [--data DIR]
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ai/MatchGame.h"

namespace {

struct Args {
  int a = 5;
  int b = 4;
  int openings = 50;
  int plies = 4;
  int jobs = 8;
  std::string data = PELLORY_DATA_DIR;
};

// Options are read as name and value pairs, so complete input leaves argc odd: "--a 5 --b 4" gives
// 5. A trailing name without a value is never looked at by the loop, but makes argc even and so
// fails the parse.
bool Parse(int argc, char** argv, Args& args) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    const char* v = argv[i + 1];
    if (k == "--a") args.a = std::atoi(v);
    else if (k == "--b") args.b = std::atoi(v);
    else if (k == "--openings") args.openings = std::atoi(v);
    else if (k == "--plies") args.plies = std::atoi(v);
    else if (k == "--jobs") args.jobs = std::max(1, std::atoi(v));
    else if (k == "--data") args.data = v;
    else return false;
  }
  return argc % 2 == 1;
}

// The path is relative and depends on main having entered the data folder first.
std::string Script(int level) { return "scripts/ai/level" + std::to_string(level) + ".lua"; }

struct Stats {
  std::vector<double> ms;
  void Print(const char* name) const {
    // An empty list would leave no median to index and no last element.
    if (ms.empty()) return;
    // Sorting a copy keeps the recorded order and puts the slowest move last. With an even count
    // the median is the upper middle value: of 4 moves, s[2].
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    double sum = 0;
    for (double v : s) sum += v;
    std::printf("  %s: %zu moves, mean %.1f ms, median %.1f ms, slowest %.1f ms\n", name, s.size(), sum / s.size(),
                s[s.size() / 2], s.back());
  }
};

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr, "usage: %s --a LEVEL --b LEVEL [--openings N] [--plies N] [--jobs N] [--data DIR]\n", argv[0]);
    return 2;
  }
  // The working directory belongs to the whole process, so it is set before any worker starts.
  if (chdir(args.data.c_str()) != 0) {
    std::fprintf(stderr, "cannot enter the data folder %s\n", args.data.c_str());
    return 2;
  }
  const auto openings = match::Openings(args.plies, args.openings);
  // Counted from the openings actually returned, which need not match the number asked for.
  const int games = static_cast<int>(openings.size()) * 2;
  std::atomic<int> next{0};
  std::mutex mutex;
  int wins = 0, losses = 0, draws = 0, illegal = 0, discsA = 0, discsB = 0;
  Stats timeA, timeB;
  auto worker = [&] {
    // The atomic increment hands each game number to exactly one worker, whatever the number of
    // jobs.
    for (int g = next++; g < games; g = next++) {
      // Games 6 and 7 both play opening 3; level a is red in 6 and yellow in 7.
      const bool aIsRed = g % 2 == 0;
      const std::string scripts[2] = {Script(aIsRed ? args.a : args.b), Script(aIsRed ? args.b : args.a)};
      const match::GameResult r = match::PlayGame(scripts, openings[g / 2]);
      const int a = aIsRed ? r.red : r.yellow;
      const int b = aIsRed ? r.yellow : r.red;
      // Taken only after the game is over, so games run in parallel and just the tallying waits.
      std::lock_guard<std::mutex> lock(mutex);
      wins += a > b;
      losses += a < b;
      draws += a == b;
      illegal += r.illegal;
      discsA += a;
      discsB += b;
      for (const match::MoveTime& t : r.times) {
        // Side 0 is red. In an odd game a is yellow, so side 1 gives false == false and the time
        // goes to a.
        const bool byA = (t.side == 0) == aIsRed;
        (byA ? timeA : timeB).ms.push_back(t.ms);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int j = 0; j < args.jobs; ++j) pool.emplace_back(worker);
  // The totals are read without the lock below, which holds only once every worker has ended.
  for (std::thread& t : pool) t.join();

  // A draw counts half: 6 wins and 2 draws in 10 games score 0.7, printed as 70.0%.
  const double score = games > 0 ? (wins + 0.5 * draws) / games : 0;
  std::printf("level %d vs level %d: %d games from %zu openings of %d plies, both colours\n", args.a, args.b, games,
              openings.size(), args.plies);
  std::printf("  level %d: %d wins, %d losses, %d draws, score %.1f%%, discs %d-%d\n", args.a, wins, losses, draws,
              100.0 * score, discsA, discsB);
  if (illegal > 0) std::printf("  %d games stopped on a rejected move\n", illegal);
  timeA.Print(("level " + std::to_string(args.a)).c_str());
  timeB.Print(("level " + std::to_string(args.b)).c_str());
  // 1 reports a rejected move, apart from the 2 for bad arguments or data folder.
  return illegal > 0 ? 1 : 0;
}
