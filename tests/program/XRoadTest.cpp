// The real Pellory program on a real X server (the test display), driven by real input events
// that xdotool sends through the XTest extension: the whole road of support/ProgramRoad.h,
// logo to Esc, then the records in "Pellory.ini".
//
// The program runs in a fresh folder (the built data folder mirrored, a settings file of the
// test, an empty home) with SDL's x11 video and dummy audio. Where it is comes from its log
// ("log.txt", written as it runs):
//   - a direction key makes the scene's cursor points log the search for the next point: one
//     line per point, so the count tells the scene or submenu (the road's table has each
//     step's count; the mode menu has 4, a game 65), pressed with the pointer far from every
//     point; a bar's push shows by the count of the submenu it leads to;
//   - every move logs "PutChipNN(CC):x,y": the board is replayed from those lines, so the test
//     knows whose turn it is and which moves are legal.
// Every wait polls for its condition with a generous limit; every step repeats its input until
// the program shows that it took it (a push while the program's input is off changes nothing).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rules/CGame_Rules.h"
#include "support/IniText.h"
#include "support/ProgramRoad.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using road::Step;

constexpr int kWidth = 320, kHeight = 240;
constexpr double kAspect = 4.0 / 3.0;
// The end of the line that starts the cursor points' search in the log.
constexpr const char* kSearchMark = "-----\r\n";

// Runs a command (no shell) and returns its standard output; status -1 when it could not run.
std::string RunTool(const std::vector<std::string>& args, int* status = nullptr) {
  int out[2];
  if (pipe(out) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 2);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (status != nullptr) *status = pid > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return text;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Move {
  int turn, x, y;
};

// The moves of the log, game by game (a game's first move is turn 0); a move the game refused
// ("failed:PutChip" right after it) is left out.
std::vector<std::vector<Move>> GamesOf(const std::string& log) {
  std::vector<std::vector<Move>> games;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    int turn = 0, chip = 0, x = 0, y = 0;
    if (line.rfind("failed:PutChip", 0) == 0 && !games.empty() && !games.back().empty()) {
      games.back().pop_back();
    } else if (std::sscanf(line.c_str(), "PutChip%d(%d):%d,%d", &turn, &chip, &x, &y) == 4) {
      if (turn == 0 || games.empty()) games.emplace_back();
      games.back().push_back({turn, x, y});
    }
  }
  return games;
}

CGame_Rules Replay(const std::vector<Move>& moves) {
  CGame_Rules rules;
  rules.Reset(kChipRed);
  for (const Move& m : moves) {
    if (rules.IsGameOver() || rules.PutAndFlip(m.x, m.y) == 0) break;
    rules.NextTurn();
  }
  return rules;
}

// The program under test with its folder, its window and its log.
class XProgram {
public:
  ~XProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  fs::path Game() const { return dir_.Path() / "game"; }
  std::string Log() const { return testsupport::ReadFile(Game() / "log.txt"); }
  std::string Ini() const { return testsupport::ReadFile(Game() / "Pellory.ini"); }

  bool Start(const std::string& display, const std::string& settings, std::string* why) {
    fs::create_directories(Game());
    fs::create_directories(dir_.Path() / "home");
    testsupport::MirrorDataFolder(PELLORY_DATA_DIR, Game());
    testsupport::WriteFile(Game() / "Pellory.ini", settings);
    const std::string home = (dir_.Path() / "home").string();
    const std::map<std::string, std::string> set = {
        {"DISPLAY", display},           {"SDL_VIDEODRIVER", "x11"},         {"SDL_AUDIODRIVER", "dummy"},
        {"HOME", home},                 {"XDG_CONFIG_HOME", home + "/.config"}, {"XDG_DATA_HOME", home + "/.local"},
        {"XDG_CACHE_HOME", home + "/.cache"}, {"XDG_RUNTIME_DIR", home}};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string kv = *e;
      if (set.count(kv.substr(0, kv.find('='))) == 0) env.push_back(kv);
    }
    for (const auto& [k, v] : set) env.push_back(k + "=" + v);
    const std::string exe = PELLORY_PROGRAM;
    const std::string err = (dir_.Path() / "stderr.txt").string();
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(Game().c_str()) != 0) _exit(126);
      const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      std::vector<char*> envp;
      for (std::string& kv : env) envp.push_back(kv.data());
      envp.push_back(nullptr);
      char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
      execve(exe.c_str(), argv, envp.data());
      _exit(127);
    }
    if (pid_ < 0) {
      *why = "fork failed";
      return false;
    }
    // The window: xdotool waits for it (a visible window of the program's process id).
    const std::string pid = std::to_string(pid_);
    std::istringstream ids(RunTool({"timeout", "180", "xdotool", "search", "--sync", "--onlyvisible", "--pid", pid}));
    ids >> window_;
    if (window_.empty()) {
      *why = "no window of the program appeared within 180 s; its output:\n" + Stderr();
      return false;
    }
    const auto geometry = testsupport::IniValues("[g]\n" + RunTool({"xdotool", "getwindowgeometry", "--shell", window_}));
    x_ = std::atoi(geometry.count("X") ? geometry.at("X").c_str() : "0");
    y_ = std::atoi(geometry.count("Y") ? geometry.at("Y").c_str() : "0");
    const int w = std::atoi(geometry.count("WIDTH") ? geometry.at("WIDTH").c_str() : "0");
    const int h = std::atoi(geometry.count("HEIGHT") ? geometry.at("HEIGHT").c_str() : "0");
    if (w != kWidth || h != kHeight) {
      *why = "the window is " + std::to_string(w) + "x" + std::to_string(h);
      return false;
    }
    RunTool({"xdotool", "windowfocus", "--sync", window_});
    return true;
  }
  std::string Stderr() const { return testsupport::ReadFile(dir_.Path() / "stderr.txt"); }

  // Ends when the program has exited (its exit status in *code) or after the limit.
  bool WaitForExit(double seconds, int* code) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;
        *code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool Exited() {
    int st = 0;
    return pid_ <= 0 || waitpid(pid_, &st, WNOHANG) == pid_;
  }

  // --- Real input, through XTest: the pointer in window pixels, a click held 150 ms, keys by
  // their X names.
  void MoveTo(const road::Pixel& p) {
    RunTool({"xdotool", "mousemove", std::to_string(x_ + p.x), std::to_string(y_ + p.y)});
  }
  void Click(const road::Pixel& p) {
    RunTool({"xdotool", "mousemove", std::to_string(x_ + p.x), std::to_string(y_ + p.y), "mousedown", "1", "sleep",
             "0.15", "mouseup", "1"});
  }
  void Key(const std::string& name) { RunTool({"xdotool", "keydown", name, "sleep", "0.15", "keyup", name}); }

