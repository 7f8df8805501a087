/*
 * Drives a CSceneManager tick by tick, with scenes that write their calls into a shared journal,
 * and checks when a requested change takes effect. A request names a scene, an out-transition with
 * its frames and an in-transition with its frames. Later updates play the out-transition over the
 * old scene, swap the scenes and play the in-transition over the new one. The fixture registers
 * the scene and transition factories before a test runs, and its Tick() does one update and one
 * draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/task/CTaskManager.h"
#include "framework/base/Log.h"
#include "framework/scene/CSceneManager.h"
#include "framework/scene/Transitions.h"
#include "support/SceneFixtures.h"
#include "support/TempDir.h"

namespace {

using testsupport::DrawnAlpha;
using testsupport::JournalScene;
using testsupport::SceneJournal;

class SceneManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (int id = 0; id < 4; ++id) {
      // The callback looks at `setup` when it is called, not here, so a test may assign `setup`
      // after SetUp() has run.
      manager->AddSceneFactory(new testsupport::JournalSceneFactory(id, &journal, [this](JournalScene* s) {
        if (setup) setup(s);
      }));
    }
    testsupport::AddAllTransitionFactories(*manager);
    ctx.sceneManager = manager.get();
  }

  void Tick() {
    // Counted before the update, so a scene callback that reads `tick` sees the number of the
    // running tick, starting at 1.
    ++tick;
    manager->Update(&ctx);
    manager->Draw(&draw);
  }
  std::string CurrentName() {
    IScene* scene = manager->GetCurrentScene();
    return scene ? scene->GetName() : "-";
  }

  // Declared before the manager and so destroyed after it: scenes still write their deletion into
  // the journal while the manager goes.
  SceneJournal journal;
  std::function<void(JournalScene*)> setup;
  std::unique_ptr<CSceneManager> manager = std::make_unique<CSceneManager>();
  CUpdateContext ctx;
  CDrawContext draw;
  int tick = 0;
};

// With no scene to leave, the out-transition and its 10 frames are skipped. The in-transition
// reaches frame 1 in tick 1 and frame 10 in tick 10, where it is still held; tick 11 drops it.
TEST_F(SceneManagerTest, FirstRequestTakesEffectInTheSameTickUnderEmptyIn) {
  manager->RequestChange(0, 0, 10, 1, 10);
  EXPECT_EQ(manager->GetCurrentScene(), nullptr);  // nothing before the update
  Tick();
  EXPECT_EQ(journal.Joined(), "Init:S0 Update:S0 Render:S0 ");
  EXPECT_EQ(manager->GetOutTransition(), nullptr);
  ASSERT_NE(manager->GetInTransition(), nullptr);
  EXPECT_STREQ(manager->GetInTransition()->GetName(), "Empty In");
  for (int t = 2; t <= 10; ++t) Tick();
  ASSERT_NE(manager->GetInTransition(), nullptr);
  EXPECT_EQ(manager->GetInTransition()->GetFrame(), 10);
  Tick();  // tick 11: the finished in-transition goes before the updates
  EXPECT_EQ(manager->GetInTransition(), nullptr);
}

TEST_F(SceneManagerTest, BlackOutThenBlackInOverThirtyFrames) {
  const int requestTick = 5;
  setup = [this](JournalScene* s) {
    if (s->GetID() != 0) return;
    // The request comes from inside the scene's own update in tick 5. The out-transition is still
    // null after that tick and first shows in tick 6.
    s->onUpdate = [this](JournalScene*, const CUpdateContext* c) {
      if (tick == requestTick) c->sceneManager->RequestChange(2, 2, 30, 3, 30);
    };
  };
  manager->RequestChange(0, 0, 10, 1, 1);
  while (tick < requestTick) Tick();
  EXPECT_EQ(manager->GetOutTransition(), nullptr);

  // k = 1 is tick 6 and k = 30 is tick 35. Alpha is cut to a whole number: k = 1 gives 8.5, so 8,
  // and k = 30 gives 255.
  for (int k = 1; k <= 30; ++k) {
    Tick();
    ASSERT_NE(manager->GetOutTransition(), nullptr) << k;
    EXPECT_STREQ(manager->GetOutTransition()->GetName(), "Black Out");
    EXPECT_EQ(DrawnAlpha(manager->GetOutTransition()), static_cast<int>(k / 30.0 * 255.0)) << k;
    EXPECT_EQ(CurrentName(), "S0");  // the old scene still runs under the fade
  }
  EXPECT_EQ(DrawnAlpha(manager->GetOutTransition()), 255);  // last out frame fully black
  auto* fade = static_cast<CTransition_Fade*>(manager->GetOutTransition());
  EXPECT_EQ(fade->GetColor(), 0xFF000000u);

  journal.Clear();
  Tick();  // requestTick + 31
  // The swap takes a single tick: the old scene is ended and deleted before the new one is
  // initialised, and the new one is updated and drawn at once. The in-fade is already at frame 1:
  // 29/30 * 255 = 246.5, cut to 246.
  EXPECT_EQ(journal.Joined(), "End:S0 ~S0 Init:S2 Update:S2 Render:S2 ");
  EXPECT_EQ(manager->GetOutTransition(), nullptr);
  ASSERT_NE(manager->GetInTransition(), nullptr);
  EXPECT_STREQ(manager->GetInTransition()->GetName(), "Black In");
  EXPECT_EQ(DrawnAlpha(manager->GetInTransition()), 246);
  for (int k = 2; k <= 30; ++k) {
    Tick();
    EXPECT_EQ(DrawnAlpha(manager->GetInTransition()), static_cast<int>((1.0 - k / 30.0) * 255.0)) << k;
  }
  EXPECT_EQ(DrawnAlpha(manager->GetInTransition()), 0);
  Tick();
  EXPECT_EQ(manager->GetInTransition(), nullptr);
  EXPECT_EQ(CurrentName(), "S2");
}

TEST_F(SceneManagerTest, FadeColoursAndFirstAndLastAlphasOfTenFrames) {
  struct Case { ITransitionFactory* factory; const char* name; uint32_t rgb; int first; int last; };
  const Case cases[] = {
      {new CTransitionFactory_BlackOut, "Black Out", 0x000000, 25, 255},
      {new CTransitionFactory_BlackIn, "Black In", 0x000000, 229, 0},
      {new CTransitionFactory_WhiteOut, "White Out", 0xFFFFFF, 25, 255},
      {new CTransitionFactory_WhiteIn, "White In", 0xFFFFFF, 229, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ITransitionFactory> factory(c.factory);
    std::unique_ptr<ITransition> t(factory->Create(10));
    auto* fade = dynamic_cast<CTransition_Fade*>(t.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_STREQ(t->GetName(), c.name);
    t->Update(&ctx);
    EXPECT_EQ(fade->GetAlpha(), c.first) << c.name;
    EXPECT_EQ(fade->GetColor() & 0xFFFFFFu, c.rgb) << c.name;
    for (int i = 0; i < 12; ++i) t->Update(&ctx);  // never past the length
    EXPECT_EQ(t->GetFrame(), 10);
    EXPECT_TRUE(t->IsFinished());
    EXPECT_EQ(fade->GetAlpha(), c.last) << c.name;
  }
}

// The later request wins as a whole: scene 3, a 3-frame Black Out and White In. The next three
// ticks show out frames 1, 2 and 3, and the fourth swaps the scenes.
TEST_F(SceneManagerTest, TwoRequestsInOneTickKeepTheLaterOne) {
  manager->RequestChange(0, 0, 1, 1, 1);
  Tick();
  manager->RequestChange(1, 0, 2, 1, 1);
  manager->RequestChange(3, 2, 3, 5, 4);
  Tick();
  ASSERT_NE(manager->GetOutTransition(), nullptr);
  EXPECT_STREQ(manager->GetOutTransition()->GetName(), "Black Out");
  Tick();
  Tick();
  Tick();  // out finished after 3 frames: replaced now
  EXPECT_EQ(CurrentName(), "S3");
  ASSERT_NE(manager->GetInTransition(), nullptr);
  EXPECT_STREQ(manager->GetInTransition()->GetName(), "White In");
}

// White Out begins at frame 1 instead of carrying on from frame 2. It needs 4 frames of its own,
// so the fourth tick after its first one brings in scene 2.
TEST_F(SceneManagerTest, RequestDuringOutTransitionRestartsItWithTheNewTarget) {
  manager->RequestChange(0, 0, 1, 1, 1);
  Tick();
  manager->RequestChange(1, 2, 4, 1, 1);
  Tick();
  Tick();
  EXPECT_EQ(manager->GetOutTransition()->GetFrame(), 2);
  manager->RequestChange(2, 4, 4, 1, 1);
  Tick();
  EXPECT_STREQ(manager->GetOutTransition()->GetName(), "White Out");
  EXPECT_EQ(manager->GetOutTransition()->GetFrame(), 1);
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(CurrentName(), "S2");
}

// The 10-frame Black In has barely begun when the second request arrives, and it stays in place
// beside the new out-transition. The swap in the third tick after the request cuts it short.
TEST_F(SceneManagerTest, RequestDuringInTransitionDrawsBothOutFirst) {
  manager->RequestChange(0, 0, 1, 3, 10);
  Tick();
  manager->RequestChange(1, 2, 2, 5, 5);
  Tick();
  ASSERT_NE(manager->GetOutTransition(), nullptr);
  ASSERT_NE(manager->GetInTransition(), nullptr);
  EXPECT_STREQ(manager->GetInTransition()->GetName(), "Black In");
  Tick();
  Tick();  // out finished: the old in-transition is replaced by the new one
  EXPECT_EQ(CurrentName(), "S1");
  EXPECT_STREQ(manager->GetInTransition()->GetName(), "White In");
}

TEST_F(SceneManagerTest, ZeroLengthTransitionsActAtOnce) {
  manager->RequestChange(0, 0, 1, 1, 0);
  Tick();
  EXPECT_EQ(manager->GetInTransition(), nullptr);  // 0 frames: gone before any update
  journal.Clear();
  manager->RequestChange(1, 2, 0, 3, 0);
  Tick();
  EXPECT_EQ(journal.Joined(), "End:S0 ~S0 Init:S1 Update:S1 Render:S1 ");
  EXPECT_EQ(manager->GetOutTransition(), nullptr);
  EXPECT_EQ(manager->GetInTransition(), nullptr);
}

TEST_F(SceneManagerTest, UnknownIdsAreRefusedWithALogLineAndTheSceneStays) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir(dir.Path());
  ResetLogState();
  SetLogOutput(true);
  SetLogLevelMin(1);

  manager->RequestChange(0, 0, 1, 1, 1);
  Tick();
  Tick();
  struct Case { int scene, out, in; };
  // An unknown scene, a negative one, and a known scene with an unknown out-transition. Five ticks
  // per case outlast the 3 requested frames, so a change accepted by mistake would show.
  const Case cases[] = {{7, 0, 1}, {-1, 2, 3}, {1, 9, 1}};
  for (const Case& c : cases) {
    manager->RequestChange(c.scene, c.out, 3, c.in, 3);
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(CurrentName(), "S0");
    EXPECT_EQ(manager->GetOutTransition(), nullptr);
  }
  // A refused request leaves an earlier pending one in place.
  manager->RequestChange(2, 0, 1, 1, 1);
  manager->RequestChange(9, 0, 1, 1, 1);
  Tick();
  Tick();
  EXPECT_EQ(CurrentName(), "S2");
  EXPECT_EQ(testsupport::ReadFile(dir.Path() / "log.txt"),
            "failed:RequestChange(scene 7, out 0, in 1)\r\n"
            "failed:RequestChange(scene -1, out 2, in 3)\r\n"
            "failed:RequestChange(scene 1, out 9, in 1)\r\n"
            "failed:RequestChange(scene 9, out 0, in 1)\r\n");
  ResetLogState();
}

TEST_F(SceneManagerTest, UnknownInTransitionStillChangesTheSceneWithoutOne) {
  manager->RequestChange(0, 0, 1, 1, 1);
  Tick();
  Tick();
  // Unlike an unknown out-transition, an unknown in-transition id (6 here, -3 below) does not get
  // the request refused.
  manager->RequestChange(2, 2, 2, 6, 5);
  Tick();  // the black out-fade starts over the logo
  ASSERT_NE(manager->GetOutTransition(), nullptr);
  EXPECT_EQ(CurrentName(), "S0");
  Tick();
  Tick();  // the fade has finished: the menu comes in, with no in-transition
  EXPECT_EQ(CurrentName(), "S2");
  EXPECT_EQ(manager->GetOutTransition(), nullptr);
  EXPECT_EQ(manager->GetInTransition(), nullptr);
  // The first change of all, applied at once, takes the same road.
  CSceneManager first;
  for (int id = 0; id < 2; ++id) first.AddSceneFactory(new testsupport::JournalSceneFactory(id, &journal, nullptr));
  testsupport::AddAllTransitionFactories(first);
  first.RequestChange(1, 0, 10, -3, 10);
  first.Update(&ctx);
  ASSERT_NE(first.GetCurrentScene(), nullptr);
  EXPECT_EQ(first.GetCurrentScene()->GetID(), 1);
  EXPECT_EQ(first.GetInTransition(), nullptr);
}

// A task that writes its Finalize and deletion into the scene journal.
struct JournalTaskCreateInfo : Vantor::Task::ITaskCreateInfo {
  SceneJournal* journal = nullptr;
};
class JournalTask : public Vantor::Task::ITask {
public:
  explicit JournalTask(const JournalTaskCreateInfo& ci) : ITask(ci), journal_(ci.journal) {}
  ~JournalTask() override { journal_->events.push_back("~task"); }
  void Finalize(void* ctx) override {
    // The manager pointer is checked to see that the context given to EndCurrentScene() arrives
    // here through the void pointer.
    journal_->events.push_back(static_cast<CUpdateContext*>(ctx)->sceneManager ? "F:task" : "F:?");
  }
  void Update(void*) override {}
  void Draw(void*) override {}

private:
  SceneJournal* journal_;
};

TEST_F(SceneManagerTest, EndingASceneFinalisesAndDeletesItsTasks) {
  setup = [this](JournalScene* s) {
    s->onInit = [this](JournalScene* scene, const CUpdateContext*) {
      JournalTaskCreateInfo ci;
      ci.journal = &journal;
      scene->Tasks()->AddTask(new JournalTask(ci));
    };
  };
  manager->EndCurrentScene(&ctx);  // no scene: nothing happens
  manager->RequestChange(0, 0, 1, 1, 1);
  Tick();
  journal.Clear();
  manager->EndCurrentScene(&ctx);
  // The scene's End runs first, then its task is finalised with the context and only then deleted,
  // all inside this one call.
  EXPECT_EQ(journal.Joined(), "End:S0 F:task ~task ");
  EXPECT_EQ(CurrentName(), "S0");  // it stays current until the manager goes
  journal.Clear();
  Tick();  // an ended scene is neither updated nor drawn, and is not ended twice
  manager->EndCurrentScene(&ctx);
  EXPECT_EQ(journal.Joined(), "");
  // After this the manager is null and ctx.sceneManager points at a deleted object, so neither
  // Tick() nor CurrentName() may be called.
  manager.reset();
  EXPECT_EQ(journal.Joined(), "~S0 ");
}

}  // namespace
