// The cloud state file: defaults, the archive format, and how a scene's load handles bad files.
#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "framework/base/Log.h"
#include "framework/clouds/CScene03State.h"
#include "framework/clouds/SceneStateFile.h"
#include "support/TempDir.h"

namespace {

using boost::archive::archive_exception;

std::string ReadText(const std::filesystem::path& p) { return testsupport::ReadFile(p); }

// A file as an older release of the library wrote it: version 5, 17 significant digits.
std::string Version5File(const std::string& arrays) {
  std::string text = "22 serialization::archive 5 0 0";
  // Slot i holds i + 0.5, which a double stores exactly, so the tests can compare with plain
  // equality.
  for (int i = 0; i < 34; ++i) text += " " + std::to_string(i) + ".5";
  // The caller supplies three arrays, each a count followed by its values: "3 1 2 3 3 4 5 6 3 7 8
  // 9" fills slots 34 to 36, 37 to 39 and 40 to 42.
  return text + " " + arrays + "\n";
}

// Unlike ==, this tells -0.0 from 0.0 and lets a NaN match itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each test runs inside its own temporary folder, so relative paths and log.txt land there. The
// folder must be declared before the directory change, which is built from its path and is
// destroyed first. The log state outlives a single test, hence the reset on both sides.
class SceneState : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
  }
  void TearDown() override { ResetLogState(); }
  // A missing log file reads as an empty log, so a test can ask for silence without caring whether
  // the file was made.
  std::string LogText() const {
    const auto p = dir.Path() / "log.txt";
    return std::filesystem::exists(p) ? ReadText(p) : std::string();
  }
  testsupport::TempDir dir;
  testsupport::ScopedChdir cwd{dir.Path()};
};