private:
  testsupport::TempDir dir_;
  pid_t pid_ = -1;
  std::string window_;
  int x_ = 0, y_ = 0;
};

// Polls the condition every 50 ms until it holds or the time is up.
bool PollFor(double seconds, const std::function<bool()>& condition) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  do {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < until);
  return condition();
}

class XRoad : public ::testing::Test {
protected:
  void SetUp() override {
    const char* d = std::getenv("DISPLAY");
    if (d == nullptr || *d == '\0') d = std::getenv("PELLORY_TEST_DISPLAY");
    if (d == nullptr || *d == '\0') GTEST_SKIP() << "no X display: tools/test starts one (PELLORY_TEST_DISPLAY)";
    display_ = d;
    setenv("DISPLAY", display_.c_str(), 1);  // for xdotool
    int status = -1;
    RunTool({"xdotool", "getmouselocation"}, &status);
    ASSERT_EQ(status, 0) << "xdotool does not run on " << display_ << " (tools/setup/install installs it)";
  }

  // The cursor points of the current scene: the pointer is put far from them and a direction
  // key pressed; the search that follows logs one line per point. -1 when nothing answers
  // (a scene without cursor points) within the limit.
  int CursorPointCount(double seconds = 3) {
    const int before = Count(p.Log(), kSearchMark);
    p.MoveTo({2, 2});
    p.Key("Down");
    std::string log;
    if (!PollFor(seconds, [&] { return Count(log = p.Log(), kSearchMark) > before; })) return -1;
    std::istringstream after(log.substr(log.rfind(kSearchMark)));
    std::string line;
    int points = 0;
    while (std::getline(after, line)) points += Count(line, ",") == 5 ? 1 : 0;
    return points;
  }
  // Repeats the action until the condition holds (each try waits up to `each` seconds for it);
  // false after `seconds`.
  bool Until(double seconds, double each, const std::function<void()>& action, const std::function<bool()>& done) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until && !p.Exited()) {
      action();
      if (PollFor(each, done)) return true;
    }
    return false;
  }
  int GameCount() const { return static_cast<int>(GamesOf(p.Log()).size()); }
  std::string Where() const { return "\nlog tail:\n" + p.Log().substr(p.Log().size() > 3000 ? p.Log().size() - 3000 : 0) + "\nstderr:\n" + p.Stderr(); }

  void PushUntil(const road::RoadStep& s) {
    if (s.points == 0) {
      p.MoveTo({2, 2});
      p.Key("z");  // the logo's push; the next push step repeats it if it came too early
      return;
    }
    ASSERT_TRUE(Until(
        240, 0,
        [&] {
          p.MoveTo({2, 2});
          p.Key("z");
          PollFor(1.5, [] { return false; });  // the change's fade; the probe tells
        },
        [&] { return CursorPointCount(2) == s.points; }))
        << s.name << " did not come" << Where();
  }
  // Clicks the bar until the scene shows the cursor points of the submenu (or game) it leads to.
  void ChooseBar(const road::RoadStep& s) {
    const road::Pixel at = road::ClientPixel(s.x, s.y, kWidth, kHeight, kAspect);
    ASSERT_TRUE(Until(180, 3, [&] { p.Click(at); }, [&] { return CursorPointCount(2) == s.points; }))
        << "the push on " << s.name << " at " << at.x << "," << at.y << " did not lead to " << s.points
        << " cursor points" << Where();
  }
  void AwaitScene(const road::RoadStep& s) {
    ASSERT_TRUE(PollFor(240, [&] { return CursorPointCount(2) == s.points; }))
        << s.name << " (" << s.points << " cursor points) did not come" << Where();
  }
  // Red clicks the first legal cell whenever it is red's turn by the log, until the replayed
  // game is over; the computer answers in between.
  void PlayToTheEnd() {
    const size_t game = GamesOf(p.Log()).size();  // the index of the game to come
    const auto moves = [&] {
      const auto games = GamesOf(p.Log());
      return games.size() > game ? games[game] : std::vector<Move>{};
    };
    const auto until = Clock::now() + std::chrono::minutes(15);
    while (Clock::now() < until && !p.Exited()) {
      const std::vector<Move> played = moves();
      const CGame_Rules rules = Replay(played);
      if (rules.IsGameOver()) {
        winnerIsRed_ = rules.CountChips(kChipRed) > rules.CountChips(kChipYellow);
        return;
      }
      // A click while the game's input is off (its turn agents still at work) changes nothing:
      // it is sent again.
      if (rules.GetTurnChip() == kChipRed) p.Click(road::CellPixel(road::FirstLegal(rules), kWidth, kHeight, kAspect));
      PollFor(rules.GetTurnChip() == kChipRed ? 0.7 : 5, [&] { return moves().size() > played.size(); });
    }
    FAIL() << "the game did not end" << Where();
  }
  // The one-more bar, then the new game's first move: the log's next game.
  void OneMore() {
    const int games = GameCount();
    CGame_Rules fresh;
    fresh.Reset(kChipRed);
    const road::Pixel cell = road::CellPixel(road::FirstLegal(fresh), kWidth, kHeight, kAspect);
    ASSERT_TRUE(Until(
        180, 2,
        [&] {
          p.Click(road::OneMorePixel(kWidth, kHeight, kAspect));
          PollFor(1.5, [] { return false; });  // the new game's start; the click below tells
          p.Click(cell);
        },
        [&] { return GameCount() > games; }))
        << "no new game after one more" << Where();
  }
  void QuitGame(const road::RoadStep& s) {
    ASSERT_TRUE(Until(180, 3, [&] { p.Click(road::QuitPixel(kWidth, kHeight, kAspect)); },
                      [&] { return CursorPointCount(2) == s.points; }))
        << "Quit did not lead to the menu" << Where();
  }

  std::string display_;
  XProgram p;
  bool winnerIsRed_ = false;
};

