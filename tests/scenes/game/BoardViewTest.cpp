/*
 * Checks that a board turns stored cell states into numbered actions, and that a cell's controller
 * turns an action into a sphere with its movers, rotator and effect script. Tests add a board or a
 * lone controller to the fixture's task manager, make a request, run UpdateTasks and read the
 * result back. Order matters: a state is stored at once, but controllers exist only after the
 * board's first update, and an action stays pending until the next one. Picking is checked with
 * cursors projected from sphere positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <typeinfo>

#include "framework/base/Log.h"
#include "platform/os/Random.h"
#include "scenes/game/GameObjectsFixture.h"
#include "scenes/game/board/BoardLayout.h"
#include "scenes/game/board/CGame_Board.h"
#include "scenes/game/board/CGame_EmptySphere.h"
#include "scenes/game/board/CGame_Movers.h"
#include "scenes/game/board/CGame_PatternedSphere.h"
#include "scenes/game/board/CGame_Rotators.h"
#include "scenes/game/board/CGame_SphereController.h"
#include "support/TempDir.h"

namespace {

class BoardViewTest : public gametest::GameObjectsTest {
protected:
  // Returns the board before its build: GetController has cells to give only after the first
  // UpdateTasks, while SetCellState may come earlier to choose what the build shows.
  CGame_Board* AddBoard(int width = 8, int height = 8) {
    CGame_BoardCreateInfo info;
    info.width = width;
    info.height = height;
    auto* board = new CGame_Board(info);
    tasks_->AddTask(board);
    return board;
  }
  CGame_SphereController* AddController(gfx::Vec3 position = {1, 2, 0}) {
    CGame_SphereControllerCreateInfo info;
    info.position = position;
    info.scale = {0.5f, 0.5f, 0.5f};
    auto* c = new CGame_SphereController(info);
    tasks_->AddTask(c);
    return c;
  }
};

TEST_F(BoardViewTest, BuildsOneControllerPerCellInRowOrderThenTheirSpheres) {
  CGame_Board* board = AddBoard();
  board->SetCellState(3, 3, 2);
  board->SetCellState(4, 3, 1);
  UpdateTasks();
  ASSERT_FALSE(board->IsBuildPending());
  // One board, 64 controllers and 64 spheres make 129 tasks. Cell i has its controller at index 1
  // + i and its sphere at 65 + i; i = 10 is column 2, row 1, at indices 11 and 75.
  ASSERT_EQ(tasks_->GetTaskCount(), 1 + 64 + 64);
  for (int i = 0; i < 64; ++i) {
    auto* c = dynamic_cast<CGame_SphereController*>(tasks_->GetTask(1 + i));
    ASSERT_NE(c, nullptr) << i;
    EXPECT_EQ(c, board->GetController(i % 8, i / 8));
    EXPECT_EQ(tasks_->GetTask(1 + 64 + i), c->GetSphere()) << i;
  }
  // Columns from left to right, rows from top to bottom, centred on the board centre.
  const gfx::Vec3 topLeft = board->GetController(0, 0)->GetPosition();
  // Seven steps separate the corners, so columns lie 9.9294 / 7, about 1.4185, apart. The x values
  // mirror around 0, but the y values have their middle at (4.6704 - 5.2616) / 2 = -0.2956, so the
  // board centre is a little below the origin.
  const gfx::Vec3 bottomRight = board->GetController(7, 7)->GetPosition();
  EXPECT_NEAR(topLeft.x, -4.9647, 1e-3);
  EXPECT_NEAR(topLeft.y, 4.6704, 1e-3);
  EXPECT_NEAR(bottomRight.x, 4.9647, 1e-3);
  EXPECT_NEAR(bottomRight.y, -5.2616, 1e-3);
  EXPECT_NEAR(board->GetController(5, 2)->GetScale().x, 0.56149, 1e-4);
  // The build shows each cell by the state stored before it.
  EXPECT_EQ(board->GetController(3, 3)->GetCurrentAction(), 3);
  // A built cell gets its state plus one: 2 gives action 3, 1 gives 2 and an empty 0 gives 1.
  EXPECT_EQ(board->GetController(4, 3)->GetCurrentAction(), 2);
  EXPECT_EQ(board->GetController(0, 0)->GetCurrentAction(), 1);
}

TEST_F(BoardViewTest, AnEmptyBoardBuildsNothingAndStaysBuilt) {
  // Zero and negative sizes both count as empty. A new manager per size keeps tasks of the
  // previous round out of the count, and update_ has to be pointed at it because it still refers
  // to the one just destroyed.
  for (const auto& [w, h] : {std::pair{8, 0}, {8, -3}, {0, 8}}) {
    tasks_ = std::make_unique<CTaskManager>();
    update_.taskManager = tasks_.get();
    CGame_Board* board = AddBoard(w, h);
    UpdateTasks(3);
    EXPECT_FALSE(board->IsBuildPending());
    EXPECT_EQ(tasks_->GetTaskCount(), 1) << w << "x" << h;
  }
}

TEST_F(BoardViewTest, StateChangesSendPutFlipOrEmptyActions) {
  // The expected choice: an unchanged state sends nothing; a new state other than 1 or 2 sends 7;
  // from 0 a put sends 10 + to, and from anything else a flip sends 12 + to. The unknown state 5
  // follows the same path: 5 to 1 gives 13, 0 to 5 gives 7.
  struct Case { int from, to, action; };  // action -1: none sent
  const Case cases[] = {
      {0, 1, 11}, {0, 2, 12}, {2, 1, 13}, {1, 2, 14}, {2, 0, 7}, {1, 0, 7},
      {0, 0, -1}, {1, 1, -1}, {2, 2, -1},
      {5, 1, 13}, {0, 5, 7}, {1, 5, 7}, {5, 5, -1},
  };
  for (const Case& c : cases) {
    tasks_ = std::make_unique<CTaskManager>();
    update_.taskManager = tasks_.get();
    CGame_Board* board = AddBoard();
    // Stored before the build, so the start state arrives through the build's own action and the
    // update leaves nothing pending. Otherwise the cases that expect no action could not be told
    // apart.
    board->SetCellState(2, 5, c.from);
    UpdateTasks();
    CGame_SphereController* cell = board->GetController(2, 5);
    const int built = cell->GetCurrentAction();
    board->SetCellState(2, 5, c.to);
    EXPECT_EQ(board->GetCellState(2, 5), c.to);
    if (c.action < 0) {
      EXPECT_FALSE(cell->IsActionPending()) << c.from << "->" << c.to;
      continue;
    }
    ASSERT_TRUE(cell->IsActionPending()) << c.from << "->" << c.to;
    UpdateTasks();
    EXPECT_EQ(cell->GetCurrentAction(), c.action) << c.from << "->" << c.to << " (built with " << built << ")";
  }
}

TEST_F(BoardViewTest, CellsOutsideTheBoardAreIgnoredWithALogLine) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir(dir.Path());
  ResetLogState();
  SetLogOutput(true);
  SetLogLevelMin(1);
  CGame_Board* board = AddBoard(8, 8);
  UpdateTasks();
  // One pair just past each edge, and one far out. A check on a flat index y * 8 + x alone would
  // let (8, 0) through as 8, the place of cell (0, 1); the loop below would find that cell
  // changed.
  const std::pair<int, int> outside[] = {{-1, 0}, {8, 0}, {0, 8}, {0, -1}, {100000, -100000}};
  for (const auto& [x, y] : outside) {
    board->SetCellState(x, y, 1);
    EXPECT_EQ(board->GetCellState(x, y), 0);
    EXPECT_EQ(board->GetController(x, y), nullptr);
  }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(board->GetCellState(x, y), 0);
      EXPECT_FALSE(board->GetController(x, y)->IsActionPending());
    }
  ResetLogState();
  const std::string log = testsupport::ReadFile(dir.Path() / "log.txt");
  EXPECT_NE(log.find("failed:SetCellState(8,0)"), std::string::npos) << log;
  EXPECT_NE(log.find("failed:GetController(0,-1)"), std::string::npos) << log;
  size_t lines = 0;
  for (char ch : log) lines += ch == '\n';
  EXPECT_EQ(lines, 3u * std::size(outside));  // one line per call
}

// Every action: the sphere it makes, its colour and kind, its movers, its rotator.
TEST_F(BoardViewTest, EachActionMakesItsSphereMoversAndRotator) {
  // Colour is compared just for patterned spheres, so the 0 in the rows of empty ones carries no
  // meaning; a null rotator means the list must be empty. The last rows, 0, 19 and -4, lie outside
  // 1 to 18 and must leave the cell without a sphere, as 15 and 16 do.
  struct Case {
    int action;
    int sphere;  // 0 none, 1 empty, 2 patterned
    int colour, kind;
    bool movers;
    const std::type_info* rotator;
  };
  const Case cases[] = {
      {1, 1, 0, 1, true, nullptr},
      {2, 2, 0, 1, true, &typeid(CGame_Rotator_Start)},
      {3, 2, 1, 1, true, &typeid(CGame_Rotator_Start)},
      {4, 1, 0, 2, false, nullptr},
      {5, 2, 0, 2, false, &typeid(CGame_Rotator_Flash)},
      {6, 2, 1, 2, false, &typeid(CGame_Rotator_Flash)},
      {7, 1, 0, 0, false, nullptr},
      {8, 2, 0, 0, false, nullptr},
      {9, 2, 1, 0, false, nullptr},
      {10, 1, 0, 0, false, nullptr},
      {11, 2, 0, 3, false, &typeid(CGame_Rotator_PutChip)},
      {12, 2, 1, 3, false, &typeid(CGame_Rotator_PutChip)},
      {13, 2, 0, 3, false, &typeid(CGame_Rotator_Flip)},
      {14, 2, 1, 3, false, &typeid(CGame_Rotator_Flip)},
      {15, 0, 0, 0, false, nullptr},
      {16, 0, 0, 0, false, nullptr},
      {17, 2, 0, 4, false, &typeid(CGame_Rotator_Still)},
      {18, 2, 1, 4, false, &typeid(CGame_Rotator_Still)},
      {0, 0, 0, 0, false, nullptr},
      {19, 0, 0, 0, false, nullptr},
      {-4, 0, 0, 0, false, nullptr},
  };
  CGame_SphereController* c = AddController();
  UpdateTasks();
  for (const Case& k : cases) {
    c->SetAction(7);  // something to replace
    UpdateTasks();
    // Kept to see that the old sphere is killed. It is read after the next pass, which relies on a
    // killed task staying in memory through the pass that kills it.
    IGame_Sphere* before = c->GetSphere();
    c->SetAction(k.action);
    UpdateTasks();
    EXPECT_TRUE(before->IsKilled()) << k.action;
    IGame_Sphere* s = c->GetSphere();
    SCOPED_TRACE("action " + std::to_string(k.action));
    if (k.sphere == 0) {
      EXPECT_EQ(s, nullptr);
      EXPECT_TRUE(c->GetMovers().empty());
      EXPECT_TRUE(c->GetRotators().empty());
      EXPECT_FALSE(c->HitTest(BackBuffer(), nullptr, &update_));
      continue;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTypeId(), k.sphere == 1 ? 112 : 113);
    if (auto* e = dynamic_cast<CGame_EmptySphere*>(s)) {
      EXPECT_EQ(e->GetSphereKind(), k.kind);
      EXPECT_EQ(e->GetFrame(), 1);  // updated in the pass that made it
    }
    if (auto* p = dynamic_cast<CGame_PatternedSphere*>(s)) {
      EXPECT_EQ(p->GetColour(), k.colour);
      EXPECT_EQ(p->GetSphereKind(), k.kind);
      EXPECT_EQ(p->GetFrame(), 1);
    }
    ASSERT_EQ(c->GetMovers().size(), k.movers ? 2u : 0u);
    if (k.movers) {
      EXPECT_NE(dynamic_cast<CGame_Mover_Appear*>(c->GetMovers()[0].get()), nullptr);
      EXPECT_NE(dynamic_cast<CGame_Mover_Approach*>(c->GetMovers()[1].get()), nullptr);
    }
    ASSERT_EQ(c->GetRotators().size(), k.rotator ? 1u : 0u);
    if (k.rotator) {
      IGame_Rotator& r = *c->GetRotators()[0];
      // typeid on a reference gives the object's dynamic type and must match exactly, so a Flip in
      // place of a PutChip fails although both can be cast to CGame_SpinRotator.
      EXPECT_EQ(typeid(r), *k.rotator);
    }
  }
}

TEST_F(BoardViewTest, PutAndFlipSpinsTurnTheWayOfTheirColour) {
  // Red spins one way, yellow the other: the first step of 11 and 13 is negative, of 12 and 14
  // positive.
  for (int action : {11, 12, 13, 14}) {
    CGame_SphereController* c = AddController();
    c->SetAction(action);
    UpdateTasks();
    auto* spin = dynamic_cast<CGame_SpinRotator*>(c->GetRotators()[0].get());
    ASSERT_NE(spin, nullptr);
    // The angle may have moved during UpdateTasks already, so the direction is read from one
    // further step, made by calling Update on the rotator alone.
    const double before = spin->GetAngle();
    spin->Update();
    EXPECT_EQ(spin->GetAngle() < before, action == 11 || action == 13) << action;
  }
}

TEST_F(BoardViewTest, EffectScriptsRunAtTheCellForPutFlipAndWin) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir(dir.Path());
  ResetLogState();
  SetLogOutput(true);
  SetLogLevelMin(1);
  CGame_SphereController* c = AddController();
  // Actions 1, 7 and 5 run no script, the six between them do. With 5 at the end, the last check
  // below would catch a script started by it.
  for (int action : {1, 7, 11, 12, 13, 14, 17, 18, 5}) {
    c->SetAction(action);
    UpdateTasks();
  }
  ResetLogState();
  // None of the scripts exists here: each run leaves its failure line, in order.
  const std::string log = testsupport::ReadFile(dir.Path() / "log.txt");
  size_t at = 0;
  for (const char* script : {"e_put_red", "e_put_yellow", "e_flip_red", "e_flip_yellow", "e_win_red_sphere",
                             "e_win_yellow_sphere"}) {
    const std::string line = std::string("failed:ExecScript(scripts\\game\\") + script + ".lua)";
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " in\n" << log;
    at = found + line.size();
  }
  EXPECT_EQ(log.find("failed:ExecScript", at), std::string::npos) << log;
}

TEST_F(BoardViewTest, OnlyTheLastOfTwoActionsBeforeAnUpdateIsPerformed) {
  CGame_SphereController* c = AddController();
  c->SetAction(11);
  c->SetAction(4);
  UpdateTasks();
  EXPECT_EQ(c->GetCurrentAction(), 4);
  EXPECT_EQ(Count<CGame_PatternedSphere>(), 0);
  EXPECT_EQ(Count<CGame_EmptySphere>(), 1);
}

TEST_F(BoardViewTest, ABlankedCellShowsAnEmptySphereAgainAfterAction7) {
  CGame_SphereController* c = AddController();
  c->SetAction(1);
  UpdateTasks();
  c->SetAction(16);
  UpdateTasks();
  EXPECT_EQ(c->GetSphere(), nullptr);
  // The controller has let go of its sphere in the pass before; the count is taken one pass later,
  // to give the manager time to remove the killed task.
  UpdateTasks();
  EXPECT_EQ(Count<CGame_EmptySphere>(), 0);
  c->SetAction(7);
  UpdateTasks();
  ASSERT_NE(dynamic_cast<CGame_EmptySphere*>(c->GetSphere()), nullptr);
  EXPECT_EQ(Count<CGame_EmptySphere>(), 1);
}

TEST_F(BoardViewTest, AppearingSpheresFlyOutAndComeHome) {
  CGame_SphereController* c = AddController({1, 2, 0});
  c->SetAction(2);
  UpdateTasks();
  auto* p = dynamic_cast<CGame_PatternedSphere*>(c->GetSphere());
  ASSERT_NE(p, nullptr);
  UpdateTasks(30);
  EXPECT_GT(gfx::Length(p->GetPosition() - c->GetPosition()), 10.0f);
  EXPECT_FALSE(p->GetRotation() == gfx::Matrix::Identity());
  // Makes 101 updates in all, past the end of the movers. The position is compared without
  // tolerance: the sphere has to land exactly on its cell, not close to it.
  UpdateTasks(70);  // both movers are over after 90 ticks
  EXPECT_EQ(p->GetPosition().x, 1.0f);
  EXPECT_EQ(p->GetPosition().y, 2.0f);
  EXPECT_EQ(p->GetPosition().z, 0.0f);
}

// A ray through a cell's centre picks that cell and no other; while a sphere is away from its
// cell, the pick follows the sphere.
TEST_F(BoardViewTest, APickThroughACellCentreHitsThatCellOnly) {
  CGame_Board* board = AddBoard();
  board->SetCellState(3, 3, 2);
  board->SetCellState(4, 4, 2);
  board->SetCellState(3, 4, 1);
  board->SetCellState(4, 3, 1);
  UpdateTasks(100);  // the appear movers are over
  for (const auto& [x, y] : {std::pair{0, 0}, {7, 0}, {3, 3}, {4, 3}, {7, 7}, {2, 6}}) {
    const Vantor::Vec2d cursor = ToPixels(board->GetController(x, y)->GetPosition());
    for (int cy = 0; cy < 8; ++cy)
      for (int cx = 0; cx < 8; ++cx)
        EXPECT_EQ(board->GetController(cx, cy)->HitTest(BackBuffer(), &cursor, &update_), cx == x && cy == y)
            << "ray through (" << x << "," << y << ") against (" << cx << "," << cy << ")";
  }
  // Between two cells nothing is hit.
  const gfx::Vec3 a = board->GetController(1, 1)->GetPosition(), b = board->GetController(2, 1)->GetPosition();
  const Vantor::Vec2d gap = ToPixels({(a.x + b.x) / 2, a.y, 0});
  for (int cx = 0; cx < 8; ++cx) EXPECT_FALSE(board->GetController(cx, 1)->HitTest(BackBuffer(), &gap, &update_));

  // A replaced sphere flies out again: the pick follows the new one at once.
  CGame_SphereController* moving = AddController({0, 0, 0});
  // Action 1 brings the appear movers, so after 20 updates the sphere is still away from its cell:
  // the ray through the sphere hits, while the one through the cell's own position misses.
  moving->SetAction(1);
  UpdateTasks(20);
  const gfx::Vec3 now = dynamic_cast<CGame_EmptySphere*>(moving->GetSphere())->GetPosition();
  const Vantor::Vec2d there = ToPixels(now);
  const Vantor::Vec2d home = ToPixels({0, 0, 0});
  EXPECT_TRUE(moving->HitTest(BackBuffer(), &there, &update_));
  EXPECT_FALSE(moving->HitTest(BackBuffer(), &home, &update_));
}

TEST_F(BoardViewTest, PickingWithoutTheHitModelFindsNothing) {
  CGame_SphereController* c = AddController({0, 0, 0});
  // Action 7 brings no movers, so the sphere rests on its cell after one update and the same
  // cursor serves before and after the model is removed.
  c->SetAction(7);
  UpdateTasks();
  const Vantor::Vec2d centre = ToPixels({0, 0, 0});
  ASSERT_TRUE(c->HitTest(BackBuffer(), &centre, &update_));
  // The miss right after this shows that HitTest depends on the named model at the time of the
  // call, not on the hit it found before.
  models_->RemoveModel("sphere_for_hittest");
  EXPECT_FALSE(c->HitTest(BackBuffer(), &centre, &update_));
}

}  // namespace
