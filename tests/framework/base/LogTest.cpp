/*
 * Checks which messages Log lets through to log.txt in the current directory, how it changes line
 * ends, and when it starts the file afresh or appends. The switches and the note of whether the
 * file has been started are shared state that outlives a test, so ResetLogState runs before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/base/Log.h"
#include "support/TempDir.h"

namespace {

class LogTest : public ::testing::Test {
protected:
  void SetUp() override { ResetLogState(); }
  void TearDown() override { ResetLogState(); }
  std::string LogText() const { return testsupport::ReadFile(dir.Path() / "log.txt"); }

  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir{dir.Path()};
};

TEST_F(LogTest, SwitchesDecideWhatIsWritten) {
  struct Case { bool output; int levelMin; int level; bool written; };
  // A minimum of 0 turns logging off even with output on; otherwise a message is written when its
  // level is at least the minimum, so -2 passes a minimum of -3.
  const Case cases[] = {
      {true, 0, 1, false},  {false, 1, 1, false}, {true, 1, 1, true},   {true, 2, 1, false},
      {true, 2, 2, true},   {true, 2, 5, true},   {true, -3, 1, true},    {true, -3, -2, true},
  };
  for (const Case& c : cases) {
    ResetLogState();
    std::filesystem::remove(dir.Path() / "log.txt");
    SetLogOutput(c.output);
    SetLogLevelMin(c.levelMin);
    Log("m\n", c.level);
    EXPECT_EQ(std::filesystem::exists(dir.Path() / "log.txt"), c.written)
        << c.output << " " << c.levelMin << " " << c.level;
  }
}

TEST_F(LogTest, FirstMessageTruncatesLaterOnesAppendWithCrLf) {
  testsupport::WriteFile(dir.Path() / "log.txt", "old run\r\n");
  SetLogOutput(true);
  SetLogLevelMin(1);
  Log("failed:ExecScript(scripts\\x.lua)\n", 1);
  Log("error text", 1);
  Log("a\r\nb\n", 1);
  // Each line feed becomes CR LF and nothing else is touched: a CR already there stays, giving
  // two, and a message without a line feed runs into the next.
  EXPECT_EQ(LogText(), "failed:ExecScript(scripts\\x.lua)\r\nerror texta\r\r\nb\r\n");
}

TEST_F(LogTest, TwoThreadsNeverInterleaveAndTruncateOnce) {
  SetLogOutput(true);
  SetLogLevelMin(1);
  const std::string a(200, 'a'), b(200, 'b');
  auto writer = [](const std::string& line) {
    for (int i = 0; i < 200; ++i) Log((line + "\n").c_str(), 1);
  };
  std::thread t1(writer, a), t2(writer, b);
  t1.join();
  t2.join();
  const std::string text = LogText();
  int na = 0, nb = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(pos, end - pos);
    if (line == a) ++na;
    else if (line == b) ++nb;
    else FAIL() << "interleaved line: " << line.substr(0, 20);
    pos = end + 2;
  }
  EXPECT_EQ(na, 200);  // a second truncation would have lost lines
  EXPECT_EQ(nb, 200);
}

TEST_F(LogTest, UnopenableFileIsIgnoredAndLaterCallsAppend) {
  std::filesystem::create_directory(dir.Path() / "log.txt");  // a folder where the file should be
  SetLogOutput(true);
  SetLogLevelMin(1);
  // The open fails on the folder, and the message is dropped, not held back for the next call.
  Log("lost\n", 1);
  std::filesystem::remove(dir.Path() / "log.txt");
  Log("kept\n", 1);
  Log("more\n", 1);
  EXPECT_EQ(LogText(), "kept\r\nmore\r\n");
}

}  // namespace