TEST_F(SceneState, DefaultsAreTheSinglePrecisionValuesWidened) {
  const CScene03State s;
  const struct {
    int index;
    double value;
  } cases[] = {{0, 10}, {1, 25}, {2, 0.15294118225574493}, {3, 0.47450980544090271}, {4, 0.91764706373214722},
               {5, -0.10000000149011612}, {6, 0.40000000596046448}, {7, 25}, {8, 0.80000001192092896},
               {10, 0.80000001192092896}, {11, 0}, {12, 0.50196081399917603}, {13, 1}, {16, 0.91764706373214722},
               {17, 0.15294118225574493}, {20, 19}, {21, 21}, {24, 0.91764706373214722},
               {25, 0.10000000149011612}, {26, 0}, {33, 0}};
  // A default typed as the double 0.1 would fail here: the float widened is 0.10000000149011612,
  // which has other bits.
  for (const auto& c : cases) EXPECT_TRUE(SameBits(s.Get(c.index), c.value)) << "index " << c.index;
  // The camera has usable defaults: the eye apart from the look-at point, up across the line of sight.
  const double eye[3] = {s.Get(34), s.Get(35), s.Get(36)}, at[3] = {s.Get(37), s.Get(38), s.Get(39)};
  const double sight[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
  const double up[3] = {s.Get(40), s.Get(41), s.Get(42)};
  // The length of the cross product falls to zero as up nears the line of sight, where a look-at
  // view cannot be built.
  const double cross[3] = {sight[1] * up[2] - sight[2] * up[1], sight[2] * up[0] - sight[0] * up[2],
                           sight[0] * up[1] - sight[1] * up[0]};
  EXPECT_GT(std::hypot(sight[0], sight[1], sight[2]), 1.0);
  EXPECT_GT(std::hypot(cross[0], cross[1], cross[2]), 1.0);
}

TEST_F(SceneState, AFileOfLibraryVersionFiveLoadsExactly) {
  testsupport::WriteFile(dir.Path() / "v5.dat",
                         Version5File("3 -0.10000000149011612 1 2 3 4 5 6 3 0.47450980544090271 8 9"));
  CScene03State s;
  s.Load("v5.dat");
  for (int i = 0; i < 34; ++i) EXPECT_EQ(s.Get(i), i + 0.5) << i;
  // The counts of 3 in front of each group are not values, so they do not appear here.
  const double rest[9] = {-0.10000000149011612, 1, 2, 4, 5, 6, 0.47450980544090271, 8, 9};
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(SameBits(s.Get(34 + i), rest[i])) << 34 + i;
}

TEST_F(SceneState, AnArrayCountOfFourIsRejectedAndTwoSetsOnlyTwo) {
  testsupport::WriteFile(dir.Path() / "four.dat", Version5File("4 1 2 3 4 3 1 2 3 3 1 2 3"));
  CScene03State s;
  EXPECT_THROW(s.Load("four.dat"), archive_exception);

  // A count of 2 fills slots 34 and 35. The next array still starts at its own slot 37, so slot 36
  // keeps the 99.
  testsupport::WriteFile(dir.Path() / "two.dat", Version5File("2 7 8 3 1 2 3 3 4 5 6"));
  CScene03State t;
  t.Set(36, 99);
  t.Load("two.dat");
  EXPECT_EQ(t.Get(34), 7);
  EXPECT_EQ(t.Get(35), 8);
  EXPECT_EQ(t.Get(36), 99);  // left as it was
  EXPECT_EQ(t.Get(37), 1);
  EXPECT_EQ(t.Get(42), 6);
}

TEST_F(SceneState, SaveAndLoadReproduceEveryValueBitForBit) {
  CScene03State s;
  // These are values that a short decimal form would lose, such as 1/3, negative zero, the
  // smallest subnormal and the next double after 1.
  const double odd[] = {0.1, 1.0 / 3, -0.0, 5e-324, 1e300, std::nextafter(1.0, 2.0), -123456.789012345678};
  for (int i = 0; i < CScene03State::kValueCount; ++i) s.Set(i, odd[i % 7] * (i + 1));
  s.Set(3, -0.0);
  s.Save("round.dat");
  CScene03State back;
  back.Load("round.dat");
  for (int i = 0; i < CScene03State::kValueCount; ++i) EXPECT_TRUE(SameBits(back.Get(i), s.Get(i))) << i;
  const std::string text = ReadText(dir.Path() / "round.dat");
  EXPECT_EQ(text.rfind("22 serialization::archive ", 0), 0u);
  EXPECT_EQ(text.back(), '\n');
}

TEST_F(SceneState, AMissingFileIsWrittenFromTheRecordIntoANewFolderAndReadBack) {
  CScene03State s;
  s.Set(6, 0.25);
  // The path is written with backslashes here and with a slash below; both must reach the same
  // file, in a folder that Load creates. The 0.25 survives because the file is written from the
  // record before it is read.
  s.Load(".\\others\\title_3.dat");
  ASSERT_TRUE(std::filesystem::exists(dir.Path() / "others" / "title_3.dat"));
  EXPECT_EQ(s.Get(6), 0.25);
  CScene03State again;
  again.Load("others/title_3.dat");
  EXPECT_EQ(again.Get(6), 0.25);
  EXPECT_TRUE(SameBits(again.Get(5), CScene03State::Default(5)));
}

TEST_F(SceneState, NonFiniteValuesAreNeverWrittenAndBecomeDefaultsWhenRead) {
  CScene03State s;
  s.Set(0, std::numeric_limits<double>::quiet_NaN());
  s.Set(35, std::numeric_limits<double>::infinity());
  s.Save("nan.dat");
  const std::string text = ReadText(dir.Path() / "nan.dat");
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  CScene03State back;
  back.Load("nan.dat");
  EXPECT_EQ(back.Get(0), CScene03State::Default(0));
  EXPECT_EQ(back.Get(35), CScene03State::Default(35));
  EXPECT_TRUE(std::isnan(s.Get(0)));  // the record itself is not changed by saving
}

TEST_F(SceneState, EveryBadFileLeavesTheDefaultsWithOneLogLine) {
  // This text is 216 characters long, so the truncated case stops after 108, in the middle of
  // 17.5.
  const std::string good = Version5File("3 1 2 3 3 4 5 6 3 7 8 9");
  // With a plain file under this name, the folder for the last case cannot be made.
  testsupport::WriteFile(dir.Path() / "blocker", "a file where a folder should be");
  const struct {
    const char* name;
    std::string text;  // empty: no file written
    const char* path;
  } cases[] = {
      {"corrupt", "22 serialization::archive 5 0 0 1 2 zebra", "corrupt.dat"},
      {"truncated", good.substr(0, good.size() / 2), "truncated.dat"},
      {"newer version", "22 serialization::archive 99 0 0 1 2 3", "newer.dat"},
      {"wrong signature", "22 serialization::archivX 5 0 0 1", "signature.dat"},
      {"count above 3", Version5File("4 1 2 3 4 3 1 2 3 3 1 2 3"), "count.dat"},
      {"not a number", Version5File("3 nan 2 3 3 4 5 6 3 7 8 9"), "nan.dat"},
      {"unwritable folder", "", "blocker/others/title_3.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The one-line check below holds only if each case starts with a fresh log.
    ResetLogState();
    SetLogOutput(true);
    SetLogLevelMin(1);
    if (!c.text.empty()) testsupport::WriteFile(dir.Path() / c.path, c.text);
    const CScene03State s = LoadSceneState(c.path);
    for (int i = 0; i < CScene03State::kValueCount; ++i) {
      const double d = CScene03State::Default(i);
      // The case with a count of 4 has 34 readable numbers ahead of the bad count, so this also
      // shows that no half-loaded record gets out.
      EXPECT_TRUE(SameBits(s.Get(i), d)) << i;
    }
    const std::string log = LogText();
    EXPECT_NE(log.find(c.path), std::string::npos) << log;
    // The first line end must be the last two characters of the log. An empty log fails too,
    // because find then returns npos.
    EXPECT_EQ(log.find("\r\n"), log.size() - 2) << "one line: " << log;
  }
}

TEST_F(SceneState, ASceneLoadsAGoodFileWithoutALogLine) {
  testsupport::WriteFile(dir.Path() / "good.dat", Version5File("3 1 2 3 3 4 5 6 3 7 8 9"));
  const CScene03State s = LoadSceneState("good.dat");
  EXPECT_EQ(s.Get(33), 33.5);
  EXPECT_EQ(s.Get(42), 9);
  EXPECT_EQ(LogText(), "");
}

}  // namespace
