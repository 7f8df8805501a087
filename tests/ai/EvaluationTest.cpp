#include <gtest/gtest.h>

#include <vector>

#include "ai/CGame_Evaluation.h"
#include "ai/CGame_TheoryTree.h"
#include "framework/base/Log.h"
#include "rules/CGame_Rules.h"
#include "support/TempDir.h"

namespace {

CGame_ChipBoard EmptyBoard() {
  CGame_ChipBoard b;
  b.Init();
  return b;
}

}  // namespace

TEST(EvaluationTest, CheckFixedCountsCornerAnchoredEdges) {
  CGame_ChipBoard b = EmptyBoard();
  for (int x = 1; x <= 8; ++x) b.Set(x, 1, kChipRed);
  EXPECT_EQ(CGame_CheckFixed(kChipRed, b), 8);  // 16 from the two corners, minus 8
  EXPECT_EQ(CGame_CheckFixed(kChipYellow, b), 0);
  EXPECT_EQ(CGame_CheckFixed(0, b), 0);
  EXPECT_EQ(CGame_CheckFixed(3, b), 0);

  // A corner of the other colour contributes nothing, even with the chip's cells beside it.
  b.Set(1, 1, kChipYellow);
  EXPECT_EQ(CGame_CheckFixed(kChipRed, b), 7);  // from (8,1): itself and 6 along the row
  EXPECT_EQ(CGame_CheckFixed(kChipYellow, b), 1);

  // A corner with short runs along row and column.
  CGame_ChipBoard c = EmptyBoard();
  c.Set(8, 8, kChipYellow);
  c.Set(7, 8, kChipYellow);
  c.Set(6, 8, kChipYellow);
  c.Set(8, 7, kChipYellow);
  c.Set(5, 8, kChipRed);
  EXPECT_EQ(CGame_CheckFixed(kChipYellow, c), 4);

  // A whole ring: four full edges counted twice each.
  CGame_ChipBoard ring = EmptyBoard();
  for (int i = 1; i <= 8; ++i) {
    ring.Set(i, 1, kChipRed);
    ring.Set(i, 8, kChipRed);
    ring.Set(1, i, kChipRed);
    ring.Set(8, i, kChipRed);
  }
  EXPECT_EQ(CGame_CheckFixed(kChipRed, ring), 28);
}

TEST(EvaluationTest, OpenLevel) {
  CGame_ChipBoard b = EmptyBoard();
  EXPECT_EQ(CGame_CalcOpenLevel(1, 1, b), 3);
  EXPECT_EQ(CGame_CalcOpenLevel(4, 1, b), 5);
  EXPECT_EQ(CGame_CalcOpenLevel(4, 4, b), 8);
  EXPECT_EQ(CGame_CalcOpenLevel(0, 4, b), 0);
  EXPECT_EQ(CGame_CalcOpenLevel(9, 4, b), 0);

  CGame_Rules r;
  r.Reset(kChipRed);
  CGame_OpenLevelTable t;
  t.Build(r.GetBoard());
  EXPECT_EQ(t.Get(4, 4), 5);
  EXPECT_EQ(t.Get(0, 0), 0);
  // Every centre chip: 5 empty neighbours; two chips each.
  EXPECT_EQ(t.Evaluate(kChipRed, r.GetBoard()), 10);
  const CGame_OpenLevelTable before = t;
  ASSERT_GT(r.PutAndFlip(4, 3), 0);
  t.DecAround(4, 3);
  EXPECT_EQ(t.Get(4, 4), 4);
  CGame_UndoOpenLevel(t, r.GetHistory());
  EXPECT_EQ(t, before);
  CGame_History empty;
  CGame_UndoOpenLevel(t, empty);
  EXPECT_EQ(t, before);
}

TEST(EvaluationTest, ScoreTable) {
  std::array<int, 100> v{};
  for (int i = 0; i < 100; ++i) v[i] = i * 3;
  CGame_ScoreTable s(v);
  EXPECT_EQ(s.Get(1, 1), 33);
  EXPECT_EQ(s.Get(2, 1), 36);
  EXPECT_EQ(s.Get(9, 9), 297);
  EXPECT_EQ(s.Get(10, 0), 0);
  EXPECT_EQ(s.Get(-1, 0), 0);
}

TEST(EvaluationTest, TheoryTreeAnswersInTheGamesOrientation) {
  CGame_TheoryTree tree;
  std::vector<CGame_Pos> out;
  EXPECT_EQ(tree.GetNext(out, {{6, 5}}), 0);
  tree.Add({{6, 5}, {6, 4}});
  struct Case {
    CGame_Pos first, next;
  };
  for (const Case& c : {Case{{6, 5}, {6, 4}}, Case{{5, 6}, {4, 6}}, Case{{4, 3}, {5, 3}}, Case{{3, 4}, {3, 5}}}) {
    out.clear();
    EXPECT_EQ(tree.GetNext(out, {c.first}), 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.next) << c.first.x << "," << c.first.y;
  }
  out.clear();
  EXPECT_EQ(tree.GetNext(out, {{6, 5}, {6, 4}}), 0);  // matched, but no child
  EXPECT_EQ(tree.GetNext(out, {{6, 5}, {4, 6}}), 0);  // leaves the book
  EXPECT_EQ(tree.GetNext(out, {}), 0);
  EXPECT_TRUE(out.empty());
}

TEST(EvaluationTest, TheoryLinesShareTheirBeginning) {
  CGame_TheoryTree tree;
  tree.Add({{6, 5}, {4, 6}, {3, 3}});
  tree.Add({{6, 5}, {4, 6}, {3, 5}});
  tree.Add({{6, 5}, {6, 6}});
  tree.Add({{6, 5}, {4, 6}, {3, 3}});  // a repeated line adds nothing
  std::vector<CGame_Pos> out;
  EXPECT_EQ(tree.GetNext(out, {{6, 5}}), 2);
  EXPECT_EQ(out, (std::vector<CGame_Pos>{{4, 6}, {6, 6}}));
  out.clear();
  EXPECT_EQ(tree.GetNext(out, {{6, 5}, {4, 6}}), 2);
  EXPECT_EQ(out, (std::vector<CGame_Pos>{{3, 3}, {3, 5}}));
}

// The book's line is "destruct node\r\n"; the log's text mode turns its line feed into CR LF
// as for every line, so each node destroyed leaves "destruct node\r\r\n" in the file.
TEST(EvaluationTest, EveryDestroyedNodeWritesItsLogLine) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir(dir.Path());
  ResetLogState();
  SetLogOutput(true);
  SetLogLevelMin(1);
  {
    CGame_TheoryTree tree;
    tree.Add({{6, 5}, {4, 6}, {3, 3}});
    tree.Add({{6, 5}, {6, 6}});  // four nodes in all
  }
  std::string expected;
  for (int i = 0; i < 4; ++i) expected += "destruct node\r\r\n";
  EXPECT_EQ(testsupport::ReadFile(dir.Path() / "log.txt"), expected);
  ResetLogState();
}

TEST(EvaluationTest, LongLinesAndSiblingChainsAreDestroyedWithoutDeepRecursion) {
  // Deep enough to overflow the stack of a recursive destructor under the sanitizers.
  auto tree = std::make_unique<CGame_TheoryTree>();
  std::vector<CGame_Pos> line;
  for (int i = 0; i < 300000; ++i) line.push_back({1 + i % 8, 1 + (i / 8) % 8});
  tree->Add(line);
  for (int i = 0; i < 2000; ++i) tree->Add({{6, 5}, {i, -i}});
  tree.reset();
  SUCCEED();
}
