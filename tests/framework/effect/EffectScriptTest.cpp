/*
 * Runs Lua effect scripts from a temporary folder and checks two results: the tasks added to the
 * list and the exact text of log.txt. A script first describes animators, which are numbered from
 * 1 within the run, then elements that refer to them by number; each element it described becomes
 * a task, even if a later line fails. The log is process-wide and is written in the working
 * directory, so the fixture resets it around each test and moves into its own folder. Later tests
 * run the game's real scripts the same way and stop one that never ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "framework/base/CUpdateContext.h"
#include "framework/base/Log.h"
#include "framework/effect/CEffectElement.h"
#include "framework/effect/EffectScript.h"
#include "platform/os/Random.h"
#include "support/TempDir.h"

using namespace Effect;

namespace {

// Lua argument lists.
const char kStill[] = "Effect.CreateAnimator_Still(1, 2, 0, 0, 0, 0)";
// One colour, passed as four separate arguments in the order a, r, g, b.
const char kColor[] = "255, 255, 255, 255";
// Builds a call with 26 arguments: 16 for four colours, 8 for shape and timing, then two animator
// handles. The default handles name the first animator of the run, so the script must create one
// before this line.
std::string Circle(const std::string& handles = "1, 1") {
  return std::string("Effect.CreateElement_Circle(") + kColor + ", " + kColor + ", " + kColor + ", " + kColor +
         ", 0, 1, 0, 1, 0, 0, 30, 1, " + handles + ")";
}
// The argument 2 is the orientation and the 30 is the duration, which the first test reads back.
// The default handles need an animator created earlier in the script, as with Circle.
std::string Sprite(const std::string& handles = "1, 1") {
  return "Effect.CreateElement_Sprite(\"star\", 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 2, 0, 30, 1, 1, " + handles + ")";
}

class EffectScriptTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Log settings outlive a test, so start from a clean state before switching output on;
    // otherwise an earlier test could decide what gets written.
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    ctx.taskManager = &tasks;
  }
  // Runs before the members are destroyed, so the log is reset while the temporary folder still
  // exists and is still the working directory.
  void TearDown() override { ResetLogState(); }

  // Returns the bare name, not the full path. It resolves because the working directory is the
  // same folder, and it keeps the names in the expected log lines short and fixed.
  std::string Script(const std::string& name, const std::string& text) {
    testsupport::WriteFile(dir.Path() / name, text);
    return name;
  }
  std::string LogText() const { return testsupport::ReadFile(dir.Path() / "log.txt"); }
  template <typename T>
  T* Task(int i) {
    // Null if the task has another type, so check the count and, where types are mixed, the type
    // id before using the result.
    return dynamic_cast<T*>(tasks.GetTask(i));
  }

  testsupport::TempDir dir;
  // Must stay declared after dir: members are destroyed in reverse order, so the working directory
  // is restored before the folder is removed.
  testsupport::ScopedChdir chdir{dir.Path()};
  CTaskManager tasks;
  CUpdateContext ctx;
};

TEST_F(EffectScriptTest, ElementsJoinTheListInCreationOrder) {
  const std::string path = Script("fx.lua", std::string("local a = ") + kStill + "\n" + Sprite() + "\n" + Circle() +
                                                "\nEffect.CreateElement_Ring(" + kColor + ", " + kColor + ", " +
                                                kColor + ", " + kColor + ", " + kColor + ", " + kColor +
                                                ", 0, 1, 2, 0, 0.5, 0.5, 0, 16, 3, 0.2, 0, 0, 0, 30, 1, a, a)\n" +
                                                "Effect.CreateElement_Model(\"chip\", 1, 2, 2.9, 1, 0, 0, 1, 0, 30, 1, 1, a, a)\n");
  ExecEffectScript(path.c_str(), &ctx);
  // Five calls but four tasks: the animator is only a description that elements refer to, never a
  // task itself.
  ASSERT_EQ(tasks.GetTaskCount(), 4);
  const int ids[] = {102, 100, 101, 104};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tasks.GetTask(i)->GetTypeId(), ids[i]);
  EXPECT_EQ(LogText(), "succeed:ExecScript\r\n");
  EXPECT_EQ(CurrentLuaState(), nullptr) << "the state is closed after the run";

  auto* sprite = Task<CEffectElement_Sprite>(0);
  EXPECT_EQ(sprite->textureName, "star");
  EXPECT_EQ(sprite->orientation, 2);
  EXPECT_EQ(sprite->duration, 30);
  EXPECT_EQ(sprite->drawFlags, 1);
  EXPECT_EQ(sprite->Placement().y, 2.0f);
  auto* ring = Task<CEffectElement_Ring>(2);
  EXPECT_EQ(ring->segments, 16);
  EXPECT_DOUBLE_EQ(ring->innerShare, 0.2);
  EXPECT_EQ(ring->drawFlags, 0);
  auto* model = Task<CEffectElement_Model>(3);
  EXPECT_EQ(model->modelName, "chip");
  // The script passes 2.9 for this whole-number argument, and the fraction is dropped, not rounded
  // up to 3.
  EXPECT_EQ(model->scaleEaseType, 2);
  EXPECT_EQ(model->drawFlags, 1);
}

TEST_F(EffectScriptTest, AScriptOfAnimatorsOnlyAddsNothing) {
  ExecEffectScript(Script("a.lua", std::string(kStill) + "\n" + kStill + "\n").c_str(), &ctx);
  EXPECT_EQ(tasks.GetTaskCount(), 0);
  EXPECT_EQ(LogText(), "succeed:ExecScript\r\n");
}

TEST_F(EffectScriptTest, AFailedScriptKeepsWhatItDescribedAndLogsTheError) {
  const std::string path = Script("broken.lua", std::string(kStill) + "\n" + Sprite() + "\nlocal x = nil + 1\n");
  ExecEffectScript(path.c_str(), &ctx);
  ASSERT_EQ(tasks.GetTaskCount(), 1);
  EXPECT_EQ(tasks.GetTask(0)->GetTypeId(), 102);
  const std::string log = LogText();
  EXPECT_EQ(log.rfind("failed:ExecScript(broken.lua)\r\nbroken.lua:3:", 0), 0u) << log;
  EXPECT_NE(log.find("arithmetic"), std::string::npos) << log;
  EXPECT_NE(log.back(), '\n') << "the error text is logged unchanged, without a line end";
}

TEST_F(EffectScriptTest, AMissingFileIsLoggedAndAddsNothing) {
  // Capture has to begin before the first run. Two runs must give one line on stderr, with forward
  // slashes, while the log keeps the path as it was passed.
  testing::internal::CaptureStderr();
  ExecEffectScriptAt("scripts\\effect\\none.lua", Vector3(1, 1, 1), &ctx);
  ExecEffectScriptAt("scripts\\effect\\none.lua", Vector3(1, 1, 1), &ctx);  // named once
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Pellory: cannot open data file scripts/effect/none.lua\n");
  EXPECT_EQ(tasks.GetTaskCount(), 0);
  EXPECT_EQ(LogText().rfind("failed:ExecScript(scripts\\effect\\none.lua)\r\n", 0), 0u) << LogText();
}

TEST_F(EffectScriptTest, PathsMayUseBackslashes) {
  // The folders must exist before the script is written into them. On systems where a backslash is
  // an ordinary file name character, the run succeeds only if the path is converted before
  // opening.
  std::filesystem::create_directories(dir.Path() / "scripts" / "effect");
  Script("scripts/effect/one.lua", std::string(kStill) + "\n" + Circle() + "\n");
  ExecEffectScript("scripts\\effect\\one.lua", &ctx);
  EXPECT_EQ(tasks.GetTaskCount(), 1);
}

TEST_F(EffectScriptTest, AMissingArgumentStopsTheScript) {
  // A single handle leaves the call at 25 arguments, so number 26 is the one reported. The circle
  // before the bad line stays and the one after it is never reached, hence a count of 1.
  std::string circle25 = Circle("1");
  const std::string path = Script("short.lua", std::string(kStill) + "\n" + Circle() + "\n" + circle25 + "\n" + Circle() + "\n");
  ExecEffectScript(path.c_str(), &ctx);
  EXPECT_EQ(tasks.GetTaskCount(), 1);
  EXPECT_NE(LogText().find("bad argument #26 to 'CreateElement_Circle'"), std::string::npos) << LogText();
}

TEST_F(EffectScriptTest, AnimatorHandlesOutsideTheRunAreRefused) {
  // With one animator only handle 1 is valid. 4294967297 is 2^32 + 1, which would turn into 1 if
  // it were cut to 32 bits before the range check.
  for (const char* handles : {"0, 1", "1, 2", "-1, 1", "1, 4294967297"}) {
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    const std::string path = Script("h.lua", std::string(kStill) + "\n" + Sprite(handles) + "\n" + Sprite() + "\n");
    ExecEffectScript(path.c_str(), &ctx);
    // The list is not cleared between rounds, so 0 also proves that none of the earlier rounds
    // added anything. The second sprite has valid handles but is never reached.
    EXPECT_EQ(tasks.GetTaskCount(), 0) << handles;
    EXPECT_NE(LogText().find("no animator with this handle"), std::string::npos) << handles << ": " << LogText();
  }
  // No animator at all.
  ExecEffectScript(Script("n.lua", Circle() + "\n").c_str(), &ctx);
  EXPECT_EQ(tasks.GetTaskCount(), 0);
}

TEST_F(EffectScriptTest, ElementsSharingAnAnimatorEachDrawTheirOwnSpread) {
  const std::string path = Script(
      "spread.lua", "local a = Effect.CreateAnimator_Still(0, 0, 0, 1, 1, 1)\n" + Circle("a, a") + "\n" + Circle("a, a") + "\n");
  // Seed before the run: the spread is drawn while the script's elements are being made, and the
  // expected value depends on the first number of this sequence.
  os::SeedRand(1);
  ExecEffectScript(path.c_str(), &ctx);
  ASSERT_EQ(tasks.GetTaskCount(), 2);
  auto* first = Task<CEffectElement_Circle>(0);
  auto* second = Task<CEffectElement_Circle>(1);
  // Sharing a handle shares the description, not the animator. Each element builds its own, so the
  // draws differ and so do the positions.
  EXPECT_NE(first->animatorA.get(), second->animatorA.get());
  EXPECT_NE(first->Placement().x, second->Placement().x);
  // Animator A of the first element took the first three draws of the sequence.
  EXPECT_FLOAT_EQ(first->Placement().x, static_cast<float>((41 - 5000) / 5000.0));
}

TEST_F(EffectScriptTest, HandlesStartAtOneOnEveryRun) {
  // The second animator's x is ten times the first handle; the element shows it.
  const std::string path = Script("again.lua",
                                  "local a = Effect.CreateAnimator_Still(0, 0, 0, 0, 0, 0)\n"
                                  "local b = Effect.CreateAnimator_Still(a * 10, 0, 0, 0, 0, 0)\n" +
                                      Circle("b, b") + "\n");
  ExecEffectScript(path.c_str(), &ctx);
  ExecEffectScript(path.c_str(), &ctx);
  // The list keeps the elements of both runs. If numbering went on after the first run, handle a
  // would be 3 in the second and its element would sit at 30 instead of 10.
  ASSERT_EQ(tasks.GetTaskCount(), 2);
  EXPECT_EQ(Task<IEffectElement>(0)->Placement().x, 10.0f);
  EXPECT_EQ(Task<IEffectElement>(1)->Placement().x, 10.0f);
}

TEST_F(EffectScriptTest, ThePositionVariantShiftsEveryElement) {
  const std::string path = Script("at.lua", std::string(kStill) + "\n" + Circle() + "\n" + Sprite() + "\n");
  ExecEffectScriptAt(path.c_str(), Vector3(3, 0, 0), &ctx);
  ASSERT_EQ(tasks.GetTaskCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // The shift (3, 0, 0) is added to the still animator's (1, 2, 0) for both kinds of element.
    const Vector3 p = Task<IEffectElement>(i)->Placement();
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.y, 2.0f);
  }
}

// Each of a, r, g, b keeps its low eight bits: 511 -> 0xFF, 256 -> 0, -5 -> 0xFB, 18 -> 0x12.
TEST_F(EffectScriptTest, ColourArgumentsKeepTheirLowEightBits) {
  const std::string path = Script(
      "colour.lua", std::string(kStill) +
                        "\nEffect.CreateElement_Circle(511, 256, -5, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                        "0, 1, 0, 1, 0, 0, 30, 1, 1, 1)\n");
  ExecEffectScript(path.c_str(), &ctx);
  ASSERT_EQ(tasks.GetTaskCount(), 1);
  // Masking, not limiting: if values were limited to 0..255 instead, 256 would give 0xFF and -5
  // would give 0, making the colour 0xFFFF0012.
  EXPECT_EQ(Task<CEffectElement_Circle>(0)->centerColorStart, 0xFF00FB12u);
}

TEST_F(EffectScriptTest, RingsNeedASegment) {
  // The segment count is argument 32: 24 for six colours, then the eighth number after them. A
  // script is refused for 0, whereas an element built directly raises 0 to 1.
  const std::string path = Script("ring.lua", std::string(kStill) + "\nEffect.CreateElement_Ring(" + kColor + ", " +
                                                  kColor + ", " + kColor + ", " + kColor + ", " + kColor + ", " +
                                                  kColor + ", 0, 1, 2, 0, 0.5, 0.5, 0, 0, 3, 0.2, 0, 0, 0, 30, 1, 1, 1)\n");
  ExecEffectScript(path.c_str(), &ctx);
  EXPECT_EQ(tasks.GetTaskCount(), 0);
  EXPECT_NE(LogText().find("bad argument #32"), std::string::npos) << LogText();
}

TEST_F(EffectScriptTest, OnlyMathPackageAndEffectAreOpen) {
  struct Case { const char* code; bool ok; };
  // An unopened library is simply a nil global, so using it raises an error and the run logs a
  // failure. The package library has to be there for scripts that call require.
  const Case cases[] = {
      {"local x = math.sin(1) + math.floor(2.5)", true},
      {"local p = package.path", true},
      {"print(1)", false},
      {"local s = string.format('%d', 1)", false},
      {"local f = io.open('x')", false},
      {"os.exit()", false},
      {"local t = pairs({})", false},
  };
  for (const Case& c : cases) {
    // The whole log is compared below, so each case needs a log without the lines of the cases
    // before it.
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    ExecEffectScript(Script("lib.lua", c.code).c_str(), &ctx);
    EXPECT_EQ(LogText() == "succeed:ExecScript\r\n", c.ok) << c.code << ": " << LogText();
  }
}

TEST_F(EffectScriptTest, IntegersBeyondTheIntRangeAreRefused) {
  // 1e12 is a whole number but lies far above the int limit of 2147483647. It must be refused by
  // argument number, not wrapped to some other value.
  const std::string path = Script(
      "big.lua", "Effect.CreateAnimator_PointToPoint(0, 0, 0, 1, 1, 1, 0, 1e12, 0)\n" + std::string(kStill) + "\n");
  ExecEffectScript(path.c_str(), &ctx);
  EXPECT_NE(LogText().find("bad argument #8"), std::string::npos) << LogText();
}

TEST_F(EffectScriptTest, WithoutATaskListNothingIsAddedOrLeaked) {
  // Its task list is never set, and the second call passes no context at all. The elements are
  // still described in both runs, but there is no list to take them over.
  CUpdateContext empty;
  ExecEffectScript(Script("x.lua", std::string(kStill) + "\n" + Circle() + "\n").c_str(), &empty);
  ExecEffectScript(Script("x.lua", std::string(kStill) + "\n" + Circle() + "\n").c_str(), nullptr);
  EXPECT_EQ(tasks.GetTaskCount(), 0);
}

}  // namespace

namespace {

// Every effect script of the game's data (the files named e_*.lua) runs to its end and describes
// at least one element. Scripts share pieces through require, so each runs inside a copy of the
// whole scripts folder.
TEST(EffectScriptData, EveryEffectScriptOfTheDataRuns) {
  // Has to be an absolute path, since it is used again as the copy source after the working
  // directory has changed.
  const std::filesystem::path scripts = std::filesystem::path(PELLORY_DATA_DIR) / "scripts";
  ASSERT_TRUE(std::filesystem::exists(scripts));
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(scripts)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
    if (entry.path().filename().string().rfind("e_", 0) != 0) continue;
    ++found;
    // Run as the game runs it: by its path inside the data folder (here a copy, so that the log
    // lands in a folder of the test's own).
    testsupport::TempDir dir;
    testsupport::ScopedChdir chdir(dir.Path());
    // The target is relative, so it lands in the temporary folder. The scripts folder is copied
    // whole because require looks up shared pieces by their path inside it.
    std::filesystem::copy(scripts, "scripts", std::filesystem::copy_options::recursive);
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), PELLORY_DATA_DIR);
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    // A new list for each script, so the count below speaks for that script alone.
    CTaskManager tasks;
    CUpdateContext ctx;
    ctx.taskManager = &tasks;
    Effect::ExecEffectScript(relative.c_str(), &ctx);
    EXPECT_EQ(testsupport::ReadFile(dir.Path() / "log.txt"), "succeed:ExecScript\r\n") << entry.path();
    EXPECT_GT(tasks.GetTaskCount(), 0) << entry.path();
    ResetLogState();
  }
  // Without this check the test would pass having run nothing, for example if the file name prefix
  // changed.
  EXPECT_GT(found, 0);
}

}  // namespace

namespace {

// A runaway effect script is ended with the runner's failure line; the elements it described
// before still appear, and the next run works.
TEST_F(EffectScriptTest, ALoopingScriptEndsWithTheFailureLine) {
  ExecEffectScript(Script("loop.lua", std::string(kStill) + "\n" + Circle() + "\nwhile true do end\n").c_str(), &ctx);
  EXPECT_EQ(LogText().rfind("failed:ExecScript(loop.lua)\r\n", 0), 0u) << LogText();
  EXPECT_NE(LogText().find("ran too long"), std::string::npos) << LogText();
  EXPECT_EQ(tasks.GetTaskCount(), 1);
  // Uses the same list, so the count rises from 1 to 2. It also shows that the limit starts
  // afresh: a used-up allowance would end this short script as well.
  ExecEffectScript(Script("next.lua", std::string(kStill) + "\n" + Circle() + "\n").c_str(), &ctx);
  EXPECT_EQ(tasks.GetTaskCount(), 2);
}

}  // namespace