TEST_F(XRoad, TheWholeRoadByRealInputEvents) {
  const std::string settings =
      "[Setting]\nIsFullscreenMode=0\nResolutionWidth=" + std::to_string(kWidth) +
      "\nResolutionHeight=" + std::to_string(kHeight) +
      "\nVsync=0\nMultiSample=0\nFps=60\nOutputLog=1\nLogLevelMin=1\n"
      "[Advanced]\nAD_CloudScene_StartSkipFrame_Title=0\nAD_CloudScene_StartSkipFrame_Menu=0\n"
      "AD_CloudScene_StartSkipFrame_Game=0\nAD_CloudScene_SceneFile_Game=.\\others\\game_0.dat\n";
  std::string why;
  ASSERT_TRUE(p.Start(display_, settings, &why)) << why;
  for (const road::RoadStep& s : road::kWholeRoad) {
    SCOPED_TRACE(std::string("step ") + s.name);
    switch (s.step) {
      case Step::Push: PushUntil(s); break;
      case Step::Bar: ChooseBar(s); break;
      case Step::AwaitScene: AwaitScene(s); break;
      case Step::PlayToTheEnd: PlayToTheEnd(); break;
      case Step::OneMore: OneMore(); break;
      case Step::QuitGame: QuitGame(s); break;
      case Step::Escape: p.Key("Escape"); break;
    }
    if (HasFatalFailure()) return;
  }
  int code = -1;
  ASSERT_TRUE(p.WaitForExit(120, &code)) << "Esc did not end the program" << Where();
  EXPECT_EQ(code, 0) << Where();
  EXPECT_EQ(Count(p.Log(), "failed:ExecScript"), 0) << Where();
  const auto ini = testsupport::IniValues(p.Ini());
  EXPECT_EQ(ini.count("NormalGame_PlayCount") ? ini.at("NormalGame_PlayCount") : "", "1") << p.Ini();
  EXPECT_EQ(ini.count("NormalGame_WinCount") ? ini.at("NormalGame_WinCount") : "", winnerIsRed_ ? "1" : "0") << p.Ini();
}

}  // namespace
